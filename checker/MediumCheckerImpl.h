#pragma once
// The medium checker's state while it checks, shared by its units: the
// chain and its loops (ChainChecks.cpp), the strings (StringChecks.cpp),
// the files and programs (FileChecks.cpp), the encoding
// (EncodingCheck.cpp) and the allowing comments (AllowComments.cpp).
// Internal to the checker.
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "checker/MediumChecker.h"
#include "checker/MediumFolder.h"
#include "checker/MediumModel.h"
#include "engine/PelmoraActions.h"

// The texts of one strings section: folded name -> the first line of it.
struct TStrings {
  bool Exists = false;
  uint32_t HeaderLine = 0;
  std::unordered_map<std::string, TIniFileLines::TStoredLine> Names;
};

struct TMediumChecker::Impl {
  Impl(const std::string& text, const std::string& folder, const std::string& program)
      : Model(text), Folder(folder), FolderPath(folder), Text(text), Program(program) {}
  TMediumModel Model;
  TMediumFolder Folder;
  std::string FolderPath;  // as given, for a second check
  std::string Text;
  std::string Program;  // the menu program's file name
  bool Built = false;

  TStrings All;
  TStrings Languages[LanguageCount];
  std::vector<std::string_view> StringNames;  // of every strings section, sorted: for suggestions

  void Build() {
    if (Built) return;
    Built = true;
    Model.Build();
  }
  void ReadStrings();
  // The action a next-action name finds (its index), or -1 for "Exit" and
  // for a name that finds none.
  long long Target(const std::string& name) const {
    if (name == ExitActionName) return -1;
    auto it = Model.ActionByName.find(name);
    return it == Model.ActionByName.end() ? -1 : static_cast<long long>(it->second);
  }
  // The text a string name finds first ([Strings_All], then the languages
  // in the pool's order), or null.
  const TIniFileLines::TStoredLine* AnyText(const std::string& folded) const {
    auto all = All.Names.find(folded);
    if (all != All.Names.end()) return &all->second;
    for (const TStrings& language : Languages) {
      auto found = language.Names.find(folded);
      if (found != language.Names.end()) return &found->second;
    }
    return nullptr;
  }
  void CheckNext(const TNameRef& ref);
  void CheckGroupRef(const TNameRef& ref);
  void CheckGroupsOfMenu(const TActionModel& action);
  void CheckChain();
  void CheckLoops();
  void CheckStrings();
  void CheckUnknownString(const TTextRef& ref);
  // The string whose text is value (a path: the same file), or null.
  const TIniFileLines::TStoredLine* Holding(const std::string& value, bool path) const;
  void CheckMissingLanguages(const std::vector<std::pair<const TTextRef*, bool>>& onlyInLanguages);
  void CheckFiles();
  void CheckIcon16Keys();
  // One path the script names, literally or as the text of a string name
  // (defined at line).
  void CheckFile(const TTextRef& ref, const std::string& path, uint32_t line, const std::string& what);
  void CheckProgram(const TMediumFile& file, const TTextRef& ref, const std::string& path, uint32_t line,
                    const std::string& what);
  // False when the path is an address, or refused as one (reported here).
  bool CheckAddress(const TTextRef& ref, const std::string& path, uint32_t line, const std::string& what);
  void CheckIconImages(const TMediumFile& file, uint32_t line, const std::string& what);
  void CheckEncoding();
  void ApplyAllowComments();
};
