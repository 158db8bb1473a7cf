// "InstallDialog": settings, groups, the dialog built while loading, and the
// two ways of running the chosen installer.
#include "menus/InstallDialogActions.h"

#include <cstdint>

#include "engine/LoadLimits.h"
#include "engine/StringPool.h"
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

namespace {
constexpr TScriptKey InstallDialogKeys[] = {
    {"Title", TKeyRole::StringName, 0},
    {"Caption", TKeyRole::StringName, 0},
    {"InstallButtonCaption", TKeyRole::StringName, 0},
    {"ExitButtonCaption", TKeyRole::StringName, 0},
    {"StayOpen", TKeyRole::Flag, 0},
    {"SpaceBetweenGroups", TKeyRole::Integer, 0},
    {"GroupCount", TKeyRole::Count, 0},
    {"Group%d", TKeyRole::GroupName, 0},
};
constexpr TScriptKey XPInstallDialogKeys[] = {
    {"HeaderCaption", TKeyRole::StringName, 0},
    // The gap above each panel when the section has no such line; a line
    // that is there but no integer still gives the base's 0.
    {InstallDialogKeys[TInstallDlgAction::SpaceBetweenGroupsKey].Name, TKeyRole::Integer, 3},
};
// A separator takes the height of a row.
const int SeparatorHeight = TInstallationDialogForm::RowPitch;

std::string PoolText(const std::string& name) { return TStringPool::Instance()->GetString(name); }

// A dialog's whole height, summed in 64 bits before anything is built, must
// be a height a window can have.
void CheckDialogHeight(const std::string& action, int64_t height, const char* from) {
  if (height > MaxDialogHeight)
    throw EConfigError(Concat({"Action \"", action, "\": its dialog would be ", IntToStr(height), " pixels high (from ",
                               from, " and ", InstallDialogKeys[TInstallDlgAction::SpaceBetweenGroupsKey].Name,
                               "); at most ", IntToStr(MaxDialogHeight), " pixels are possible"}));
}

// Starts the entry under the hourglass and returns once it is ready for
// input; then the default cursor, not whatever showed before, also after
// an error.
void RunInPlace(TInstallerExe& entry) {
  Screen->SetCursor(CursorId::HourGlass);
  try {
    entry.Execute(false);
  } catch (...) {
    Screen->SetCursor(CursorId::Default);
    throw;
  }
  Screen->SetCursor(CursorId::Default);
}

// The menu's rows, panels and list entries are built while loading: they
// count against what loading may create.
void SpendOnMenu(const std::string& action, int items) { TLoadBudget::Spend(items, "the menu of action", action); }
}  // namespace

const TScriptKeys TInstallDlgAction::Keys = KeyTable(InstallDialogKeys, &TPelmoraAction::Keys);
const TScriptKeys TXPInstallDlgAction::Keys = KeyTable(XPInstallDialogKeys, &TInstallDlgAction::Keys);

// Registered after the three simple kinds; "InstallDialogXP" follows right
// after "InstallDialog" in this file, in the same order.
PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_INSTALL_DIALOGS, TInstallDlgAction, "InstallDialog",
                        TInstallDlgAction::Keys);
PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_INSTALL_DIALOGS, TXPInstallDlgAction, "InstallDialogXP",
                        TXPInstallDlgAction::Keys);

TInstallDlgAction::TInstallDlgAction() = default;
TInstallDlgAction::~TInstallDlgAction() { Dialog.reset(); }

void TInstallDlgAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  LoadDialogSettings(section);
  CreateDialog();
}

void TInstallDlgAction::LoadDialogSettings(const TSectionValues& section) {
  const struct {
    const char* Key;
    std::string TInstallDlgAction::*Field;
  } texts[] = {{InstallDialogKeys[TitleKey].Name, &TInstallDlgAction::Title},
               {InstallDialogKeys[CaptionKey].Name, &TInstallDlgAction::Caption},
               {InstallDialogKeys[InstallButtonCaptionKey].Name, &TInstallDlgAction::InstallButtonCaption},
               {InstallDialogKeys[ExitButtonCaptionKey].Name, &TInstallDlgAction::ExitButtonCaption}};
  for (const auto& text : texts) this->*text.Field = PoolText(section.Values(text.Key));
  StayOpen = section.Values(InstallDialogKeys[StayOpenKey].Name) == FlagOnText;
  SpaceBetweenGroups = StrToIntDef(section.Values(InstallDialogKeys[SpaceBetweenGroupsKey].Name),
                                   InstallDialogKeys[SpaceBetweenGroupsKey].Default);
  const TScriptKey& countKey = InstallDialogKeys[GroupCountKey];
  const int count = StrToIntDef(section.Values(countKey.Name), countKey.Default);
  if (count > MaxListCount)
    throw EConfigError(Concat({"Action \"", Name, "\" has a ", countKey.Name, " of ", IntToStr(count), "; at most ",
                               IntToStr(MaxListCount), " groups are allowed"}));
  for (int i = 0; i < count; ++i) {
    // A name that finds no group is skipped: the menu still opens with the
    // groups that are there, and the flat indexes follow them.
    if (TInstallerGroup* group = TInstallerGroupRepository::Instance()->FindByName(
            section.Values(NumberedKey(InstallDialogKeys[GroupKey].Name, i))))
      Groups.push_back(group);
  }
}

