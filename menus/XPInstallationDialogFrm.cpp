// The XP-style installation dialog: its layout table, its looks by the
// screen's depth and the contrast theme, and the panels added at run time.
#include "menus/XPInstallationDialogFrm.h"

#include "menus/DisplayColors.h"
#include "platform/Accessible.h"
#include "platform/Application.h"
#include "platform/FormDesign.h"

namespace {

using T = TXPInstallationDialogForm;

// Red 90, green 126, blue 220: the dialog's blue.
constexpr TColor XPColor = 14450266;
constexpr TFont DialogFont = {"MS Sans Serif", -11, 0, clWindowText, DefaultCharset};
constexpr TFont HeaderFont = {"Tahoma", -29, 0, clWhite, DefaultCharset};
constexpr TFont CaptionFont = {"Arial", -16, fsBold, clWhite, DefaultCharset};
constexpr TFont ExitFont = {"Arial", -15, 0, clWhite, DefaultCharset};

// Centred on the screen, not scaled: the panels' arithmetic is in pixels.
constexpr TFormDesign Design = Form("XPInstallationDialogForm", 571, T::DesignClientHeight)
                                   .Colored(XPColor)
                                   .WithFont(DialogFont)
                                   .Unscaled()
                                   .PreviewKeys()
                                   .OnCreate<&T::FormCreate>()
                                   .OnKeyDown<&T::FormKeyDown>();

constexpr TAnchors AllSides = akLeft | akTop | akRight | akBottom;
constexpr TAnchors Across = akLeft | akTop | akRight;

// clang-format off
constexpr TControlDesign Layout[] = {
    //                                name                      left top  width height anchors
    Control<&T::FormBackground>      ("FormBackground",         0,   74,  571,  113,   AllSides).Stretch(),
    Control<&T::TopBackground>       ("TopBackground",          0,   0,   571,  70,    Across).Stretch(),
    // Wider than the form: the rest is cut off.
    Control<&T::GradientLineBmp>     ("GradientLineBmp",        0,   70,  595,  4).AutoSize(),
    Control<&T::LineLowRes>          ("LineLowRes",             0,   70,  572,  4,     Across)
        .Colored(clSilver).ClearPen().Invisible(),
    // Never shown.
    Control<&T::SpotGradientBmp>     ("SpotGradientBmp",        0,   74,  364,  312).AutoSize().Invisible(),
    Control<&T::HeaderCaptionLbl>    ("HeaderCaptionLbl",       22,  22,  527,  35,    Across)
        .NoAutoSize().WordWrap().Transparent().WithFont(HeaderFont),
    Control<&T::CaptionLbl>          ("CaptionLbl",             44,  93,  483,  40,    Across)
        .NoAutoSize().WordWrap().Transparent().WithFont(CaptionFont),
    // The exit link: a label at the right edge of a panel in the form's colour.
    Control<&T::ExitBtnPanel>        ("ExitBtnPanel",           451, 159, 109,  19,    akRight | akBottom).Order(0),
    Control<&T::ExitBtnPanelBackground>("ExitBtnPanelBackground", 0, 0,   109,  19,    AllSides)
        .In("ExitBtnPanel").Stretch(),
    Control<&T::ExitBtn>             ("ExitBtn",                0,   0,   0,    19)
        .In("ExitBtnPanel").Aligned(alRight).Transparent().WithFont(ExitFont)
        .WithCursor(Cursors::HandPoint).OnClick<&T::ExitBtnClick>(),
};
// clang-format on

}  // namespace

TXPInstallationDialogForm::TXPInstallationDialogForm(TComponent* AOwner) : TForm(AOwner) {
  LoadLayout(*this, Design, Layout);
}

TXPInstallationDialogForm::~TXPInstallationDialogForm() { GroupFrames.clear(); }

void TXPInstallationDialogForm::FormCreate(TObject*) {
  // One reading of the screen for the form and all its panels.
  Colors = ReadDisplayColors();
  if (Colors.HighContrast) {
    UseSystemColors();
    return;
  }
  GradientLineBmp->LoadFromResourceName(XPBitmaps::GradientLine);
  TopBackground->LoadFromResourceName(XPBitmaps::Top);
  if (Colors.HighColor) {
    // The form's own colour is exact on such a screen.
    FormBackground->SetVisible(false);
    ExitBtnPanelBackground->SetVisible(false);
  } else {
    FormBackground->LoadFromResourceName(XPBitmaps::Background);
    ExitBtnPanelBackground->LoadFromResourceName(XPBitmaps::Background);
  }
  if (!Colors.AtLeast256) {
    SetColor(clGray);
    LineLowRes->SetVisible(true);
    GradientLineBmp->SetVisible(false);
  }
}

