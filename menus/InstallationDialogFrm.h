#pragma once
// The classic installation menu: the application's icon, one caption line,
// one radio button per installer and the buttons Install and Exit.
//
// The dialog knows nothing of groups or installers; it deals in flat
// indexes. Every row carries the index its action gave it, and the dialog
// either closes with OK and leaves the chosen index in SelectedIndex or,
// with an install handler set, stays open and hands the index to it.
//
// Rows and spaces are laid out at run time, unscaled: the first row stands
// at top 40, rows follow every 20 pixels, and every row or space makes the
// form taller, so the buttons (anchored to the bottom) move down with it.
#include <memory>
#include <string>
#include <vector>

#include "platform/Accessible.h"
#include "platform/ExtCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

class TInstallationDialogForm : public TForm {
 public:
  explicit TInstallationDialogForm(TComponent* AOwner);
  ~TInstallationDialogForm() override;

  // The install handler: given the selected row's flat index.
  using TInstallEvent = TMethod<int>;

  void SetTitle(const std::string& text);
  std::string GetTitle() const;
  void SetCaption(const std::string& text);
  void SetInstallButtonCaption(const std::string& text);
  void SetExitButtonCaption(const std::string& text);
  void SetInstallHandler(TInstallEvent handler);

  // Appends a row with the text.
  void AddInstaller(const std::string& text);
  // Appends Height pixels of empty space; with ConsumesIndex it stands for
  // an entry without a row (a separator), which takes a flat index.
  void AddSpace(bool ConsumesIndex, int Height);

  // Selects the first row, sets the application's title to the dialog's
  // and shows the dialog modally: OK (1) when Install closed it, Cancel (2)
  // in every other case.
  int ShowModal() override;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void RadioButtonClick(TObject* Sender);
  void InstallBtnClick(TObject* Sender);
  void ExitBtnClick(TObject* Sender);
  void FormKeyDown(TObject* Sender, uint16_t& Key);
  // The caption line, which has no window, as the dialog's description; the
  // rows and buttons are named by their texts.
  bool DescribeForScreenReader(const TWinControl& control, TAccessibleInfo& info) const override;
  bool TellsScreenReaders() const override { return true; }

  // The controls of the layout.
  TImage* AppIcon = nullptr;
  TLabel* CaptionLbl = nullptr;
  TButton* InstallBtn = nullptr;
  TButton* ExitBtn = nullptr;

  // The rows, in the order they were added; the dialog owns them.
  std::vector<std::unique_ptr<TRadioButton>> RadioButtons;
  int NextIndex = 0;
  int NextTop = 40;
  // The flat index of the selected row; read after ShowModal returned OK.
  int SelectedIndex = 0;
  TInstallEvent OnInstall;
  // While the install handler runs, and whether Esc was pressed meanwhile.
  bool Starting = false;
  bool EscapeWhileStarting = false;

  // Run-time layout, in pixels.
  static constexpr int RowLeft = 53, RowWidth = 228, RowHeight = 17, RowPitch = 20, FirstRowTop = 40;
  // Space kept right of the caption line and the rows.
  static constexpr int RightMargin = 27;

 private:
  // The control that holds the focus while the buttons are disabled.
  TWinControl* FocusHolder();
  // Enables the buttons again and gives the focus back.
  void EndStart(TWinControl* hadFocus, TWinControl* holder);
};
