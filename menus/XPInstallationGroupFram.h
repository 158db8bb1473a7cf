#pragma once
// The XP-style installer group panel: one installer group as a blue box
// with a thin light border, the group's icon and title, a drop-down list of
// its installers and an install button. A click on the button or on the
// icon tells the panel's owner which panel and which list entry; the panel
// itself runs nothing.
//
// Entry i of the list is installer i of the group, separators ("-")
// included, so a list index is an installer index of the group.
#include <string>

#include "menus/DisplayColors.h"
#include "menus/InstallerGroups.h"
#include "platform/ExtCtrls.h"
#include "platform/StdCtrls.h"

// The bitmap resources of the program's file that the XP-style menu draws
// with.
namespace XPBitmaps {
constexpr char GradientLine[] = "GRADIENTLINE";
constexpr char Top[] = "XPTOP";
constexpr char Background[] = "XPBACKGROUND";
constexpr const char* All[] = {GradientLine, Top, Background};
}  // namespace XPBitmaps

class TXPInstallationGroupFrame;
// The owner's handler: the panel, and the list's index (-1 when nothing is
// selected, as in an empty list).
using TGroupInstallEvent = TMethod<TXPInstallationGroupFrame*, int>;

class TXPInstallationGroupFrame : public TFrame {
 public:
  explicit TXPInstallationGroupFrame(TComponent* AOwner);
  ~TXPInstallationGroupFrame() override;

  // Binds the group and fills the panel: looks by the screen's depth and
  // the contrast theme, the background, the title, the icon (from the file of the depth's icon
  // path, kind by extension; EInvalidGraphic naming the file when it
  // cannot be loaded) and the list. May be called again for another group.
  void SetGroup(TInstallerGroup* AGroup);
  // The same, with the screen its dialog has read already.
  void SetGroup(TInstallerGroup* AGroup, const TDisplayColors& colors);
  void SetInstallButtonCaption(const std::string& text);
  // The first entry, or none in an empty list.
  void SelectFirstInstaller();
  // The install button's and the icon's click: OnInstall with this panel
  // and the list's index; nothing when OnInstall is empty.
  void InstallBtnClick(TObject* Sender);

  // The controls of the layout, back to front.
  TImage* FrameBackground = nullptr;
  TImage* IconImage = nullptr;
  TLabel* TitleLbl = nullptr;
  TShape* Line01 = nullptr;
  TShape* Line02 = nullptr;
  TShape* Line03 = nullptr;
  TShape* Line04 = nullptr;
  TComboBox* InstallersCbx = nullptr;
  TButton* InstallBtn = nullptr;

  TInstallerGroup* Group = nullptr;  // borrowed from the group repository
  TGroupInstallEvent OnInstall;

  static constexpr int PanelWidth = 483, PanelHeight = 82;
  // The frame and the nine controls of its layout: what one panel costs,
  // counted against the load limit as that many menu rows.
  static constexpr int ControlsPerPanel = 10;
};
