// The standard controls: default and cancel buttons, radio buttons that
// exclude each other, labels that size themselves to their text, and the
// entries and selection of drop-down lists.
#include "platform/StdCtrls.h"

#include "platform/Forms.h"

TButton::~TButton() = default;
TRadioButton::~TRadioButton() = default;
TLabel::~TLabel() = default;
TComboBox::~TComboBox() = default;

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
