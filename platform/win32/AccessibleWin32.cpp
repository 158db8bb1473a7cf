// The accessible objects of described windows.
//
// A screen reader asks a window for its object with WM_GETOBJECT; a window
// that does not answer gets the system's standard object (the window's
// text as its name, its class's role). A watched window answers with that
// same standard object inside a thin wrapper: every question goes to the
// standard object, except the name, the description, the role and the
// default action of the window itself, where the form's answer (asked anew
// each time, so it follows the texts) wins when it has one. The wrapper
// reaches the screen reader's process through the system's marshalling
// (LresultFromObject), which needs COM on this thread: the first answer
// initialises it.
//
// The accessibility library, COM and the string allocator are loaded when
// the first question comes: a menu nobody reads with a screen reader
// loads none of them. All three are system libraries, found in the system
// folder only (RestrictDllSearchPath).
#include "platform/win32/AccessibleWin32.h"

#include <oleacc.h>

#include "platform/Accessible.h"
#include "platform/Forms.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Forms.h"

namespace Win32Forms {

namespace {

// The interfaces' ids, spelled out: the system's import libraries for them
// would bring in every id there is.
const IID UnknownId = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID DispatchId = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID AccessibleId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The calls of the system libraries, looked up once.
struct TLibraries {
  bool Tried = false, Ready = false;
  HRESULT(WINAPI* CreateStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
  LRESULT(WINAPI* LresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  BSTR(WINAPI* SysAllocString)(const OLECHAR*) = nullptr;
};

template <class F>
void Find(HMODULE library, const char* name, F& function) {
  function = library ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name))) : nullptr;
}

const TLibraries& Libraries() {
  static TLibraries libraries;
  if (libraries.Tried) return libraries;
  libraries.Tried = true;
  HRESULT(WINAPI * coInitialize)(LPVOID) = nullptr;
  Find(LoadLibraryA("ole32.dll"), "CoInitialize", coInitialize);
  HMODULE oleacc = LoadLibraryA("oleacc.dll");
  Find(oleacc, "CreateStdAccessibleObject", libraries.CreateStdAccessibleObject);
  Find(oleacc, "LresultFromObject", libraries.LresultFromObject);
  Find(LoadLibraryA("oleaut32.dll"), "SysAllocString", libraries.SysAllocString);
  // S_FALSE: COM was initialised on this thread already, which serves too.
  libraries.Ready = coInitialize && SUCCEEDED(coInitialize(nullptr)) && libraries.CreateStdAccessibleObject &&
                    libraries.LresultFromObject && libraries.SysAllocString;
  return libraries;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// What the window's form tells of it now; false when it tells nothing (or
// the window's control is gone).
bool Describe(HWND window, TAccessibleInfo& info) {
  const TWinControl* control = ControlOf(window);
  const TCustomForm* form = control ? control->ParentForm() : nullptr;
  return form && form->DescribeForScreenReader(*control, info);
}

HRESULT Text(const std::string& text, BSTR* out) {
  if (!out) return E_INVALIDARG;
  *out = Libraries().SysAllocString(Utf8ToWide(text).data());
  return *out ? S_OK : E_OUTOFMEMORY;
}

const char LinkAction[] = "Click";

class TDescribedAccessible final : public IAccessible {
 public:
  TDescribedAccessible(IAccessible* standard, HWND window) : FStandard(standard), FWindow(window) {}
  TDescribedAccessible(const TDescribedAccessible&) = delete;
  TDescribedAccessible& operator=(const TDescribedAccessible&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(id, UnknownId) || IsEqualIID(id, DispatchId) || IsEqualIID(id, AccessibleId)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    // What else the standard object offers (the window it belongs to, the
    // enumeration of its children) is the standard object's.
    return FStandard->QueryInterface(id, out);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&FReferences)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&FReferences);
    if (left == 0) {
      FStandard->Release();
      delete this;
    }
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return FStandard->GetTypeInfoCount(count); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
    return FStandard->GetTypeInfo(index, locale, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
    return FStandard->GetIDsOfNames(id, names, count, locale, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
    return FStandard->Invoke(member, id, locale, flags, params, result, exception, argument);
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return FStandard->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* count) override { return FStandard->get_accChildCount(count); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return FStandard->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    TAccessibleInfo info;
    if (IsSelf(child) && Describe(FWindow, info) && !info.Name.empty()) return Text(info.Name, name);
    return FStandard->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return FStandard->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    TAccessibleInfo info;
    if (IsSelf(child) && Describe(FWindow, info) && !info.Description.empty())
      return Text(info.Description, description);
    return FStandard->get_accDescription(child, description);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    if (IsSelf(child) && IsLink() && role) {
      role->vt = VT_I4;
      role->lVal = ROLE_SYSTEM_LINK;
      return S_OK;
    }
    return FStandard->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT result = FStandard->get_accState(child, state);
    if (SUCCEEDED(result) && IsSelf(child) && IsLink() && state && state->vt == VT_I4)
      state->lVal |= STATE_SYSTEM_LINKED;
    return result;
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return FStandard->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return FStandard->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return FStandard->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return FStandard->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return FStandard->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (IsSelf(child) && IsLink()) return Text(LinkAction, action);
    return FStandard->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG flags, VARIANT child) override { return FStandard->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return FStandard->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return FStandard->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG left, LONG top, VARIANT* child) override {
    return FStandard->accHitTest(left, top, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    TAccessibleInfo info;
    if (IsSelf(child) && Describe(FWindow, info) && info.Role == TAccessibleRole::Link && info.Target) {
      // Called from this thread's message loop, as a click would be.
      info.Target->UserClick();
      return S_OK;
    }
    return FStandard->accDoDefaultAction(child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return FStandard->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return FStandard->put_accValue(child, value);
  }

 private:
  ~TDescribedAccessible() = default;
  bool IsLink() const {
    TAccessibleInfo info;
    return Describe(FWindow, info) && info.Role == TAccessibleRole::Link;
  }

  IAccessible* FStandard;
  HWND FWindow;
  LONG FReferences = 1;
};

// A watched window's messages pass through the watch first. The watch is
// the window's own procedure in place of its class's, not a common-controls
// subclass: that one looks its data up in the window's properties at every
// message, which under Wine is a call into the server, and made each first
// paint of a menu's controls about 0.7 ms slower. The windows of one class
// share their class's procedure, so a watch per class (the form layer
// makes four: the form, the panel, buttons, lists) keeps the one it
// replaced.
WNDPROC Replaced[4];

LRESULT Answer(WNDPROC replaced, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The window's own object (its client area), not its frame's or another
  // part's; only when the form tells something of it.
  TAccessibleInfo info;
  if (message == WM_GETOBJECT && static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT &&
      Describe(window, info) && Libraries().Ready) {
    IAccessible* standard = nullptr;
    if (SUCCEEDED(Libraries().CreateStdAccessibleObject(window, OBJID_CLIENT, AccessibleId,
                                                        reinterpret_cast<void**>(&standard)))) {
      auto* described = new TDescribedAccessible(standard, window);
      const LRESULT result = Libraries().LresultFromObject(AccessibleId, wParam, described);
      // The marshalling holds its own reference.
      described->Release();
      return result;
    }
  }
  return CallWindowProcW(replaced, window, message, wParam, lParam);
}

template <int Slot>
LRESULT CALLBACK Watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Answer(Replaced[Slot], window, message, wParam, lParam);
}

constexpr WNDPROC Watches[] = {Watch<0>, Watch<1>, Watch<2>, Watch<3>};
static_assert(sizeof Watches / sizeof Watches[0] == sizeof Replaced / sizeof Replaced[0], "a watch per slot");

}  // namespace

void WatchForScreenReaders(HWND window, const TWinControl& control) {
  const TCustomForm* form = control.ParentForm();
  if (!form || !form->TellsScreenReaders()) return;
  const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
  for (WNDPROC watch : Watches)
    if (watch == current) return;  // watched already
  for (size_t slot = 0; slot < sizeof Replaced / sizeof Replaced[0]; ++slot) {
    if (!Replaced[slot]) Replaced[slot] = current;
    if (Replaced[slot] == current) {
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Watches[slot]));
      return;
    }
  }
  // More kinds of window than watches: this one answers as the system's
  // standard object does.
}

}  // namespace Win32Forms
