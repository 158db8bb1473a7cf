#pragma once
// The installation menu actions. "InstallDialog" offers the installers of
// one or more groups in the classic dialog; the XP-style action
// ("InstallDialogXP") derives from it, keeps its settings, its group list
// and its loading order, and replaces the dialog by the XP-style one, with
// a panel per group.
//
// How it works: the action reads its settings and looks its groups up while
// the configuration loads, then builds its dialog at once (a row per entry,
// a 20-pixel space per separator, SpaceBetweenGroups between groups). Each
// Execute shows that same dialog. Without StayOpen, Install closes it and
// the chosen entry runs to its end before the script goes on with its
// group's ActionAfter; with StayOpen, Install starts the entry and waits
// only until it is ready for input, and the dialog stays open.
#include <memory>
#include <string>
#include <vector>

#include "engine/PelmoraActions.h"
#include "menus/InstallationDialogFrm.h"
#include "menus/InstallerGroups.h"
#include "menus/XPInstallationDialogFrm.h"

class TInstallDlgAction : public TPelmoraAction {
 public:
  TInstallDlgAction();
  // Destroys the dialog, then the group list (not the groups).
  ~TInstallDlgAction() override;

  void Execute(std::string& nextAction) override;
  // The base's loading, then LoadDialogSettings and CreateDialog.
  void LoadFromSection(const TSectionValues& section) override;
  virtual void LoadDialogSettings(const TSectionValues& section);
  virtual void CreateDialog();

  int GroupCount() const { return static_cast<int>(Groups.size()); }
  TInstallerGroup* Group(int index) const { return Groups[static_cast<size_t>(index)]; }

  // The entry at a flat index (entries of all groups numbered from 0, group
  // after group, separators included) and its group; false, with both
  // null, when the index lies beyond the last entry.
  bool FindInstaller(int index, TInstallerExe*& entry, TInstallerGroup*& group) const;
  // The install handler of StayOpen: starts the entry under the hourglass
  // and returns once it is ready for input. An index with no entry starts
  // nothing and says nothing.
  void RunInstallerInPlace(int index);

  std::vector<TInstallerGroup*> Groups;  // borrowed from the group repository
  std::string Title;
  std::string Caption;
  std::string InstallButtonCaption;
  std::string ExitButtonCaption;
  bool StayOpen = false;
  int SpaceBetweenGroups = 0;
  std::unique_ptr<TInstallationDialogForm> Dialog;

  // The keys of its section besides those of every action (places in Keys).
  enum : uint8_t {
    TitleKey,
    CaptionKey,
    InstallButtonCaptionKey,
    ExitButtonCaptionKey,
    StayOpenKey,
    SpaceBetweenGroupsKey,
    GroupCountKey,
    GroupKey
  };
  static const TScriptKeys Keys;
};

// "InstallDialogXP": the same settings and groups in the XP-style dialog.
// SpaceBetweenGroups is 3 when the section has no such line, and is the gap
// above every panel. Without StayOpen a panel's click closes the dialog and
// its entry runs to its end before the script goes on with the panel's
// group's ActionAfter; an empty group's panel reports -1, which finds no
// entry and so ends the run. With StayOpen the click starts the entry in
// place, and nothing in the dialog is disabled meanwhile.
class TXPInstallDlgAction : public TInstallDlgAction {
 public:
  // Destroys the dialog with its panels, then the base's part.
  ~TXPInstallDlgAction() override;

  void Execute(std::string& nextAction) override;
  void LoadDialogSettings(const TSectionValues& section) override;
  void CreateDialog() override;

  // The install handler of StayOpen: the group's entry at index (EListError
  // before anything changes when there is none), started under the
  // hourglass; returns once it is ready for input.
  void RunGroupInstallerInPlace(TInstallerGroup* group, int index);

  std::string HeaderCaption;
  std::unique_ptr<TXPInstallationDialogForm> XPDialog;

  // The keys of its section besides those of the classic menu (places in
  // Keys): the header, and the other default of SpaceBetweenGroups.
  enum : uint8_t { HeaderCaptionKey, XPSpaceBetweenGroupsKey };
  static const TScriptKeys Keys;
};

// The tallest window the dialogs may grow to: the system's size messages
// carry 16-bit signed sizes, so a taller window could not even be told its
// own size.
constexpr int MaxDialogHeight = 32767;
