#pragma once
// A configuration file parsed as the reader parses it, remembering the line
// (from 1) of every section header and stored line: for tools that point an
// author at a line. The program itself has no use for line numbers; this
// code lies apart from the reader's, so the program links none of it and its
// parse stays as it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/IniFiles.h"

class TIniFileLines {
 public:
  explicit TIniFileLines(const std::string& text);

  // The file as the program reads it.
  const TMemIniFile& File() const { return FFile; }

  struct TStoredLine {
    std::string_view Text;  // name "=" value, or the bare line
    size_t NameLength;      // std::string_view::npos for a bare line
    uint32_t Number;
    std::string_view Name() const { return Text.substr(0, NameLength); }
    std::string_view Value() const {
      return NameLength == std::string_view::npos ? std::string_view() : Text.substr(NameLength + 1);
    }
  };

  // Sections by their place in the file, duplicates included.
  int SectionCount() const;
  // The place of the section that a name finds (the last of that name), or
  // -1.
  int SectionIndex(const std::string& section) const;
  std::string_view SectionName(int index) const;
  uint32_t SectionLineNumber(int index) const;
  int StoredLineCount(int index) const;
  TStoredLine StoredLine(int index, int line) const;

 private:
  TMemIniFile FFile;
  std::vector<uint32_t> FSectionNumbers;  // by place of the section
  std::vector<uint32_t> FLineNumbers;     // by place of the stored line in the file
};