void TXPInstallationDialogForm::UseSystemColors() {
  // A high-contrast theme: the text of the theme on its window colour, as
  // the system's own pages draw, with none of the bitmaps, which would put
  // white text on a picture the theme cannot change. The line under the
  // header stays, in the text's colour; the exit link takes the theme's
  // link colour and is underlined, a link without relying on colour.
  SetColor(clWindow);
  for (TImage* image : {FormBackground, TopBackground, GradientLineBmp, ExitBtnPanelBackground})
    image->SetVisible(false);
  LineLowRes->SetBrushColor(clWindowText);
  LineLowRes->SetVisible(true);
  for (TLabel* label : {HeaderCaptionLbl, CaptionLbl}) {
    TFont font = label->Font();
    font.Color = clWindowText;
    label->SetFont(font);
  }
  TFont link = ExitBtn->Font();
  link.Color = clHotLight;
  link.Style |= fsUnderline;
  ExitBtn->SetFont(link);
}

void TXPInstallationDialogForm::SetTitle(const std::string& text) { TForm::SetCaption(text); }
void TXPInstallationDialogForm::SetHeaderCaption(const std::string& text) { HeaderCaptionLbl->SetCaption(text); }
void TXPInstallationDialogForm::SetCaption(const std::string& text) { CaptionLbl->SetCaption(text); }
void TXPInstallationDialogForm::SetExitButtonCaption(const std::string& text) { ExitBtn->SetCaption(text); }
void TXPInstallationDialogForm::SetInstallHandler(TInstallEvent handler) { OnInstall = handler; }

void TXPInstallationDialogForm::SetInstallButtonCaption(const std::string& text) {
  InstallButtonCaption = text;
  for (const auto& frame : GroupFrames) frame->SetInstallButtonCaption(text);
}

void TXPInstallationDialogForm::AddGroup(TInstallerGroup* group) {
  if (SpaceBetweenGroups > 0) {
    SetHeight(Height() + SpaceBetweenGroups);
    NextTop += SpaceBetweenGroups;
  }
  std::unique_ptr<TXPInstallationGroupFrame> frame(new TXPInstallationGroupFrame(nullptr));
  frame->SetInstallButtonCaption(InstallButtonCaption);
  // The panels share one copy of their background, a bitmap resource the
  // first one loads.
  if (!GroupFrames.empty()) frame->FrameBackground->SetPicture(GroupFrames.front()->FrameBackground->Picture());
  frame->SetGroup(group, Colors);
  frame->OnInstall = Bind<&T::PanelInstallClick>(this);
  // The form first: the panel is not on it yet, so it does not move.
  SetHeight(Height() + frame->Height());
  frame->SetBounds(PanelLeft, NextTop, frame->Width(), frame->Height());
  // On the form last: its windows are made once, in their place.
  frame->SetParent(this);
  NextTop += frame->Height();
  frame->SetVisible(true);
  GroupFrames.push_back(std::move(frame));
}

int TXPInstallationDialogForm::ShowModal() {
  for (const auto& frame : GroupFrames) frame->SelectFirstInstaller();
  Application->Title = Caption();
  return TForm::ShowModal();
}

void TXPInstallationDialogForm::PanelInstallClick(TXPInstallationGroupFrame* Panel, int Index) {
  SelectedGroup = Panel->Group;
  SelectedInstaller = Index;
  if (OnInstall)
    OnInstall(SelectedGroup, Index);
  else
    SetModalResult(ModalResults::Ok);
}

void TXPInstallationDialogForm::FormKeyDown(TObject* Sender, uint16_t& Key) {
  // Not swallowed: the focused control sees Esc as well.
  if (Key == VkEscape) ExitBtnClick(Sender);
}

void TXPInstallationDialogForm::ExitBtnClick(TObject*) { SetModalResult(ModalResults::Cancel); }

bool TXPInstallationDialogForm::DescribeForScreenReader(const TWinControl& control, TAccessibleInfo& info) const {
  if (&control == this) {
    for (const TLabel* text : {HeaderCaptionLbl, CaptionLbl}) {
      if (text->Caption().empty()) continue;
      if (!info.Description.empty()) info.Description += '\n';
      info.Description += text->Caption();
    }
    return !info.Description.empty();
  }
  if (&control == ExitBtnPanel) {
    info.Name = WithoutAccelerators(ExitBtn->Caption());
    info.Role = TAccessibleRole::Link;
    info.Target = ExitBtn;
    return true;
  }
  for (const auto& panel : GroupFrames) {
    const std::string& title = panel->TitleLbl->Caption();
    if (title.empty()) continue;
    if (&control == panel.get() || &control == panel->InstallersCbx) info.Name = title;
    // An en dash between the button's text and the group's.
    if (&control == panel->InstallBtn)
      info.Name = WithoutAccelerators(panel->InstallBtn->Caption()) + " \xE2\x80\x93 " + title;
    if (!info.Name.empty()) return true;
  }
  return false;
}
