// The portable part of the controls: properties, anchoring, parent fonts and
// colours, radio button exclusivity, self-sizing labels and the reporting of
// errors in the user's events.
#include "platform/Controls.h"

#include <algorithm>
#include <cstring>

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "platform/Pictures.h"

int MulDivRounded(int a, int b, int c) {
  if (c == 0) return -1;  // as the system's MulDiv
  long long n = static_cast<long long>(a) * b;
  long long d = c;
  if (d < 0) n = -n, d = -d;
  // Rounded to the nearest, halves away from zero.
  const long long q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  if (q > 2147483647LL || q < -2147483647LL - 1) return -1;
  return static_cast<int>(q);
}

bool TFont::SameFace(const TFont& o) const {
  return Height == o.Height && Style == o.Style && Charset == o.Charset && std::strcmp(Name, o.Name) == 0;
}

bool TFont::operator==(const TFont& o) const { return SameFace(o) && Color == o.Color; }

TSize TPicture::Size() const { return FGraphic ? FGraphic->Size() : TSize(); }

std::string WindowCreationError(const TWinControl& control, const std::string& reason) {
  // Rows made at run time have no name: their kind and text say which.
  static const char* const kinds[] = {"form", "button", "radio button", "combo box", "panel"};
  std::string message = "Cannot create the window of ";
  if (control.Name.empty()) {
    message += kinds[static_cast<int>(control.WindowKind())];
    message += " \"";
    message += control.Caption();
    message += '"';
  } else {
    message += control.Name;
  }
  const TCustomForm* form = control.ParentForm();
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
TGraphic::~TGraphic() = default;
TCanvas::~TCanvas() = default;
TButton::~TButton() = default;
TRadioButton::~TRadioButton() = default;
TLabel::~TLabel() = default;
TImage::~TImage() = default;
TShape::~TShape() = default;
TPanel::~TPanel() = default;
TComboBox::~TComboBox() = default;

// ---- TComponent ----------------------------------------------------------

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
  if (owner) owner->FComponents.push_back(this);
}

TComponent::~TComponent() {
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
  if (FParent) FParent->RemoveControl(this);
}

TCustomForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->FParent) c = c->FParent;
  if (!c->IsWindowed() || static_cast<const TWinControl*>(c)->WindowKind() != TWindowKind::Form) return nullptr;
  return static_cast<TCustomForm*>(const_cast<TControl*>(c));
}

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
  if (FParent && FParent->Peer()) FParent->Peer()->Invalidate();
}

void TControl::ParentResized(int dw, int dh) {
  // Held by its top left corner only: nothing moves. A form that grows by
  // a panel at a time reaches every earlier panel here, so this stays cheap.
  if (FAlign == alNone && !(FAnchors & (akRight | akBottom))) return;
  if (FAlign != alNone) {
    SetBounds(FLeft, FTop, FWidth, FHeight);
    return;
  }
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
  SetBounds(left, top, width, height);
}

void TControl::ChangeScale(int m, int d) {
  const int left = MulDivRounded(FLeft, m, d);
  const int top = MulDivRounded(FTop, m, d);
  const int right = MulDivRounded(FLeft + FWidth, m, d);
  const int bottom = MulDivRounded(FTop + FHeight, m, d);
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
  if (FPeer) FPeer->Detach();
  while (!FControls.empty()) FControls.back()->SetParent(nullptr);
  FPeer.reset();
}

void TWinControl::CreatePeer() {
  if (FPeer || !Parent() || !Parent()->Peer()) return;
  FPeer = Platform::CreateWindowPeer(*this);
  // Children placed before the window existed get theirs now.
  for (TControl* child : FControls)
    if (child->IsWindowed()) static_cast<TWinControl*>(child)->CreatePeer();
}

void TWinControl::DestroyPeer() {
  for (TControl* child : FControls)
    if (child->IsWindowed()) static_cast<TWinControl*>(child)->DestroyPeer();
  if (FPeer) FPeer->Detach();
  FPeer.reset();
}

void TWinControl::InsertControl(TControl* control) {
  control->FParent = this;
  FControls.push_back(control);
  if (control->IsWindowed()) FTabList.push_back(static_cast<TWinControl*>(control));
  if (!control->IsWindowed() && FPeer) FPeer->Invalidate();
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
  if (!control->IsWindowed() && FPeer) FPeer->Invalidate();
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->FTabList;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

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

bool TWinControl::Focused() const { return FPeer && FPeer->Focused(); }

void TWinControl::SetFocus() {
  if (FPeer) FPeer->SetFocus();
}

void TWinControl::Changed(TPeerChange what) {
  if (FPeer) FPeer->Changed(what);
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
    if (r.Right <= clip.Left || r.Left >= clip.Right || r.Bottom <= clip.Top || r.Top >= clip.Bottom) continue;
    static_cast<TGraphicControl*>(child)->Paint(canvas);
  }
}

TControl* TWinControl::ControlAtPos(TPoint point) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* child = *it;
    if (child->IsWindowed() || !child->Visible()) continue;
    if (child->BoundsRect().Contains(point)) return child;
  }
  return nullptr;
}

// ---- TButton, TRadioButton -----------------------------------------------

TButton::TButton(TComponent* owner) : TWinControl(owner, TWindowKind::Button) { SetTabStop(true); }

void TButton::SetDefault(bool value) {
  if (value == FDefault) return;
  FDefault = value;
  Changed(TPeerChange::Default);
}

