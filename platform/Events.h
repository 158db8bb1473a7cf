#pragma once
// Events: a method bound to its object, the one kind of event handler of the
// form layer and of the forms built on it, as the component library's
// method pointers ("procedure of object").
//
// A TMethod is two plain pointers: the object, and a function that calls
// one method on it. It is made in one of two ways:
// - Bind<&TClass::Method>(object), at run time: a form's handler for a
//   control it makes itself, an owner's handler for a frame's event;
// - a layout table's .OnClick<&TMyForm::Method>() (platform/FormDesign.h),
//   which stores only the function, so the table stays a constant; building
//   the form supplies the form as the object.
// No allocation and no copies of the handler's state; an empty TMethod
// (no function) is an event nobody handles.
#include <cstdint>

class TObject;

template <class... A>
struct TMethod {
  // What calls the method: given the object, then the event's arguments.
  using TCode = void (*)(void* object, A... args);
  void* Object = nullptr;
  TCode Code = nullptr;
  explicit operator bool() const { return Code != nullptr; }
  void operator()(A... args) const { Code(Object, args...); }
};

// A click, or a form's creation or showing: the object whose event it is.
using TNotifyEvent = TMethod<TObject*>;
// A key pressed in a form with KeyPreview (Windows virtual-key codes); the
// handler sets it to 0 to swallow it.
using TKeyEvent = TMethod<TObject*, uint16_t&>;

namespace EventsDetail {
// Internal linkage: the function made for one binding is used by one file
// alone, and so is kept out of the shared sections that every template
// function otherwise gets, each with unwind information of its own.
namespace {
template <class M>
struct TMethodTraits;
template <class T, class... A>
struct TMethodTraits<void (T::*)(A...)> {
  using Object = T;
  using Method = TMethod<A...>;
  template <auto M>
  static void Call(void* object, A... args) {
    (static_cast<T*>(object)->*M)(args...);
  }
};
}  // namespace
}  // namespace EventsDetail

// The method M of the object: Bind<&TMyForm::ItemClick>(this).
template <auto M>
typename EventsDetail::TMethodTraits<decltype(M)>::Method Bind(
    typename EventsDetail::TMethodTraits<decltype(M)>::Object* object) {
  return {object, &EventsDetail::TMethodTraits<decltype(M)>::template Call<M>};
}
