// The XP-style group panel: its layout table and how a group fills it.
#include "menus/XPInstallationGroupFram.h"

#include "menus/DisplayColors.h"
#include "platform/FormDesign.h"

namespace {

using T = TXPInstallationGroupFrame;

// Red 160, green 182, blue 235: the light border on the blue panel.
constexpr TColor LineColor = 15447712;
// The negative height asks for characters 19 pixels high, which fits the 25-pixel title label.
constexpr TFont TitleFont = {"Tahoma", -19, fsBold, clWhite, DefaultCharset};

// The table below places Line02 at left 482 and Line04 at top 81, the last column and row of a 483
// by 82 panel, so a new panel size must be carried into those numbers too.
constexpr TFrameDesign Design = Frame("XPInstallationGroupFrame", T::PanelWidth, T::PanelHeight);

// clang-format off
constexpr TControlDesign Layout[] = {
    //                            name               left top width height anchors
    Control<&T::FrameBackground>("FrameBackground", 0,   0,  483,  82).Aligned(alClient).Stretch(),
    Control<&T::IconImage>      ("IconImage",       17,  17, 48,   48)
        .Center().WithCursor(Cursors::HandPoint).Invisible().OnClick<&T::InstallBtnClick>(),
    Control<&T::TitleLbl>       ("TitleLbl",        75,  15, 381,  25, akLeft | akTop | akRight)
        .NoAutoSize().Transparent().WithFont(TitleFont),
    // The border: four one-pixel rectangles with a clear brush.
    Control<&T::Line01>         ("Line01",          0,   1,  1,    80, akLeft | akTop | akBottom)
        .WithPen(LineColor).ClearBrush(),
    Control<&T::Line02>         ("Line02",          482, 1,  1,    80, akTop | akRight | akBottom)
        .WithPen(LineColor).ClearBrush(),
    Control<&T::Line03>         ("Line03",          1,   0,  481,  1,  akLeft | akTop | akRight)
        .WithPen(LineColor).ClearBrush(),
    Control<&T::Line04>         ("Line04",          1,   81, 481,  1,  akLeft | akRight | akBottom)
        .WithPen(LineColor).ClearBrush(),
    Control<&T::InstallersCbx>  ("InstallersCbx",   75,  44, 174,  21).Order(0),
    Control<&T::InstallBtn>     ("InstallBtn",      259, 44, 112,  21).Order(1).OnClick<&T::InstallBtnClick>(),
};
// clang-format on
static_assert(sizeof(Layout) / sizeof(Layout[0]) + 1 == T::ControlsPerPanel, "a panel's cost is its controls");

}  // namespace

TXPInstallationGroupFrame::TXPInstallationGroupFrame(TComponent* AOwner) : TFrame(AOwner) {
  LoadLayout(*this, Design, Layout);
}

TXPInstallationGroupFrame::~TXPInstallationGroupFrame() = default;

void TXPInstallationGroupFrame::SetGroup(TInstallerGroup* AGroup) { SetGroup(AGroup, ReadDisplayColors()); }

void TXPInstallationGroupFrame::SetGroup(TInstallerGroup* AGroup, const TDisplayColors& colors) {
  Group = AGroup;
  const std::string* iconPath = &Group->IconFilePath;
  if (colors.HighContrast) {
    // The theme's face colour with its text and a border in that text's
    // colour, as the system draws a group box; no background bitmap.
    SetColor(clBtnFace);
    FrameBackground->SetVisible(false);
    for (TShape* line : {Line01, Line02, Line03, Line04}) line->SetPenColor(clBtnText);
    TFont title = TitleLbl->Font();
    title.Color = clBtnText;
    TitleLbl->SetFont(title);
  }
  if (!colors.AtLeast256) {
    // A 16-colour screen: a plain silver border (unless the theme gave it
    // its colour) and the group's 16-colour icon, never the other one.
    if (!colors.HighContrast)
      for (TShape* line : {Line01, Line02, Line03, Line04}) line->SetPenColor(clSilver);
    iconPath = &Group->Icon16FilePath;
  }
  // Unless its dialog gave it the picture its other panels show already.
  if (!colors.HighContrast && FrameBackground->Picture().Empty())
    FrameBackground->LoadFromResourceName(XPBitmaps::Background);
  TitleLbl->SetCaption(Group->Title);
  if (iconPath->empty()) {
    IconImage->SetVisible(false);
  } else {
    IconImage->LoadFromFile(*iconPath);
    IconImage->SetVisible(true);
  }
  TComboItems& items = InstallersCbx->Items;
  items.BeginUpdate();
  try {
    items.Clear();
    for (const auto& installer : Group->Installers) items.Add(installer->Caption);
  } catch (...) {
    items.EndUpdate();
    throw;
  }
  items.EndUpdate();
}

void TXPInstallationGroupFrame::SetInstallButtonCaption(const std::string& text) { InstallBtn->SetCaption(text); }

// Runs at every showing of the dialog, so an earlier choice does not carry over.
void TXPInstallationGroupFrame::SelectFirstInstaller() { InstallersCbx->SetItemIndex(0); }

// Serves both the button and the icon. The index is passed on unchecked, -1 included, and the
// panel passes itself so that the dialog can read its Group.
void TXPInstallationGroupFrame::InstallBtnClick(TObject*) {
  if (OnInstall) OnInstall(this, InstallersCbx->ItemIndex());
}
