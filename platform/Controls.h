#pragma once
// The control base of the form layer (the component library's Controls
// unit): components with an owner, controls, and the two kinds of control,
// windowed and graphic, with the peer a windowed control talks to. The
// controls themselves are in StdCtrls.h and ExtCtrls.h; how the units fit
// together is told in Forms.h.
//
// Every property lives here, in portable objects; the rules (anchoring,
// fonts and colours taken from the parent, a click that reports its
// handler's error) are written once, here.
// - A windowed control (push button, radio button, combo box, panel,
//   frame, the form) is a real child window. It holds a peer, made by the
//   platform as soon as the control has a parent that has one, and tells
//   the peer what changed; the peer reads the new value back from the
//   control. The system windows are made late, on every platform alike:
//   a form's whole tree of windows is made when the form first shows (or
//   when a handle in it is asked for before that), each window once, from
//   what its control holds then, so that building a form row by row moves
//   no window. Once the form's windows are made, a control placed in it
//   gets its window at once. A window the system refuses is an error
//   naming the control, raised where the window is made: by the first
//   showing (reported there too, see TCustomForm::ShowModal), the handle's
//   first use, or SetParent on a form whose windows are made.
//   The same moment fixes the form's scale (TCustomForm::Scale): the
//   controls keep their 96-dpi layout, and every window, font and picture
//   is made from it at the screen's scale.
// - A graphic control (label, image, shape) has no window. Its parent
//   paints it, in z-order (the order the controls were added), onto the
//   parent's own surface, so a transparent label can sit on an image, and
//   the parent hands it the clicks that land on it.
// The platform calls back through UserClick when the user clicks, and
// through TWinControl::PaintWindow when a window needs painting.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Events.h"
#include "platform/Graphics.h"

// Virtual functions of the form layer's classes are defined in their .cpp
// files, not in the class: an inline virtual function is emitted in every
// file that needs the class's table, in a shared section with unwind
// information of its own, which costs the program more than the function.
class TObject {
 public:
  virtual ~TObject();
};

// A component belongs to its owner, which frees it when it is freed itself;
// one made without an owner belongs to whoever made it.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  // Frees the owned components, the last one made first.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const { return FComponents[static_cast<size_t>(index)]; }
  // The owned component of that name (exact), or null.
  TComponent* FindComponent(const std::string& name) const;

  std::string Name;
  int Tag = 0;

 private:
  TComponent* FOwner;
  std::vector<TComponent*> FComponents;
};

// Sides a control keeps its distance to when its parent changes size.
enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;
constexpr TAnchors DefaultAnchors = akLeft | akTop;

// How a control fills a side of its parent (the component library's
// Align). Each aligned control takes its place alone: alClient the whole
// client area, alRight the right edge at the parent's full height with its
// own width. Aligned controls follow their parent's size instead of their
// anchors.
enum TAlign : uint8_t { alNone, alRight, alClient };

// Cursor ids as the component library numbers them.
namespace Cursors {
constexpr int Default = 0, HandPoint = -21;
}

// What a peer is told has changed; it reads the new value from its control.
// A change of one kind of control comes only from that kind (Checked from
// radio buttons, Default from push buttons, Items and ItemIndex from combo
// boxes), and Picture never reaches a peer (images have no window): the
// controls say which changes they have, the peers need not ask.
enum class TPeerChange : uint8_t {
  Bounds,
  Text,
  Visible,
  Enabled,
  Font,
  Color,
  Checked,
  Default,
  TabOrder,
  TabStop,
  Items,
  ItemIndex,
  // An image's picture or the way it places it.
  Picture
};

// The kinds of window a peer makes.
// Panel: a plain window that holds controls (panels and frames).
enum class TWindowKind : uint8_t { Form, Button, RadioButton, ComboBox, Panel };

class TWinControl;
class TCustomForm;

