#pragma once
// Layout tables: a form's or a frame's design as one constant table, the
// form's own row and a row per control, read like the design itself:
//
//   constexpr TFormDesign Design = Form("MyForm", 300, 120).OnShow<&TMyForm::FormShow>();
//   constexpr TControlDesign Layout[] = {
//       //                  name      left top width height anchors
//       Control<&TMyForm::OkBtn>("OkBtn", 210, 90, 80, 23, akRight | akBottom)
//           .Default().OnClick<&TMyForm::OkBtnClick>(),
//   };
//   TMyForm::TMyForm(TComponent* owner) : TForm(owner) { LoadLayout(*this, Design, Layout); }
//
// A row's kind is the type of the form's field it fills; its events are the
// form's methods, bound to the form when LoadLayout builds it (Events.h).
// Nothing runs at start-up to make a table.
#include <cstddef>
#include <cstdint>

#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

namespace FormsDetail {
// The functions made for one form's methods and fields are used by that
// form's file alone: internal linkage keeps them out of the shared
// sections that every template function otherwise gets, each with unwind
// information of its own.
namespace {
// Calls a method of the form (or frame) class that owns a table's
// controls. The event's object is the owner as the component LoadLayout
// was given, so it is turned back into the class through TComponent.
template <class M>
struct TDesignMethod;
template <class F, class... A>
struct TDesignMethod<void (F::*)(A...)> {
  template <auto M>
  static void Call(void* owner, A... args) {
    (static_cast<F*>(static_cast<TComponent*>(owner))->*M)(args...);
  }
};
template <auto M>
constexpr auto Code = &TDesignMethod<decltype(M)>::template Call<M>;
}  // namespace
}  // namespace FormsDetail

// Properties a row may set; bits of TControlDesign::Flags.
namespace DesignFlags {
constexpr uint32_t Invisible = 1, Disabled = 2, Default = 4, Cancel = 8, NoAutoSize = 16, Transparent = 32,
                   WordWrap = 64, Stretch = 128, Center = 256, AutoSize = 512, ClearPen = 1024, ClearBrush = 2048;
}

// One control of a form's design.
struct TControlDesign {
  TControl* (*Create)(TComponent& form) = nullptr;  // makes it and stores it in the form's field
  const char* Name = "";
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TAnchors Anchors = DefaultAnchors;
  TAlign Align = alNone;
  const char* ParentName = nullptr;  // null: the form
  uint32_t Flags = 0;
  int TabOrder = -1;            // -1: in the order of the table
  TColor Color = clNone;        // clNone: the parent's; a shape's brush
  TColor Pen = clNone;          // a shape's pen; clNone: black
  const TFont* Font = nullptr;  // null: the parent's
  int Cursor = Cursors::Default;
  int Result = ModalResults::None;      // a button's ModalResult
  TNotifyEvent::TCode Click = nullptr;  // with the form as the object

  constexpr TControlDesign& Default() { return Set(DesignFlags::Default); }
  constexpr TControlDesign& Cancel() { return Set(DesignFlags::Cancel); }
  constexpr TControlDesign& Invisible() { return Set(DesignFlags::Invisible); }
  constexpr TControlDesign& Disabled() { return Set(DesignFlags::Disabled); }
  constexpr TControlDesign& NoAutoSize() { return Set(DesignFlags::NoAutoSize); }
  constexpr TControlDesign& Transparent() { return Set(DesignFlags::Transparent); }
  constexpr TControlDesign& WordWrap() { return Set(DesignFlags::WordWrap); }
  constexpr TControlDesign& Stretch() { return Set(DesignFlags::Stretch); }
  constexpr TControlDesign& Center() { return Set(DesignFlags::Center); }
  // An image that takes the size of its picture.
  constexpr TControlDesign& AutoSize() { return Set(DesignFlags::AutoSize); }
  constexpr TControlDesign& ClearPen() { return Set(DesignFlags::ClearPen); }
  constexpr TControlDesign& ClearBrush() { return Set(DesignFlags::ClearBrush); }
  constexpr TControlDesign& Aligned(TAlign align) {
    Align = align;
    return *this;
  }
  constexpr TControlDesign& WithPen(TColor color) {
    Pen = color;
    return *this;
  }
  constexpr TControlDesign& Order(int order) {
    TabOrder = order;
    return *this;
  }
  constexpr TControlDesign& Colored(TColor color) {
    Color = color;
    return *this;
  }
  constexpr TControlDesign& WithFont(const TFont& font) {
    Font = &font;
    return *this;
  }
  constexpr TControlDesign& WithCursor(int cursor) {
    Cursor = cursor;
    return *this;
  }
  constexpr TControlDesign& Closes(int modalResult) {
    Result = modalResult;
    return *this;
  }
  constexpr TControlDesign& In(const char* parentName) {
    ParentName = parentName;
    return *this;
  }
  // .OnClick<&TMyForm::OkBtnClick>()
  template <auto Method>
  constexpr TControlDesign& OnClick() {
    Click = FormsDetail::Code<Method>;
    return *this;
  }

