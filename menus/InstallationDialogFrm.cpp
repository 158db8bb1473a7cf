// The classic installation dialog: its layout table and the run-time rows.
#include "menus/InstallationDialogFrm.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/FormDesign.h"

namespace {

using T = TInstallationDialogForm;

// Designed at 96 pixels per inch, text 13 pixels high. No control has a
// text here: the action sets the title, the caption line and both buttons.
constexpr TFont DialogFont = {"MS Sans Serif", -11, 0, clWindowText, DefaultCharset};

constexpr TFormDesign Design = Form("InstallationDialogForm", 374, 88)  // fixed dialog border, centred
                                   .Colored(clBtnFace)
                                   .WithFont(DialogFont)
                                   .Focus("InstallBtn")
                                   .PreviewKeys()
                                   .OnCreate<&T::FormCreate>()
                                   .OnShow<&T::FormShow>()
                                   .OnKeyDown<&T::FormKeyDown>();

// clang-format off
constexpr TControlDesign Layout[] = {
    //                      name          left top  width height  anchors
    Control<&T::AppIcon>   ("AppIcon",    10,  10,  32,   32),
    // One line, sized to its text.
    Control<&T::CaptionLbl>("CaptionLbl", 53,  10,  0,    13,     akLeft | akTop | akRight),
    Control<&T::InstallBtn>("InstallBtn", 159, 56,  100,  23,     akRight | akBottom)
        .Default().Order(0).OnClick<&T::InstallBtnClick>(),
    Control<&T::ExitBtn>   ("ExitBtn",    264, 56,  100,  23,     akRight | akBottom)
        .Cancel().Order(1).OnClick<&T::ExitBtnClick>(),
};
// clang-format on

}  // namespace

TInstallationDialogForm::TInstallationDialogForm(TComponent* AOwner) : TForm(AOwner) {
  LoadLayout(*this, Design, Layout);
}

// The rows go first, then the form with its own controls.
TInstallationDialogForm::~TInstallationDialogForm() { RadioButtons.clear(); }

void TInstallationDialogForm::SetTitle(const std::string& text) { TForm::SetCaption(text); }
std::string TInstallationDialogForm::GetTitle() const { return TForm::Caption(); }
void TInstallationDialogForm::SetCaption(const std::string& text) { CaptionLbl->SetCaption(text); }
void TInstallationDialogForm::SetInstallButtonCaption(const std::string& text) { InstallBtn->SetCaption(text); }
void TInstallationDialogForm::SetExitButtonCaption(const std::string& text) { ExitBtn->SetCaption(text); }
void TInstallationDialogForm::SetInstallHandler(TInstallEvent handler) { OnInstall = handler; }

void TInstallationDialogForm::AddInstaller(const std::string& text) {
  RadioButtons.emplace_back(new TRadioButton(nullptr));
  TRadioButton* row = RadioButtons.back().get();
  SetHeight(Height() + RowPitch);
  row->SetBounds(RowLeft, NextTop, RowWidth, RowHeight);
  row->SetCaption(text);
  row->OnClick = Bind<&T::RadioButtonClick>(this);
  row->Tag = NextIndex++;
  NextTop += RowPitch;
  // On the form last: the row's window is made once, with its place and
  // text. All rows share the form as parent, so they form one choice.
  row->SetParent(this);
}

void TInstallationDialogForm::AddSpace(bool ConsumesIndex, int Height) {
  NextTop += Height;
  SetHeight(this->Height() + Height);
  if (ConsumesIndex) ++NextIndex;
}

int TInstallationDialogForm::ShowModal() {
  // Checking a row that was not checked runs RadioButtonClick.
  if (!RadioButtons.empty()) RadioButtons.front()->SetChecked(true);
  Application->Title = GetTitle();
  return TForm::ShowModal();
}

void TInstallationDialogForm::FormCreate(TObject*) { AppIcon->LoadApplicationIcon(); }

void TInstallationDialogForm::FormShow(TObject*) {
  // Wider for a long caption line, never narrower; rows end at 281 and so
  // never widen the dialog by themselves.
  int right = CaptionLbl->Left() + CaptionLbl->Width();
  for (const auto& row : RadioButtons) right = std::max(right, row->Left() + row->Width());
  if (ClientWidth() < right + RightMargin) SetClientWidth(right + RightMargin);
}

void TInstallationDialogForm::RadioButtonClick(TObject* Sender) {
  SelectedIndex = static_cast<TRadioButton*>(Sender)->Tag;
}

void TInstallationDialogForm::InstallBtnClick(TObject*) {
  if (!OnInstall) {
    SetModalResult(ModalResults::Ok);
    return;
  }
  // Only the buttons are disabled: the rows stay usable and the dialog
  // repaints while the handler keeps the message loop turning. A button
  // that is disabled while it has the focus takes the focus with it, to no
  // control at all, and enabling it does not give it back: the keyboard
  // would reach nothing. So the focus moves to a control that stays usable
  // first, and comes back afterwards.
  TWinControl* hadFocus = InstallBtn->Focused() ? InstallBtn : ExitBtn->Focused() ? ExitBtn : nullptr;
  TWinControl* holder = hadFocus ? FocusHolder() : nullptr;
  if (holder) holder->SetFocus();
  Starting = true;
  EscapeWhileStarting = false;
  InstallBtn->SetEnabled(false);
  ExitBtn->SetEnabled(false);
  try {
    OnInstall(SelectedIndex);
  } catch (...) {
    EndStart(hadFocus, holder);
    throw;
  }
  EndStart(hadFocus, holder);
  if (EscapeWhileStarting) ExitBtnClick(this);
}

TWinControl* TInstallationDialogForm::FocusHolder() {
  // The checked row: focusing a row that is not checked would check it.
  for (const auto& row : RadioButtons)
    if (row->Checked() && row->Enabled()) return row.get();
  // No row: the dialog itself, which still takes Esc and the close box.
  return this;
}

void TInstallationDialogForm::EndStart(TWinControl* hadFocus, TWinControl* holder) {
  Starting = false;
  InstallBtn->SetEnabled(true);
  ExitBtn->SetEnabled(true);
  if (!hadFocus) return;
  // Back where it was, unless the user moved it meanwhile.
  bool elsewhere = InstallBtn->Focused() || ExitBtn->Focused();
  for (const auto& row : RadioButtons) elsewhere |= row.get() != holder && row->Focused();
  if (!elsewhere) hadFocus->SetFocus();
}

void TInstallationDialogForm::FormKeyDown(TObject*, uint16_t& Key) {
  // Esc while the installer starts: Exit is disabled then, but the key is
  // kept, and leaves the dialog once the start is over, as the close box
  // does meanwhile.
  if (Key == VkEscape && Starting) {
    EscapeWhileStarting = true;
    Key = 0;
  }
}

void TInstallationDialogForm::ExitBtnClick(TObject*) { SetModalResult(ModalResults::Cancel); }

bool TInstallationDialogForm::DescribeForScreenReader(const TWinControl& control, TAccessibleInfo& info) const {
  if (&control != this) return false;
  info.Description = CaptionLbl->Caption();
  return !info.Description.empty();
}