// A control's counterpart on the platform: the system window of a windowed
// control. The form layer says when the window is made (MakeWindow, once);
// until then the peer ignores changes, and the window is made from what
// the control holds at that moment.
class TWindowPeer {
 public:
  virtual ~TWindowPeer();
  // Makes the system window from the control's properties now; its
  // parent's window is made already. EOSError naming the control
  // (WindowCreationError) when the system refuses it.
  virtual void MakeWindow() = 0;
  virtual void Changed(TPeerChange what) = 0;
  // The graphic children changed: paint the window again.
  virtual void Invalidate() = 0;
  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  // The control is being destroyed: no more calls into it.
  virtual void Detach() = 0;
  // The system's handle of the window (Win32: its HWND); null before it is
  // made (TWinControl::Handle makes it).
  virtual void* Handle() const = 0;
};

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  // Places the control on a parent (null: takes it off). A windowed control
  // gets its peer here, and its window too when the parent's is made;
  // EOSError naming the control when the system refuses it, and the
  // control stays without a parent.
  void SetParent(TWinControl* parent);
  // The form the control is on, or null.
  TCustomForm* ParentForm() const;

  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  virtual void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }

  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors anchors) { FAnchors = anchors; }
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign align);

  // The text; '&' marks the next letter as the keyboard accelerator.
  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& text);

  // The font in effect: the parent's while ParentFont is set.
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& font);
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);

  // The background colour in effect: the parent's while ParentColor is set.
  TColor Color() const { return FColor; }
  void SetColor(TColor color);
  bool ParentColor() const { return FParentColor; }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool visible);
  // Visible, and so are all its parents.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);

  int Cursor() const { return FCursor; }
  void SetCursor(int cursor) { FCursor = cursor; }

  TNotifyEvent OnClick;
  // Runs OnClick.
  virtual void Click();
  // The user clicked the control (or pressed it with the keyboard). Does
  // nothing while it cannot be used (hidden or disabled); an error of the
  // handler is shown by the application's standard report, as every event
  // the user triggers.
  void UserClick();

  // The scale the control's form shows at (see TCustomForm::Scale), and
  // the control's rectangle there, in pixels of its parent's client area.
  // Off a form, the design's.
  TDisplayScale DisplayScale() const;
  TRect ScaledBounds() const { return DisplayScale().Pixels(BoundsRect()); }

  bool IsWindowed() const { return FWindowed; }
  // Whether the control keeps the size of its content (its AutoSize).
  bool AutoSizing() const { return FAutoSize; }

  // Scales position and size by m/d (the edges are scaled, so neighbouring
  // controls stay neighbours), and an own font's height. Form layouts do
  // this when the screen's text differs from their design.
  virtual void ChangeScale(int m, int d);

 protected:
  // A property changed: windowed controls tell their peer, graphic ones ask
  // their parent to paint again.
  virtual void Changed(TPeerChange what);
  // The font in effect changed (its own, or the parent's it follows).
  virtual void FontChanged();
  virtual void ColorChanged();
  // Moves and sizes without anchoring the children (scaling, forms).
  void SetBoundsOnly(int left, int top, int width, int height);
  virtual void TextChanged();
  // What the user's click does; by default Click.
  virtual void DoUserClick();
  // The parent's client area changed size by dw, dh: apply the anchors.
  void ParentResized(int dw, int dh);
  // The parent's font or colour changed (or the parent itself).
  void ParentFontChanged();
  void ParentColorChanged();

  friend class TWinControl;
  friend class TCustomForm;

  bool FWindowed = false;  // a TWinControl
  bool FAutoSize = false;  // labels and images that size themselves

 private:
  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAnchors FAnchors = DefaultAnchors;
  TAlign FAlign = alNone;
  std::string FCaption;
  TFont FFont;
  bool FParentFont = true;
  TColor FColor = clBtnFace;
  bool FParentColor = true;
  bool FVisible = true;
  bool FEnabled = true;
  int FCursor = Cursors::Default;
};

// A control with a window of its own.
class TWinControl : public TControl {
 public:
  TWinControl(TComponent* owner, TWindowKind kind);
  // Takes the remaining children off (they lose their windows), then
  // destroys the own window.
  ~TWinControl() override;

  TWindowKind WindowKind() const { return FWindowKind; }
  TWindowPeer* Peer() const { return FPeer.get(); }
  // The system's handle of the window; null without a peer. Asked for
  // before the windows of the control's form are made, it makes them all
  // (EOSError naming a control the system refuses), as the first showing
  // does; asking changes no property of any control.
  void* Handle() const;
  // Whether the window is made.
  bool HandleAllocated() const { return FHandleAllocated; }
  // Makes the windows of the control and of all it holds not made yet:
  // a parent's before its children's, siblings in tab order (their
  // z-order).
  void MakeWindows();

  // Children in z-order, back to front.
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls[static_cast<size_t>(index)]; }
  // Windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return FTabList; }

  // The position in the parent's tab order; setting it moves the others.
  int TabOrder() const;
  void SetTabOrder(int order);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);

  // The size of the area children are placed in.
  virtual int ClientWidth() const;
  virtual int ClientHeight() const;

  bool Focused() const;
  void SetFocus();

  // Called by the platform: paints the background and the graphic
  // children that intersect clip, in z-order.
  virtual void PaintWindow(TCanvas& canvas, const TRect& clip);
  // The topmost visible graphic child at the point (client coordinates),
  // for clicks and cursors; null when there is none.
  TControl* ControlAtPos(TPoint point) const;

  void SetBounds(int left, int top, int width, int height) override;
  void ChangeScale(int m, int d) override;

 protected:
  void Changed(TPeerChange what) override;
  void FontChanged() override;
  void ColorChanged() override;
  // Makes the peer once the control is on a parent that has one.
  void CreatePeer();
  // Forms make their window themselves, as they have no parent.
  void SetPeer(std::unique_ptr<TWindowPeer> peer) { FPeer = std::move(peer); }
  // Children follow the client area's change of size.
  void ClientResized(int dw, int dh);

  friend class TControl;

 private:
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void DestroyPeer();

  std::unique_ptr<TWindowPeer> FPeer;
  TWindowKind FWindowKind;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  bool FHandleAllocated = false;
};

// A control without a window, painted by its parent.
class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
  virtual void Paint(TCanvas& canvas) = 0;
};

namespace ModalResults {
constexpr int None = 0, Ok = 1, Cancel = 2;
}

namespace Platform {
// The peer of a windowed control on this platform, without its window.
std::unique_ptr<TWindowPeer> CreateWindowPeer(TWinControl& control);
}  // namespace Platform

// The error for a window the system would not make: names the control, its
// form and the reason.
std::string WindowCreationError(const TWinControl& control, const std::string& reason);
