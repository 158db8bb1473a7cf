#pragma once
// Installer groups: the data behind the installation menus. Each group is a
// named list of installer entries with a heading, two icon paths and the
// action that follows once one of its installers has run.
#include <memory>
#include <string>
#include <vector>

#include "engine/IniFiles.h"
#include "engine/LoadLimits.h"
#include "engine/ScriptKeys.h"

class TInstallerExe {
 public:
  TInstallerExe(const std::string& caption, const std::string& exePath, const std::string& exeParams)
      : Caption(caption), ExePath(exePath), ExeParams(exeParams) {}

  // Starts the entry's program through the process runner and keeps the
  // message loop turning until it has exited (wait) or is ready for input.
  // A document or an address (OpenKindOf) is opened with its program
  // instead, waited for as OpenDocument waits (wait) or not at all.
  void Execute(bool wait);

  const std::string Caption;  // "-" marks a separator
  const std::string ExePath;
  const std::string ExeParams;
};

// The caption that marks a separator entry.
extern const char SeparatorCaption[];

class TInstallerGroup {
 public:
  void LoadFromSection(const TSectionValues& section);
  void Add(std::unique_ptr<TInstallerExe> installer);
  int Count() const { return static_cast<int>(Installers.size()); }
  // The entry at index; EListError "List index out of bounds (%d)" when
  // index is outside 0..Count()-1.
  TInstallerExe* Installer(int index) const;

  std::string Name;
  std::string ActionAfter;
  std::string Title;
  std::string IconFilePath;
  std::string Icon16FilePath;
  std::vector<std::unique_ptr<TInstallerExe>> Installers;

  // The keys of a group's section (places in Keys).
  enum : uint8_t {
    NameKey,
    CountKey,
    ActionAfterKey,
    TitleKey,
    IconFilePathKey,
    Icon16FilePathKey,
    ExePathKey,
    ExeParamsKey,
    CaptionKey
  };
  static const TScriptKeys Keys;
};

class TInstallerGroupRepository {
 public:
  static TInstallerGroupRepository* Instance();
  static void FreeInstance();

  void LoadFromIni(const TMemIniFile& ini);
  void Add(std::unique_ptr<TInstallerGroup> group);
  // The first group loaded whose Name equals name exactly, or null.
  TInstallerGroup* FindByName(const std::string& name) const;

  std::vector<std::unique_ptr<TInstallerGroup>> Groups;

  // The section whose lines name the groups' sections, and what comes
  // before each line's value in the name of its section.
  static const char ListSection[];
  static const char SectionPrefix[];

 private:
  TInstallerGroupRepository() = default;
  // Group names, folded, to the first group of each: every menu looks its
  // groups up while it loads, and a scan for each would make loading a
  // medium of many groups quadratic. Filled by Add.
  TFoldedNameIndex FIndex;
};
