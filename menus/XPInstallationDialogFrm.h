#pragma once
// The XP-style installation menu: a dark blue header band with a large
// header text, a thin gradient line, a bold caption, one group panel per
// installer group stacked one under the other, and a white text link at the
// bottom right that leaves the dialog.
//
// The form is laid out unscaled. Every group added makes it taller by a
// panel's height (82 pixels) plus SpaceBetweenGroups when that is positive;
// the gap goes above every panel, the first one included, and the exit
// link, anchored to the bottom, moves down with the form. A click on a
// panel's button or icon records the panel's group and list index, then
// either closes the dialog with OK or, when an install handler is set,
// hands the choice to the handler and stays open.
#include <memory>
#include <string>
#include <vector>

#include "menus/DisplayColors.h"
#include "menus/XPInstallationGroupFram.h"
#include "platform/Accessible.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TXPInstallationDialogForm : public TForm {
 public:
  explicit TXPInstallationDialogForm(TComponent* AOwner);
  // Frees the panels first, then the form.
  ~TXPInstallationDialogForm() override;

  // The install handler: the chosen group and list index.
  using TInstallEvent = TMethod<TInstallerGroup*, int>;

  void SetTitle(const std::string& text);
  void SetHeaderCaption(const std::string& text);
  void SetCaption(const std::string& text);
  // Stored for the panels added later, and given to every panel already
  // there.
  void SetInstallButtonCaption(const std::string& text);
  void SetExitButtonCaption(const std::string& text);
  void SetInstallHandler(TInstallEvent handler);
  // Appends one panel for the group. An error of the panel's SetGroup (an
  // icon that cannot be loaded) passes to the caller.
  void AddGroup(TInstallerGroup* group);

  // Selects the first entry of every panel, sets the application's title to
  // the dialog's and shows it modally: OK (1) when a panel closed it,
  // Cancel (2) in every other case.
  int ShowModal() override;

  void PanelInstallClick(TXPInstallationGroupFrame* Panel, int Index);
  void FormCreate(TObject* Sender);
  void FormKeyDown(TObject* Sender, uint16_t& Key);
  void ExitBtnClick(TObject* Sender);
  // The looks of a high-contrast theme: the system's colours alone.
  void UseSystemColors();
  // For screen readers: the header and the caption, which have no window,
  // as the dialog's description; each panel, its list and its button named
  // after the panel's group (the button "Install – Products"); the exit
  // link's panel as the link.
  bool DescribeForScreenReader(const TWinControl& control, TAccessibleInfo& info) const override;
  bool TellsScreenReaders() const override { return true; }

  // The controls of the layout, back to front.
  TImage* FormBackground = nullptr;
  TImage* TopBackground = nullptr;
  TImage* GradientLineBmp = nullptr;
  TShape* LineLowRes = nullptr;
  TImage* SpotGradientBmp = nullptr;
  TLabel* HeaderCaptionLbl = nullptr;
  TLabel* CaptionLbl = nullptr;
  TPanel* ExitBtnPanel = nullptr;
  TImage* ExitBtnPanelBackground = nullptr;
  TLabel* ExitBtn = nullptr;

  // The screen's depth and theme as the form was built, for its panels too.
  TDisplayColors Colors;
  // The panels in the order they were added; the dialog owns them.
  std::vector<std::unique_ptr<TXPInstallationGroupFrame>> GroupFrames;
  std::string InstallButtonCaption;
  // The gap above every panel when positive; set before groups are added.
  int SpaceBetweenGroups = 0;
  int NextTop = FirstPanelTop;
  // The last click's choice: read after ShowModal returned OK.
  TInstallerGroup* SelectedGroup = nullptr;
  int SelectedInstaller = 0;
  TInstallEvent OnInstall;

  // Run-time layout, in pixels.
  static constexpr int FirstPanelTop = 139, PanelLeft = 44, DesignClientHeight = 187;
};
