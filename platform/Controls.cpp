// The portable part of the control base: owners, properties, anchoring,
// parent fonts and colours, the tab order, painting and hit-testing of
// graphic children, and the reporting of errors in the user's events.
#include "platform/Controls.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Forms.h"

// Names the control by its Name or, when that is empty, by its kind and caption, giving for
// example: Cannot create the window of button "Install" of a form: followed by the reason.
std::string WindowCreationError(const TWinControl& control, const std::string& reason) {
  // Rows made at run time have no name: their kind and text say which.
  static const char* const kinds[] = {"form", "button", "radio button", "combo box", "panel"};
  std::string message = "Cannot create the window of ";
  if (control.Name.empty()) {
    // The enum value is the index into kinds, so the array must keep the order of TWindowKind:
    // ComboBox is 3 and picks "combo box".
    message += kinds[static_cast<int>(control.WindowKind())];
    message += " \"";
    message += control.Caption();
    message += '"';
  } else {
    message += control.Name;
  }
  const TCustomForm* form = control.ParentForm();
  // ParentForm returns the control itself when it is a form, and a form is not described as being
  // on itself.
  if (form && form != &control) {
    message += " of ";
    message += form->Name.empty() ? "a form" : form->Name.c_str();
  }
  message += ": ";
  message += reason;
  return message;
}

TObject::~TObject() = default;
TWindowPeer::~TWindowPeer() = default;

// ---- TComponent ----------------------------------------------------------

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
  if (owner) owner->FComponents.push_back(this);
}

TComponent::~TComponent() {
  // Each component leaves the list and loses its owner before it is deleted, so its own destructor
  // does not look for itself in the list being emptied. Testing for empty on each round also copes
  // with a destructor that frees other components of the same owner.
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    FComponents.pop_back();
    last->FOwner = nullptr;
    delete last;
  }
  if (FOwner) {
    auto& list = FOwner->FComponents;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  for (TComponent* c : FComponents)
    if (c->Name == name) return c;
  return nullptr;
}

// ---- TControl ------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // This serves graphic controls; a windowed one has already left its parent in ~TWinControl.
  if (FParent) FParent->RemoveControl(this);
}

TCustomForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  if (!c->IsWindowed() || static_cast<const TWinControl*>(c)->WindowKind() != TWindowKind::Form) return nullptr;
  return static_cast<TCustomForm*>(const_cast<TControl*>(c));
}

TDisplayScale TControl::DisplayScale() const {
  const TCustomForm* form = ParentForm();
  return form ? form->Scale() : TDisplayScale();
}

// The control joins the new parent first, then takes its aligned place, colour and font, and gets
// its peer last, so the peer is made from the final values. Leaving the old parent destroys a
// windowed control's peer, so a move between parents makes a new one.
void TControl::SetParent(TWinControl* parent) {
  if (parent == FParent) return;
  if (FParent) FParent->RemoveControl(this);
  if (!parent) return;
  parent->InsertControl(this);
  if (FAlign != alNone) SetBounds(FLeft, FTop, FWidth, FHeight);
  if (FParentColor && FColor != parent->Color()) {
    FColor = parent->Color();
    ColorChanged();
  }
  if (FParentFont && FFont != parent->Font()) {
    FFont = parent->Font();
    FontChanged();
  }
  if (FWindowed) {
    try {
      static_cast<TWinControl*>(this)->CreatePeer();
    } catch (...) {
      // RemoveControl also destroys any peers already made for the control's children, so a
      // failure halfway leaves none behind.
      parent->RemoveControl(this);
      throw;
    }
  }
}

void TControl::SetBounds(int left, int top, int width, int height) {
  if (FParent && FAlign == alClient) {
    left = top = 0;
    width = FParent->ClientWidth();
  }
  // Runs for alClient too, which gets its height here. For alRight in a client area of 483 by 82,
  // a control 40 wide lands at left 443, top 0, height 82, whatever left, top and height were
  // passed.
  if (FParent && FAlign != alNone) {
    if (FAlign == alRight) left = FParent->ClientWidth() - width, top = 0;
    height = FParent->ClientHeight();
  }
  SetBoundsOnly(left, top, width, height);
}

void TControl::SetAlign(TAlign align) {
  FAlign = align;
  SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::SetBoundsOnly(int left, int top, int width, int height) {
  if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
  // A graphic control leaves a hole where it was: its parent paints both.
  Changed(TPeerChange::Bounds);
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
  Changed(TPeerChange::Bounds);
}

void TControl::SetCaption(const std::string& text) {
  if (text == FCaption) return;
  FCaption = text;
  TextChanged();
}

void TControl::SetFont(const TFont& font) {
  // Cleared even when the font is equal, since setting a font means the control stops following
  // its parent from now on.
  FParentFont = false;
  if (font == FFont) return;
  FFont = font;
  FontChanged();
}

void TControl::SetParentFont(bool value) {
  FParentFont = value;
  if (value && FParent) ParentFontChanged();
}

void TControl::ParentFontChanged() {
  // A control with its own font, or one that already has the parent's, ends the cascade here: its
  // children are not visited.
  if (!FParentFont || !FParent || FFont == FParent->Font()) return;
  FFont = FParent->Font();
  FontChanged();
}

void TControl::SetColor(TColor color) {
  FParentColor = false;
  if (color == FColor) return;
  FColor = color;
  ColorChanged();
}

void TControl::ParentColorChanged() {
  if (!FParentColor || !FParent || FColor == FParent->Color()) return;
  FColor = FParent->Color();
  ColorChanged();
}

void TControl::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  Changed(TPeerChange::Visible);
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FVisible) return false;
  return true;
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  Changed(TPeerChange::Enabled);
}

