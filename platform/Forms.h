#pragma once
// Forms: the dialog windows of the program, built from a layout table and
// shown modally.
//
// How it works: a form class derives from TForm, declares its controls as
// public fields and builds itself in its constructor from one table (the
// form's design plus one row per control: name, kind, bounds, anchors,
// properties, events). CreateForm then fires OnCreate, once. ShowModal
// runs OnShow, centres the form, and hands it to the platform, which shows
// it, disables the program's other windows and handles messages (Win32:
// the usual dialog keys through IsDialogMessage) until something sets a
// modal result; then it hides the form and ShowModal returns that result.
//
// Scaled forms: a layout is designed at 96 pixels per inch with a text
// height of 13 pixels. The design's font is given in pixels at 96 dots per
// inch and keeps its point size on other screens; when a line of that font
// is then not 13 pixels high, positions, sizes and the client area are
// scaled by the ratio, as the component library does for scaled forms.
// Numbers a form applies later, at run time, are not scaled.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Controls.h"

enum class TBorderStyle : uint8_t {
  // Fixed size, no minimise or maximise box; close box and system menu.
  Dialog,
};

enum class TPosition : uint8_t {
  Designed,
  // Centred on the screen each time it is shown.
  ScreenCenter,
};

// A key handler of the form: the key code (Windows virtual-key codes); set
// it to 0 to swallow the key.
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& key)>;

constexpr uint16_t VkReturn = 0x0D;
constexpr uint16_t VkEscape = 0x1B;

// The window manager's part of a form: border, the modal loop.
class TFormPeer : public TWindowPeer {
 public:
  // Outer size minus client size for the form's border.
  virtual TSize FrameExtent() const = 0;
  // Shows the form with the focus on its initial control, disables the
  // program's other windows and handles messages until the form has a
  // modal result; then enables the other windows and hides the form.
  virtual void RunModal() = 0;
};

class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  // Left, Top, Width and Height are the outer rectangle on the screen.
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int width);
  void SetClientHeight(int height);
  void SetClientSize(int width, int height);

  TBorderStyle BorderStyle = TBorderStyle::Dialog;
  TPosition Position = TPosition::ScreenCenter;
  // Scaled to the screen's text height when built (see above).
  bool Scaled = true;
  // The form sees key presses (OnKeyDown) before the focused control.
  bool KeyPreview = false;
  // The control that gets the focus when the form is shown.
  TWinControl* ActiveControl = nullptr;

  TNotifyEvent OnCreate;  // once, when the form has been built
  TNotifyEvent OnShow;    // before each showing
  TKeyEvent OnKeyDown;    // with KeyPreview

  int ModalResult() const { return FModalResult; }
  // Any value but None ends a modal showing.
  void SetModalResult(int result) { FModalResult = result; }
  bool Modal() const { return FModal; }

  // Shows the form modally and returns its modal result. Raises
  // EInvalidOperation when the form is already showing modally.
  virtual int ShowModal();
  // The close box and the system menu's Close: a modal form ends with
  // Cancel.
  void Close();

  // Fires OnCreate; CreateForm calls it once the form is fully built.
  void AfterConstruction();

  // The dialog keys, as every dialog of the system has them. Enter presses
  // the focused button, or else the default button; Esc the cancel button.
  // Nothing happens when that button is hidden or disabled.
  void PressEnter();
  void PressEscape();
  // KeyPreview: lets OnKeyDown see the key first; false when it swallowed
  // it (set it to 0).
  bool PreviewKey(uint16_t& key);
  // The control to focus when the form is shown: ActiveControl when it can
  // take the focus, else the first tab stop.
  TWinControl* InitialFocus() const;

  // Scales a freshly built layout to the screen (see above).
  void ScaleToScreen();
  static constexpr int DesignPixelsPerInch = 96;
  static constexpr int DesignTextHeight = 13;

  TFormPeer* FormPeer() const { return FFormPeer; }

 private:
  TFormPeer* FFormPeer = nullptr;  // the peer, seen as a form's
  TSize FFrame;
  int FModalResult = ModalResults::None;
  bool FModal = false;
  bool FCreated = false;
};

