#pragma once
// Forms: the dialog windows of the program, built from a layout table and
// shown modally.
//
// How it works: the form layer follows the component library's units, one
// header (and one .cpp) each:
// - Graphics.h: geometry, colours, fonts, pictures and the canvas;
// - Events.h: the one kind of event handler, a method bound to its object;
// - Controls.h: components, controls, windowed and graphic controls, and
//   the peer, the platform's side of a windowed control;
// - StdCtrls.h: buttons, radio buttons, labels, drop-down lists;
// - ExtCtrls.h: images, shapes, panels and frames;
// - Forms.h (this one): the form, its modal showing and scaling;
// - FormDesign.h: the layout tables a form or a frame is built from.
// The platform implements the peers, the canvas and the text measurements
// (platform/win32/ with the system's windows and GDI, platform/headless/
// with records that tests read and drive).
//
// A form class derives from TForm, declares its controls as public fields
// and builds itself in its constructor from one table (the form's design
// plus one row per control: name, kind, bounds, anchors, properties,
// events). CreateForm then fires OnCreate, once. ShowModal runs OnShow,
// centres the form, and hands it to the platform, which shows it, disables
// the program's other windows and handles messages (Win32: the usual dialog
// keys through IsDialogMessage) until something sets a modal result; then
// it hides the form and ShowModal returns that result.
//
// Scaled forms: a layout is designed at 96 pixels per inch with a text
// height of 13 pixels. The design's font is given in pixels at 96 dots per
// inch and keeps its point size on other screens; when a line of that font
// is then not 13 pixels high, positions, sizes and the client area are
// scaled by the ratio, as the component library does for scaled forms.
// Numbers a form applies later, at run time, are not scaled.
//
// The screen's scale is another matter: the platform gives layouts a
// 96-dpi screen (Platform::ScreenPixelsPerInch) and the form applies the
// display's own resolution once, when its windows are first made, to all
// its windows alike: each rectangle the scaled one of its layout, each font
// at its point size, pictures drawn at the scaled size. The layout itself,
// rows added at run time included, stays in 96-dpi units, so every form
// and its code lay out as on a 96-dpi screen and look the same, only
// sharper. A move to a screen of another resolution scales it again
// (SetDisplayPixelsPerInch).
#include <cstdint>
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

constexpr uint16_t VkReturn = 0x0D;
constexpr uint16_t VkEscape = 0x1B;

// The window manager's part of a form: border, the modal loop.
class TFormPeer : public TWindowPeer {
 public:
  // Outer size minus client size for the form's border.
  virtual TSize FrameExtent() const = 0;
  // Shows the form (its windows are made) with the focus on its initial
  // control, disables the program's other windows and handles messages
  // until the form has a modal result; then enables the other windows and
  // hides the form. The form's window shows only here: the form tells its
  // peer no change of Visible.
  virtual void RunModal() = 0;
};

struct TAccessibleInfo;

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
  // EInvalidOperation when the form is already showing modally. The first
  // showing makes the form's windows; one the system refuses ends it with
  // EOSError naming the control, after the report of errors nobody
  // catches (the showing runs inside an action, whose errors end the run
  // without a word, and the user must still learn why no menu shows).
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

  // What to tell a screen reader of a control of this form (the form itself
  // included) beyond the system's answer (platform/Accessible.h); false
  // leaves the system's answer, as the plain form does. TellsScreenReaders
  // says whether a form describes anything at all. Virtuals of the form, not
  // an interface mixed in: a second base class would link the run-time's
  // casts through multiple-inheritance trees into the program (3 KB).
  virtual bool DescribeForScreenReader(const TWinControl& control, TAccessibleInfo& info) const;
  virtual bool TellsScreenReaders() const { return false; }

  // Scales a freshly built layout to the screen (see above).
  void ScaleToScreen();
  static constexpr int DesignPixelsPerInch = 96;
  static constexpr int DesignTextHeight = 13;

  TFormPeer* FormPeer() const { return FFormPeer; }

  // The scale the form's windows are made at: 96 dpi until they are made,
  // then the display's of that moment.
  const TDisplayScale& Scale() const { return FScale; }
  // The form's window reached a screen of another resolution: every window
  // of the form takes its place, size and font at it, and is painted
  // again.
  void SetDisplayPixelsPerInch(int pixelsPerInch);
  // Fixes the scale from the display, once (the first showing, or the
  // first handle asked for).
  void TakeDisplayScale();

 protected:
  // A form's visibility is its modal showing's (RunModal), not a change
  // its peer follows.
  void Changed(TPeerChange what) override;

 private:
  TFormPeer* FFormPeer = nullptr;  // the peer, seen as a form's
  TSize FFrame;
  TDisplayScale FScale;
  bool FScaleTaken = false;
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

namespace Platform {
// The peer of the form's window, without the window (made when the form
// first shows, see Controls.h).
std::unique_ptr<TFormPeer> CreateFormPeer(TCustomForm& form);
}  // namespace Platform
