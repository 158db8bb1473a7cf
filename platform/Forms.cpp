// The portable part of forms: client size and frame, the modal show and its
// result, the dialog keys, building from a layout table and scaling.
#include "platform/Forms.h"

#include "platform/Application.h"
#include "platform/Exceptions.h"

TCustomForm::TCustomForm(TComponent* owner) : TWinControl(owner, TWindowKind::Form) {
  // A form is hidden until shown, and has its own font and colour.
  FVisible = false;
  FParentFont = false;
  FParentColor = false;
  std::unique_ptr<TFormPeer> peer = Platform::CreateFormPeer(*this);
  FFormPeer = peer.get();
  SetPeer(std::move(peer));
  FFrame = FFormPeer->FrameExtent();
  SetBoundsOnly(0, 0, FFrame.Width, FFrame.Height);
}

TCustomForm::~TCustomForm() = default;
TForm::~TForm() = default;

int TCustomForm::ClientWidth() const { return Width() - FFrame.Width; }
int TCustomForm::ClientHeight() const { return Height() - FFrame.Height; }

void TCustomForm::SetClientWidth(int width) { SetClientSize(width, ClientHeight()); }
void TCustomForm::SetClientHeight(int height) { SetClientSize(ClientWidth(), height); }
void TCustomForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width + FFrame.Width, height + FFrame.Height);
}

void TCustomForm::AfterConstruction() {
  if (FCreated) return;
  FCreated = true;
  if (OnCreate) OnCreate(this);
}

int TCustomForm::ShowModal() {
  if (FModal || Visible()) throw EInvalidOperation("Cannot make a visible window modal");
  FModalResult = ModalResults::None;
  if (OnShow) OnShow(this);
  if (Position == TPosition::ScreenCenter) {
    // Centred each time, and never with the caption off the screen.
    const TSize screen = Platform::ScreenSize();
    const int left = (screen.Width - Width()) / 2, top = (screen.Height - Height()) / 2;
    SetBounds(left < 0 ? 0 : left, top < 0 ? 0 : top, Width(), Height());
  }
  FModal = true;
  FVisible = true;
  struct TEnd {
    TCustomForm& Form;
    ~TEnd() {
      Form.FModal = false;
      Form.FVisible = false;
    }
  } end{*this};
  FFormPeer->RunModal();
  return FModalResult;
}

void TCustomForm::Close() {
  if (FModal) FModalResult = ModalResults::Cancel;
}

namespace {
// The focused control among the windowed descendants, or null.
TWinControl* FocusedIn(const TWinControl& parent) {
  for (TWinControl* child : parent.TabList()) {
    if (child->Focused()) return child;
    if (TWinControl* inner = FocusedIn(*child)) return inner;
  }
  return nullptr;
}

template <class Pred>
TButton* FindButton(const TWinControl& parent, Pred pred) {
  for (TWinControl* child : parent.TabList()) {
    auto* button = child->WindowKind() == TWindowKind::Button ? static_cast<TButton*>(child) : nullptr;
    if (button && pred(*button)) return button;
    if (TButton* inner = FindButton(*child, pred)) return inner;
  }
  return nullptr;
}

TWinControl* FirstTabStop(const TWinControl& parent) {
  for (TWinControl* child : parent.TabList()) {
    if (!child->Showing() || !child->Enabled()) continue;
    if (child->TabStop()) return child;
    if (TWinControl* inner = FirstTabStop(*child)) return inner;
  }
  return nullptr;
}
}  // namespace

void TCustomForm::PressEnter() {
  TWinControl* focused = FocusedIn(*this);
  if (focused && focused->WindowKind() == TWindowKind::Button) {
    focused->UserClick();
    return;
  }
  if (TButton* button = FindButton(*this, [](const TButton& b) { return b.Default(); })) button->UserClick();
}

void TCustomForm::PressEscape() {
  if (TButton* button = FindButton(*this, [](const TButton& b) { return b.Cancel(); })) button->UserClick();
}

bool TCustomForm::PreviewKey(uint16_t& key) {
  if (!KeyPreview || !OnKeyDown) return true;
  try {
    OnKeyDown(this, key);
  } catch (const std::exception& e) {
    if (!Application) throw;
    Application->ShowException(e);
  }
  return key != 0;
}

TWinControl* TCustomForm::InitialFocus() const {
  if (ActiveControl && ActiveControl->Showing() && ActiveControl->Enabled()) return ActiveControl;
  return FirstTabStop(*this);
}

void TCustomForm::ScaleToScreen() {
  if (!Scaled) return;
  // The design's font keeps its point size on this screen.
  const int pixelsPerInch = Platform::ScreenPixelsPerInch();
  if (pixelsPerInch != DesignPixelsPerInch) {
    TFont font = Font();
    font.Height = MulDivRounded(font.Height, pixelsPerInch, DesignPixelsPerInch);
    SetFont(font);
  }
  const int textHeight = Platform::TextHeight(Font());
  if (textHeight == DesignTextHeight || textHeight <= 0) return;
  const int clientWidth = MulDivRounded(ClientWidth(), textHeight, DesignTextHeight);
  const int clientHeight = MulDivRounded(ClientHeight(), textHeight, DesignTextHeight);
  for (int i = 0; i < ControlCount(); ++i) Controls(i)->ChangeScale(textHeight, DesignTextHeight);
  SetBoundsOnly(Left(), Top(), clientWidth + FFrame.Width, clientHeight + FFrame.Height);
}