void TControl::FontChanged() { Changed(TPeerChange::Font); }
void TControl::ColorChanged() { Changed(TPeerChange::Color); }
void TControl::TextChanged() { Changed(TPeerChange::Text); }
void TControl::DoUserClick() { Click(); }

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// The checks for hidden and disabled are made only on this path; code that calls Click directly
// runs the handler regardless.
void TControl::UserClick() {
  if (!Showing() || !FEnabled) return;
  try {
    DoUserClick();
  } catch (const std::exception& e) {
    // The component library's event dispatch: the standard report, and the
    // form stays as it is.
    if (!Application) throw;
    Application->ShowException(e);
  }
}

void TControl::Changed(TPeerChange) {
  if (FParent && FParent->FHandleAllocated) FParent->FPeer->Invalidate();
}

void TControl::ParentResized(int dw, int dh) {
  // Held by its top left corner only: nothing moves. A form that grows by
  // a panel at a time reaches every earlier panel here, so this stays cheap.
  if (FAlign == alNone && !(FAnchors & (akRight | akBottom))) return;
  if (FAlign != alNone) {
    SetBounds(FLeft, FTop, FWidth, FHeight);
    return;
  }
  // With dw = 20, a control at left 100 and 50 wide becomes 70 wide when anchored left and right,
  // but moves to left 120 when anchored right only. An autosizing control anchored on both sides
  // keeps its place and size.
  int left = FLeft, top = FTop, width = FWidth, height = FHeight;
  if (FAnchors & akRight) {
    if ((FAnchors & akLeft) && !AutoSizing())
      width += dw;
    else if (!(FAnchors & akLeft))
      left += dw;
  }
  if (FAnchors & akBottom) {
    if ((FAnchors & akTop) && !AutoSizing())
      height += dh;
    else if (!(FAnchors & akTop))
      top += dh;
  }
  // SetBounds is virtual, so a container resized here passes the change on to its own children.
  SetBounds(left, top, width, height);
}

void TControl::ChangeScale(int m, int d) {
  const int left = MulDivRounded(FLeft, m, d);
  const int top = MulDivRounded(FTop, m, d);
  // Edges are scaled rather than the width. At 4/3, left 10 and width 10 give edges 13 and 27, so
  // a neighbour starting at 20 still touches it at 27; scaling the width alone would give 13 and
  // leave a gap.
  const int right = MulDivRounded(FLeft + FWidth, m, d);
  const int bottom = MulDivRounded(FTop + FHeight, m, d);
  // A font taken from the parent is left alone, as it arrives through ParentFontChanged when the
  // parent's own font is scaled; scaling it here too would apply the factor twice.
  if (!FParentFont) {
    TFont font = FFont;
    font.Height = MulDivRounded(font.Height, m, d);
    SetFont(font);
  }
  // Its children are scaled already: no anchoring on the way.
  SetBoundsOnly(left, top, right - left, bottom - top);
}

// ---- TWinControl ---------------------------------------------------------

TWinControl::TWinControl(TComponent* owner, TWindowKind kind) : TControl(owner), FWindowKind(kind) { FWindowed = true; }

int TWinControl::ClientWidth() const { return Width(); }
int TWinControl::ClientHeight() const { return Height(); }

TWinControl::~TWinControl() {
  // Off the parent while still a windowed control, so the parent's tab
  // list lets go of it too.
  SetParent(nullptr);
  // A control that had a parent lost its peer in the step above, so this concerns one without,
  // such as a form. The children are only taken off, not freed, because freeing them is their
  // owner's task.
  if (FPeer) FPeer->Detach();
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
  FPeer.reset();
}

void TWinControl::CreatePeer() {
  if (FPeer || !Parent() || !Parent()->Peer()) return;
  FPeer = Platform::CreateWindowPeer(*this);
  // On a form whose windows are made: the window now, and so the windows
  // of the children placed before the peer existed.
  if (Parent()->FHandleAllocated) {
    FPeer->MakeWindow();
    FHandleAllocated = true;
  }
  for (TControl* child : FControls)
    if (child->IsWindowed()) static_cast<TWinControl*>(child)->CreatePeer();
}