 private:
  constexpr TControlDesign& Set(uint32_t flag) {
    Flags |= flag;
    return *this;
  }
};

// The form itself in its design: the first row of its layout table.
struct TFormDesign {
  const char* Name = "";
  int ClientWidth = 0, ClientHeight = 0;
  TBorderStyle Border = TBorderStyle::Dialog;
  TPosition Position = TPosition::ScreenCenter;
  TColor Color = clBtnFace;
  TFont Font;
  bool Scaled = true;
  bool KeyPreview = false;
  const char* ActiveControl = nullptr;
  // Bound to the form when it is built.
  TNotifyEvent::TCode Create = nullptr;
  TNotifyEvent::TCode Show = nullptr;
  TKeyEvent::TCode KeyDown = nullptr;

  constexpr TFormDesign& Colored(TColor color) {
    Color = color;
    return *this;
  }
  constexpr TFormDesign& WithFont(const TFont& font) {
    Font = font;
    return *this;
  }
  constexpr TFormDesign& Unscaled() {
    Scaled = false;
    return *this;
  }
  constexpr TFormDesign& PreviewKeys() {
    KeyPreview = true;
    return *this;
  }
  constexpr TFormDesign& Focus(const char* controlName) {
    ActiveControl = controlName;
    return *this;
  }
  template <auto Method>
  constexpr TFormDesign& OnCreate() {
    Create = FormsDetail::Code<Method>;
    return *this;
  }
  template <auto Method>
  constexpr TFormDesign& OnShow() {
    Show = FormsDetail::Code<Method>;
    return *this;
  }
  template <auto Method>
  constexpr TFormDesign& OnKeyDown() {
    KeyDown = FormsDetail::Code<Method>;
    return *this;
  }
};

// The form row: a dialog of that client size, centred on the screen when
// shown, in the button-face colour and the default font unless set.
constexpr TFormDesign Form(const char* name, int clientWidth, int clientHeight) {
  TFormDesign form;
  form.Name = name;
  form.ClientWidth = clientWidth;
  form.ClientHeight = clientHeight;
  return form;
}

namespace FormsDetail {
template <class M>
struct TFieldOf;
template <class F, class C>
struct TFieldOf<C * F::*> {
  using Form = F;
  using Control = C;
};
// One maker per kind of control, shared by every table (FormDesign.cpp).
template <class C>
TControl* New(TComponent& owner);
template <>
TControl* New<TButton>(TComponent& owner);
template <>
TControl* New<TRadioButton>(TComponent& owner);
template <>
TControl* New<TComboBox>(TComponent& owner);
template <>
TControl* New<TPanel>(TComponent& owner);
template <>
TControl* New<TLabel>(TComponent& owner);
template <>
TControl* New<TImage>(TComponent& owner);
template <>
TControl* New<TShape>(TComponent& owner);
namespace {
template <auto Field>
TControl* CreateInField(TComponent& form) {
  using Traits = TFieldOf<decltype(Field)>;
  TControl* control = New<typename Traits::Control>(form);
  static_cast<typename Traits::Form&>(form).*Field = static_cast<typename Traits::Control*>(control);
  return control;
}
}  // namespace
}  // namespace FormsDetail

// A row of a layout table: the control in the form's field Field (its kind
// is the field's type), its name, bounds and anchors; properties and events
// follow as calls: .Default().Order(0).OnClick<&TMyForm::OkBtnClick>().
template <auto Field>
constexpr TControlDesign Control(const char* name, int left, int top, int width, int height,
                                 TAnchors anchors = DefaultAnchors) {
  TControlDesign row;
  row.Create = &FormsDetail::CreateInField<Field>;
  row.Name = name;
  row.Left = left;
  row.Top = top;
  row.Width = width;
  row.Height = height;
  row.Anchors = anchors;
  return row;
}

// Builds the form from its design: the form's properties, then every row
// in order (z-order and tab order follow the table unless a row says
// otherwise), then scaling. Errors (a window the system refuses) pass to
// the caller.
void LoadLayout(TCustomForm& form, const TFormDesign& design, const TControlDesign* rows, size_t count);
template <size_t N>
void LoadLayout(TCustomForm& form, const TFormDesign& design, const TControlDesign (&rows)[N]) {
  LoadLayout(form, design, rows, N);
}

// ---- Frames ----------------------------------------------------------------

// A frame's own design: its name and size (see TFrame in ExtCtrls.h).
struct TFrameDesign {
  const char* Name = "";
  int Width = 0, Height = 0;
};
constexpr TFrameDesign Frame(const char* name, int width, int height) {
  TFrameDesign frame;
  frame.Name = name;
  frame.Width = width;
  frame.Height = height;
  return frame;
}

// Builds the frame from its design, as LoadLayout builds a form, and hides
// it until its owner shows it.
void LoadLayout(TFrame& frame, const TFrameDesign& design, const TControlDesign* rows, size_t count);
template <size_t N>
void LoadLayout(TFrame& frame, const TFrameDesign& design, const TControlDesign (&rows)[N]) {
  LoadLayout(frame, design, rows, N);
}