namespace FormsDetail {
template <>
TControl* New<TButton>(TComponent& owner) {
  return new TButton(&owner);
}
template <>
TControl* New<TRadioButton>(TComponent& owner) {
  return new TRadioButton(&owner);
}
template <>
TControl* New<TComboBox>(TComponent& owner) {
  return new TComboBox(&owner);
}
template <>
TControl* New<TPanel>(TComponent& owner) {
  return new TPanel(&owner);
}
template <>
TControl* New<TLabel>(TComponent& owner) {
  return new TLabel(&owner);
}
template <>
TControl* New<TImage>(TComponent& owner) {
  return new TImage(&owner);
}
template <>
TControl* New<TShape>(TComponent& owner) {
  return new TShape(&owner);
}
}  // namespace FormsDetail

namespace {
// The rows of a table, made in order and placed on the container (a form
// or a frame) that owns them.
void LoadControls(TWinControl& owner, const char* designName, const TControlDesign* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const TControlDesign& row = rows[i];
    TControl* control = row.Create(owner);
    control->Name = row.Name;
    // Kind-specific switches first: a label that does not size itself must
    // not size itself to its font on the way.
    if (control->IsWindowed() && static_cast<TWinControl*>(control)->WindowKind() == TWindowKind::Button) {
      auto* button = static_cast<TButton*>(control);
      button->SetDefault(row.Flags & DesignFlags::Default);
      button->SetCancel(row.Flags & DesignFlags::Cancel);
      button->ModalResult = row.Result;
    }
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      label->SetAutoSize(!(row.Flags & DesignFlags::NoAutoSize));
      label->SetTransparent(row.Flags & DesignFlags::Transparent);
      label->SetWordWrap(row.Flags & DesignFlags::WordWrap);
    }
    if (auto* image = dynamic_cast<TImage*>(control)) {
      image->SetStretch(row.Flags & DesignFlags::Stretch);
      image->SetCenter(row.Flags & DesignFlags::Center);
      image->SetAutoSize(row.Flags & DesignFlags::AutoSize);
    }
    if (auto* shape = dynamic_cast<TShape*>(control)) {
      if (row.Pen != clNone) shape->SetPenColor(row.Pen);
      if (row.Color != clNone) shape->SetBrushColor(row.Color);
      shape->SetClearPen(row.Flags & DesignFlags::ClearPen);
      shape->SetClearBrush(row.Flags & DesignFlags::ClearBrush);
    }
    control->SetBounds(row.Left, row.Top, row.Width, row.Height);
    control->SetAnchors(row.Anchors);
    control->SetAlign(row.Align);
    if (row.Color != clNone) control->SetColor(row.Color);
    if (row.Font) control->SetFont(*row.Font);
    control->SetCursor(row.Cursor);
    if (row.Flags & DesignFlags::Invisible) control->SetVisible(false);
    if (row.Flags & DesignFlags::Disabled) control->SetEnabled(false);
    if (row.Click) control->OnClick = TFormEvent{&owner, row.Click};
    TWinControl* parent = &owner;
    if (row.ParentName) {
      auto* named = static_cast<TControl*>(owner.FindComponent(row.ParentName));
      parent = named && named->IsWindowed() ? static_cast<TWinControl*>(named) : nullptr;
      if (!parent) throw EInvalidOperation(std::string("Layout of ") + designName + ": no parent " + row.ParentName);
    }
    control->SetParent(parent);
    if (row.TabOrder >= 0)
      if (control->IsWindowed()) static_cast<TWinControl*>(control)->SetTabOrder(row.TabOrder);
  }
}
}  // namespace

void LoadLayout(TFrame& frame, const TFrameDesign& design, const TControlDesign* rows, size_t count) {
  frame.Name = design.Name;
  frame.SetVisible(false);
  frame.SetBounds(frame.Left(), frame.Top(), design.Width, design.Height);
  LoadControls(frame, design.Name, rows, count);
}

void LoadLayout(TCustomForm& form, const TFormDesign& design, const TControlDesign* rows, size_t count) {
  form.Name = design.Name;
  form.BorderStyle = design.Border;
  form.Position = design.Position;
  form.Scaled = design.Scaled;
  form.KeyPreview = design.KeyPreview;
  form.SetColor(design.Color);
  form.SetFont(design.Font);
  form.SetClientSize(design.ClientWidth, design.ClientHeight);
  TCustomForm* self = &form;
  if (design.Create) form.OnCreate = TFormEvent{self, design.Create};
  if (design.Show) form.OnShow = TFormEvent{self, design.Show};
  if (design.KeyDown) form.OnKeyDown = [self, m = design.KeyDown](TObject* s, uint16_t& key) { m(*self, s, key); };

  LoadControls(form, design.Name, rows, count);
  form.ScaleToScreen();
  if (design.ActiveControl) {
    auto* named = static_cast<TControl*>(form.FindComponent(design.ActiveControl));
    form.ActiveControl = named && named->IsWindowed() ? static_cast<TWinControl*>(named) : nullptr;
  }
}