void TWinControl::DestroyPeer() {
  for (TControl* child : FControls)
    if (child->IsWindowed()) static_cast<TWinControl*>(child)->DestroyPeer();
  if (FPeer) FPeer->Detach();
  FPeer.reset();
  FHandleAllocated = false;
}

void TWinControl::MakeWindows() {
  if (!FPeer) return;
  if (!FHandleAllocated) {
    // A form's windows are made at the screen's scale of this moment.
    if (FWindowKind == TWindowKind::Form) static_cast<TCustomForm*>(this)->TakeDisplayScale();
    FPeer->MakeWindow();
    FHandleAllocated = true;
  }
  for (TWinControl* child : FTabList) child->MakeWindows();
}

void* TWinControl::Handle() const {
  if (!FPeer) return nullptr;
  if (!FHandleAllocated) {
    // The whole tree, from its top: a peer exists only below a form.
    const TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    const_cast<TWinControl*>(top)->MakeWindows();
  }
  return FPeer->Handle();
}

void TWinControl::InsertControl(TControl* control) {
  control->FParent = this;
  FControls.push_back(control);
  if (control->IsWindowed()) FTabList.push_back(static_cast<TWinControl*>(control));
  if (!control->IsWindowed() && FHandleAllocated) FPeer->Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->IsWindowed()) {
    auto* windowed = static_cast<TWinControl*>(control);
    windowed->DestroyPeer();
    const auto at = std::find(FTabList.begin(), FTabList.end(), windowed);
    const auto next = FTabList.erase(at);
    // The one after it may now start or continue a group.
    if (next != FTabList.end()) (*next)->Changed(TPeerChange::TabStop);
  }
  FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
  control->FParent = nullptr;
  if (!control->IsWindowed() && FHandleAllocated) FPeer->Invalidate();
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

// The order is the final index, clamped to the list. In A B C D, moving A to 2 gives B C A D, and
// asking for 9 puts it at 3.
void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->FTabList;
  const int count = static_cast<int>(list.size());
  order = std::max(0, std::min(order, count - 1));
  const int current = TabOrder();
  if (order == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + order, this);
  for (TWinControl* w : list) w->Changed(TPeerChange::TabOrder);
}

void TWinControl::SetTabStop(bool value) {
  if (value == FTabStop) return;
  FTabStop = value;
  Changed(TPeerChange::TabStop);
}

bool TWinControl::Focused() const { return FHandleAllocated && FPeer->Focused(); }

void TWinControl::SetFocus() {
  if (FHandleAllocated) FPeer->SetFocus();
}

void TWinControl::Changed(TPeerChange what) {
  // Before the window is made nothing follows: it is made from what the
  // control holds then.
  if (FHandleAllocated) FPeer->Changed(what);
}

void TWinControl::FontChanged() {
  Changed(TPeerChange::Font);
  for (TControl* child : FControls) child->ParentFontChanged();
}

void TWinControl::ColorChanged() {
  Changed(TPeerChange::Color);
  for (TControl* child : FControls) child->ParentColorChanged();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // The client size is compared before and after because alignment may override the requested
  // size; children respond to the real difference, and a mere move does not reach them.
  const int oldWidth = ClientWidth(), oldHeight = ClientHeight();
  TControl::SetBounds(left, top, width, height);
  const int dw = ClientWidth() - oldWidth, dh = ClientHeight() - oldHeight;
  if (dw || dh) ClientResized(dw, dh);
}

void TWinControl::ClientResized(int dw, int dh) {
  // By index, not by iterator: anchoring never adds or removes children,
  // but if it did this would still not read freed memory.
  for (size_t i = 0; i < FControls.size(); ++i) FControls[i]->ParentResized(dw, dh);
}

void TWinControl::ChangeScale(int m, int d) {
  // Children first; the control's own new size must then not move them
  // again through their anchors (TControl::ChangeScale sets the bounds
  // without anchoring).
  const std::vector<TControl*> children = FControls;
  for (TControl* child : children) child->ChangeScale(m, d);
  TControl::ChangeScale(m, d);
}

void TWinControl::PaintWindow(TCanvas& canvas, const TRect& clip) {
  canvas.FillRect(clip, Color());
  for (TControl* child : FControls) {
    if (child->IsWindowed() || !child->Visible()) continue;
    const TRect r = child->BoundsRect();
    // Right and bottom edges are exclusive, so a child starting at 50 is skipped when the clip
    // ends at 50.
    if (r.Right <= clip.Left || r.Left >= clip.Right || r.Bottom <= clip.Top || r.Top >= clip.Bottom) continue;
    static_cast<TGraphicControl*>(child)->Paint(canvas);
  }
}

// Searches from the last child added, which is painted on top. A disabled child is still returned
// and hides those beneath it; UserClick then ignores the click.
TControl* TWinControl::ControlAtPos(TPoint point) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* child = *it;
    if (child->IsWindowed() || !child->Visible()) continue;
    if (child->BoundsRect().Contains(point)) return child;
  }
  return nullptr;
}