void TButton::Click() {
  if (ModalResult != ModalResults::None)
    if (TCustomForm* form = ParentForm()) form->SetModalResult(ModalResult);
  TWinControl::Click();
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, TWindowKind::RadioButton) {}

void TRadioButton::DoUserClick() { SetChecked(true); }

void TRadioButton::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  Changed(TPeerChange::Checked);
  // Only the checked button of a group is a tab stop: Tab enters the group
  // at the choice, the arrow keys move within it.
  SetTabStop(value);
  if (!value) return;
  if (Parent()) {
    for (TWinControl* sibling : Parent()->TabList()) {
      if (sibling != this && sibling->WindowKind() == TWindowKind::RadioButton)
        static_cast<TRadioButton*>(sibling)->SetChecked(false);
    }
  }
  Click();
}

// ---- TLabel --------------------------------------------------------------

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { FAutoSize = true; }

void TLabel::SetAutoSize(bool value) {
  FAutoSize = value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool value) {
  FTransparent = value;
  Changed(TPeerChange::Color);
}

void TLabel::SetWordWrap(bool value) {
  FWordWrap = value;
  AdjustBounds();
  Changed(TPeerChange::Text);
}

unsigned TLabel::TextFlags() const { return FWordWrap ? TextFormat::WordBreak : TextFormat::SingleLine; }

void TLabel::AdjustBounds() {
  if (!FAutoSize) return;
  // An empty label keeps the height of a line, as if it held a space.
  const std::string text = Caption().empty() ? std::string(" ") : Caption();
  const TSize size = Platform::TextExtent(Font(), text, TextFlags(), FWordWrap ? Width() : 0);
  if (FWordWrap)
    SetBounds(Left(), Top(), Width(), size.Height);
  else
    SetBounds(Left(), Top(), size.Width, size.Height);
}

void TLabel::FontChanged() {
  AdjustBounds();
  Changed(TPeerChange::Font);
}

void TLabel::TextChanged() {
  AdjustBounds();
  Changed(TPeerChange::Text);
}

void TLabel::ChangeScale(int m, int d) {
  TControl::ChangeScale(m, d);
  AdjustBounds();
}

void TLabel::Paint(TCanvas& canvas) {
  canvas.TextRect(BoundsRect(), Caption(), Font(), TextFlags(), FTransparent ? clNone : Color());
}

// ---- TImage --------------------------------------------------------------

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {}

void TImage::SetPicture(const TPicture& picture) {
  FPicture = picture;
  if (FAutoSize && !picture.Empty()) SetBounds(Left(), Top(), picture.Size().Width, picture.Size().Height);
  Changed(TPeerChange::Text);
}

void TImage::LoadApplicationIcon() { SetPicture(TPicture(Platform::LoadApplicationIcon())); }

void TImage::LoadFromFile(const std::string& path) {
  SetPicture(TPicture(Platform::CreatePicture(ReadPictureFile(path))));
}

void TImage::LoadFromResourceName(const char* name) { SetPicture(TPicture(Platform::LoadBitmapResource(name))); }

void TImage::SetAutoSize(bool value) {
  FAutoSize = value;
  SetPicture(FPicture);
}

void TImage::SetStretch(bool value) {
  FStretch = value;
  Changed(TPeerChange::Text);
}

void TImage::SetCenter(bool value) {
  FCenter = value;
  Changed(TPeerChange::Text);
}

void TImage::Paint(TCanvas& canvas) {
  if (FPicture.Empty()) return;
  const TDrawMode mode = FStretch ? TDrawMode::Stretch : FCenter ? TDrawMode::Center : TDrawMode::TopLeft;
  canvas.Draw(BoundsRect(), *FPicture.Graphic(), mode);
}

// ---- TShape, TPanel ------------------------------------------------------

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {}

void TShape::SetPenColor(TColor color) {
  FPenColor = color;
  Changed(TPeerChange::Color);
}

void TShape::SetClearPen(bool value) {
  FClearPen = value;
  Changed(TPeerChange::Color);
}

void TShape::SetBrushColor(TColor color) {
  FBrushColor = color;
  Changed(TPeerChange::Color);
}

void TShape::SetClearBrush(bool value) {
  FClearBrush = value;
  Changed(TPeerChange::Color);
}

void TShape::Paint(TCanvas& canvas) {
  canvas.Rectangle(BoundsRect(), FClearPen ? clNone : FPenColor, FClearBrush ? clNone : FBrushColor);
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner, TWindowKind::Panel) {}

// ---- TComboBox -----------------------------------------------------------

void TComboItems::Add(const std::string& text) {
  FItems.push_back(text);
  Changed();
}

void TComboItems::Clear() {
  FItems.clear();
  FBox.FItemIndex = -1;
  Changed();
}

void TComboItems::EndUpdate() {
  if (FUpdating > 0 && --FUpdating == 0) Changed();
}

void TComboItems::Changed() {
  if (FUpdating) return;
  if (FBox.FItemIndex >= Count()) FBox.FItemIndex = -1;
  FBox.Changed(TPeerChange::Items);
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner, TWindowKind::ComboBox) {
  SetTabStop(true);
  SetColor(clWindow);
}

void TComboBox::SetItemIndex(int index) {
  FItemIndex = index >= 0 && index < Items.Count() ? index : -1;
  Changed(TPeerChange::ItemIndex);
}

void TComboBox::SetItemHeight(int height) {
  FItemHeight = height;
  Changed(TPeerChange::Items);
}