void TInstallDlgAction::CreateDialog() {
  Dialog = CreateForm<TInstallationDialogForm>(nullptr);
  // The whole height first, in 64 bits: every entry adds a row's pitch and
  // every gap between groups SpaceBetweenGroups, and a sum beyond what a
  // window can be is refused here, before any row is made.
  int64_t height = Dialog->ClientHeight();
  for (int i = 0; i < GroupCount(); ++i) {
    height += static_cast<int64_t>(Group(i)->Count()) * TInstallationDialogForm::RowPitch;
    if (SpaceBetweenGroups > 0 && i + 1 < GroupCount()) height += SpaceBetweenGroups;
  }
  CheckDialogHeight(Name, height, "the groups' Count");
  // Every row is a window.
  int rows = 0;
  for (TInstallerGroup* group : Groups)
    for (const auto& entry : group->Installers) rows += entry->Caption != SeparatorCaption;
  SpendOnMenu(Name, rows);

  Dialog->SetTitle(Title);
  Dialog->SetCaption(Caption);
  Dialog->SetInstallButtonCaption(InstallButtonCaption);
  Dialog->SetExitButtonCaption(ExitButtonCaption);
  if (StayOpen) Dialog->SetInstallHandler(Bind<&TInstallDlgAction::RunInstallerInPlace>(this));
  for (int i = 0; i < GroupCount(); ++i) {
    for (const auto& entry : Group(i)->Installers) {
      // The test is made on the final text: a caption name whose text is
      // "-" is a separator too.
      if (entry->Caption == SeparatorCaption)
        Dialog->AddSpace(true, SeparatorHeight);
      else
        Dialog->AddInstaller(entry->Caption);
    }
    if (SpaceBetweenGroups > 0 && i + 1 < GroupCount()) Dialog->AddSpace(false, SpaceBetweenGroups);
  }
}

bool TInstallDlgAction::FindInstaller(int index, TInstallerExe*& entry, TInstallerGroup*& group) const {
  entry = nullptr;
  group = nullptr;
  if (index < 0) return false;
  for (TInstallerGroup* candidate : Groups) {
    if (index < candidate->Count()) {
      entry = candidate->Installer(index);
      group = candidate;
      return true;
    }
    index -= candidate->Count();
  }
  return false;
}

void TInstallDlgAction::Execute(std::string& nextAction) {
  if (Dialog->ShowModal() != ModalResults::Ok) {
    nextAction = ExitActionName;
    return;
  }
  TInstallerExe* entry;
  TInstallerGroup* group;
  // No entry: a dialog whose groups hold none, so Install has nothing to run.
  if (!FindInstaller(Dialog->SelectedIndex, entry, group)) {
    nextAction = ExitActionName;
    return;
  }
  entry->Execute(true);
  nextAction = group->ActionAfter;
}

void TInstallDlgAction::RunInstallerInPlace(int index) {
  TInstallerExe* entry;
  TInstallerGroup* group;
  if (!FindInstaller(index, entry, group)) return;
  RunInPlace(*entry);
}

// ---- "InstallDialogXP" ---------------------------------------------------

TXPInstallDlgAction::~TXPInstallDlgAction() { XPDialog.reset(); }

void TXPInstallDlgAction::LoadDialogSettings(const TSectionValues& section) {
  TInstallDlgAction::LoadDialogSettings(section);
  // A line that is there but empty or no integer still gives 0.
  const TScriptKey& space = XPInstallDialogKeys[XPSpaceBetweenGroupsKey];
  bool spaceGiven = false;
  for (int i = 0; i < section.Count(); ++i) spaceGiven |= AnsiSameText(section.Names(i), space.Name);
  if (!spaceGiven) SpaceBetweenGroups = space.Default;
  HeaderCaption = PoolText(section.Values(XPInstallDialogKeys[HeaderCaptionKey].Name));
}

void TXPInstallDlgAction::CreateDialog() {
  const int64_t gap = SpaceBetweenGroups > 0 ? SpaceBetweenGroups : 0;
  CheckDialogHeight(
      Name,
      TXPInstallationDialogForm::DesignClientHeight + GroupCount() * (TXPInstallationGroupFrame::PanelHeight + gap),
      InstallDialogKeys[GroupCountKey].Name);
  // A panel per group, counted as the controls it is made of (a classic
  // row is one button), and an entry in its list per installer.
  int items = GroupCount() * TXPInstallationGroupFrame::ControlsPerPanel;
  for (TInstallerGroup* group : Groups) items += group->Count();
  SpendOnMenu(Name, items);

  XPDialog = CreateForm<TXPInstallationDialogForm>(nullptr);
  XPDialog->SetTitle(Title);
  XPDialog->SetHeaderCaption(HeaderCaption);
  XPDialog->SetCaption(Caption);
  XPDialog->SetInstallButtonCaption(InstallButtonCaption);
  XPDialog->SetExitButtonCaption(ExitButtonCaption);
  XPDialog->SpaceBetweenGroups = SpaceBetweenGroups;
  if (StayOpen) XPDialog->SetInstallHandler(Bind<&TXPInstallDlgAction::RunGroupInstallerInPlace>(this));
  for (int i = 0; i < GroupCount(); ++i) XPDialog->AddGroup(Group(i));
}

void TXPInstallDlgAction::Execute(std::string& nextAction) {
  if (XPDialog->ShowModal() != ModalResults::Ok) {
    nextAction = ExitActionName;
    return;
  }
  TInstallerGroup* group = XPDialog->SelectedGroup;
  // An empty group's panel reports -1: EListError, and the run ends.
  TInstallerExe* entry = group->Installer(XPDialog->SelectedInstaller);
  entry->Execute(true);
  nextAction = group->ActionAfter;
}

void TXPInstallDlgAction::RunGroupInstallerInPlace(TInstallerGroup* group, int index) {
  // Before the cursor changes: an index with no entry leaves it alone.
  RunInPlace(*group->Installer(index));
}
