// Installer groups: loading from "InstallerGroupsList" and the
// "InstallerGroup_<value>" sections. Paths, parameters, titles and captions
// are string names resolved through the string pool, so they may differ by
// the user's language. And the launch of an entry: the process runner with
// the same waiting loop as every other start, the caller choosing whether
// to wait for the program's exit or only until it is ready for input; an
// entry naming a document or an address opens it with its program.
#include "menus/InstallerGroups.h"

#include "actions/OpenDocumentRunner.h"
#include "actions/OpenDocumentTarget.h"
#include "actions/ThreadExec.h"
#include "engine/StringPool.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"

const char SeparatorCaption[] = "-";
const char TInstallerGroupRepository::ListSection[] = "InstallerGroupsList";
const char TInstallerGroupRepository::SectionPrefix[] = "InstallerGroup_";

namespace {
constexpr TScriptKey GroupKeys[] = {
    {"Name", TKeyRole::ItemName, 0},
    {"Count", TKeyRole::Count, 0},
    {"ActionAfter", TKeyRole::NextAction, 0},
    {"Title", TKeyRole::StringName, 0},  // an empty one is no name: the title is empty
    {"IconFilePath", TKeyRole::Picture, 0},
    {"Icon16FilePath", TKeyRole::Picture16, 0},
    {"Installer%d_ExePath", TKeyRole::ProgramString, 0},
    {"Installer%d_ExeParams", TKeyRole::ParamsString, 0},
    {"Installer%d_Caption", TKeyRole::Caption, 0},
};

TInstallerGroupRepository* TheRepository = nullptr;

std::string PoolText(const std::string& name) { return TStringPool::Instance()->GetString(name); }

std::string InstallerValue(const TSectionValues& section, uint8_t key, int index) {
  return section.Values(NumberedKey(GroupKeys[key].Name, index));
}
}  // namespace

const TScriptKeys TInstallerGroup::Keys = KeyTable(GroupKeys, nullptr);

void TInstallerExe::Execute(bool wait) {
  // A document or an address opens with its program, as a double-click in
  // Explorer opens it (its parameters are not passed: a document's program
  // takes none from the shell); every other path starts as a program, as
  // always, so nothing that is no address reaches the shell's handlers.
  const TOpenKind kind = OpenKindOf(ExePath);
  if (kind == TOpenKind::Document || kind == TOpenKind::Address)
    OpenDocument(ExePath, wait);
  else
    RunProgram(ExePath, ExeParams, ShowNormal, wait);
}

void TInstallerGroup::LoadFromSection(const TSectionValues& section) {
  Name = section.Values(GroupKeys[NameKey].Name);
  const int count = StrToIntDef(section.Values(GroupKeys[CountKey].Name), GroupKeys[CountKey].Default);
  if (count > MaxListCount)
    throw EConfigError(Concat({"Installer group \"", Name, "\" has a ", GroupKeys[CountKey].Name, " of ",
                               IntToStr(count), "; at most ", IntToStr(MaxListCount), " installers are allowed"}));
  TLoadBudget::Spend(count, "installer group", Name);
  ActionAfter = section.Values(GroupKeys[ActionAfterKey].Name);
  const std::string title = section.Values(GroupKeys[TitleKey].Name);
  Title = title.empty() ? std::string() : PoolText(title);
  IconFilePath = section.Values(GroupKeys[IconFilePathKey].Name);
  Icon16FilePath = section.Values(GroupKeys[Icon16FilePathKey].Name);
  for (int i = 0; i < count; ++i) {
    const std::string path = PoolText(InstallerValue(section, ExePathKey, i));
    const std::string params = PoolText(InstallerValue(section, ExeParamsKey, i));
    std::string caption = InstallerValue(section, CaptionKey, i);
    if (caption != SeparatorCaption) caption = PoolText(caption);
    Add(std::unique_ptr<TInstallerExe>(new TInstallerExe(caption, path, params)));
  }
}

void TInstallerGroup::Add(std::unique_ptr<TInstallerExe> installer) { Installers.push_back(std::move(installer)); }

TInstallerExe* TInstallerGroup::Installer(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Concat({"List index out of bounds (", IntToStr(index), ")"}));
  return Installers[static_cast<size_t>(index)].get();
}

TInstallerGroupRepository* TInstallerGroupRepository::Instance() {
  if (!TheRepository) TheRepository = new TInstallerGroupRepository();
  return TheRepository;
}

void TInstallerGroupRepository::FreeInstance() {
  delete TheRepository;
  TheRepository = nullptr;
}

void TInstallerGroupRepository::LoadFromIni(const TMemIniFile& ini) {
  if (!ini.SectionExists(ListSection)) return;
  TSectionValues list;
  ini.ReadSectionValues(ListSection, list);
  TSectionCache sections(ini);
  for (int i = 0; i < list.Count(); ++i) {
    // Repeated names all take the value of their first line.
    std::unique_ptr<TInstallerGroup> group(new TInstallerGroup());
    group->LoadFromSection(sections.Read(SectionPrefix + list.Values(list.Names(i))));
    Add(std::move(group));
  }
}

namespace {
std::string_view GroupName(const void* owner, uint32_t entry) {
  return (*static_cast<const std::vector<std::unique_ptr<TInstallerGroup>>*>(owner))[entry]->Name;
}
}  // namespace

void TInstallerGroupRepository::Add(std::unique_ptr<TInstallerGroup> group) {
  FIndex.Insert(group->Name, static_cast<uint32_t>(Groups.size()), true, GroupName, &Groups);
  Groups.push_back(std::move(group));
}

TInstallerGroup* TInstallerGroupRepository::FindByName(const std::string& name) const {
  // The index finds the first group whose name equals name in any letter
  // case. Names compare exactly: when that one differs in case, an exact
  // one may still follow.
  const int64_t found = FIndex.Find(name, GroupName, &Groups);
  if (found < 0) return nullptr;
  if (Groups[static_cast<size_t>(found)]->Name == name) return Groups[static_cast<size_t>(found)].get();
  for (const auto& group : Groups)
    if (group->Name == name) return group.get();
  return nullptr;
}