class TForm : public TCustomForm {
 public:
  using TCustomForm::TCustomForm;
  ~TForm() override;
};

// Builds a form and fires its OnCreate, as the component library creates
// forms: after the most derived constructor has run.
template <class T, class... A>
std::unique_ptr<T> CreateForm(A&&... args) {
  std::unique_ptr<T> form(new T(std::forward<A>(args)...));
  form->AfterConstruction();
  return form;
}

// ---- Layout tables -------------------------------------------------------

// An event handler of a table: calls one method of the form (or frame)
// class that owns the table's controls. Made from the method by
// FormsDetail::Thunk, a plain function, so that tables stay constants.
using TFormMethod = void (*)(TComponent& form, TObject* sender);
using TFormKeyMethod = void (*)(TComponent& form, TObject* sender, uint16_t& key);

namespace FormsDetail {
template <class M>
struct TMethodOf;
template <class F>
struct TMethodOf<void (F::*)(TObject*)> {
  using Form = F;
};
template <class F>
struct TMethodOf<void (F::*)(TObject*, uint16_t&)> {
  using Form = F;
};
// The functions made for one form's methods and fields are used by that
// form's file alone: internal linkage keeps them out of the shared
// sections that every template function otherwise gets, each with unwind
// information of its own.
namespace {
template <auto Method>
void Thunk(TComponent& form, TObject* sender) {
  (static_cast<typename TMethodOf<decltype(Method)>::Form&>(form).*Method)(sender);
}
template <auto Method>
void KeyThunk(TComponent& form, TObject* sender, uint16_t& key) {
  (static_cast<typename TMethodOf<decltype(Method)>::Form&>(form).*Method)(sender, key);
}
}  // namespace
}  // namespace FormsDetail

// A form's method bound to the form: what a design's event becomes, and a
// handler a form gives its own run-time controls.
struct TFormEvent {
  TComponent* Form;
  TFormMethod Method;
  void operator()(TObject* sender) const { Method(*Form, sender); }
};
template <auto Method>
TNotifyEvent FormEvent(TComponent* form) {
  return TFormEvent{form, &FormsDetail::Thunk<Method>};
}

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
  int Result = ModalResults::None;  // a button's ModalResult
  TFormMethod Click = nullptr;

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
    Click = &FormsDetail::Thunk<Method>;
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
  TFormMethod Create = nullptr;
  TFormMethod Show = nullptr;
  TFormKeyMethod KeyDown = nullptr;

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
    Create = &FormsDetail::Thunk<Method>;
    return *this;
  }
  template <auto Method>
  constexpr TFormDesign& OnShow() {
    Show = &FormsDetail::Thunk<Method>;
    return *this;
  }
  template <auto Method>
  constexpr TFormDesign& OnKeyDown() {
    KeyDown = &FormsDetail::KeyThunk<Method>;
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
// One maker per kind of control, shared by every table (Forms.cpp).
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

// Tables built from these are constants of the program: nothing runs at
// start-up to make them.
//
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

// A frame: a panel of controls designed on its own, with a layout table of
// its own, that a form places on itself at run time. It owns the controls
// of its table, is hidden until its owner shows it (LoadLayout hides it),
// and takes its parent's font and colour. Frames are not scaled: the forms that hold them are
// designed unscaled, and their run-time numbers assume it.
using TFrame = TPanel;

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

// Builds the frame from its design, as LoadLayout builds a form.
void LoadLayout(TFrame& frame, const TFrameDesign& design, const TControlDesign* rows, size_t count);
template <size_t N>
void LoadLayout(TFrame& frame, const TFrameDesign& design, const TControlDesign (&rows)[N]) {
  LoadLayout(frame, design, rows, N);
}

namespace Platform {
// The form's window (hidden until shown); EOSError naming the form when the
// system refuses it.
std::unique_ptr<TFormPeer> CreateFormPeer(TCustomForm& form);
}  // namespace Platform
