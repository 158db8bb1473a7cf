#pragma once
// Inside the configuration reader: how a parsed file is stored. Shared by
// the reader (engine/IniFiles.cpp) and its line numbering for tools
// (engine/IniFileLines.cpp), which include it by its path from their own
// folder. It is in no level's include view, so nothing else can.
#include <string>
#include <string_view>
#include <vector>

#include "engine/IniFiles.h"

struct TMemIniFile::Impl {
  // A piece of Store.
  struct Text {
    size_t Offset;
    size_t Length;
  };
  struct Line {
    Text Stored;     // name "=" value, or the bare line
    size_t NameEnd;  // length of the name, or npos for a bare line
  };
  struct Section {
    Text Name;
    size_t FirstLine;  // its lines are Lines[FirstLine, FirstLine + LineCount)
    size_t LineCount;
  };

  // Every stored line and section name, one after another.
  std::string Store;
  std::vector<Line> Lines;
  // In file order; two headers of one name give two sections.
  std::vector<Section> Sections;
  // Section name -> the last section of that name.
  TFoldedNameIndex Index;

  std::string_view View(Text text) const { return std::string_view(Store).substr(text.Offset, text.Length); }
  Text Append(std::string_view text) {
    const Text stored{Store.size(), text.size()};
    Store.append(text.data(), text.size());
    return stored;
  }
  static std::string_view SectionName(const void* owner, uint32_t entry) {
    const Impl* self = static_cast<const Impl*>(owner);
    return self->View(self->Sections[entry].Name);
  }

  void Parse(const std::string& text);
  void ParseLine(std::string_view line);
  const Section* Find(const std::string& name) const {
    const int64_t found = Index.Find(name, SectionName, this);
    return found < 0 ? nullptr : &Sections[static_cast<size_t>(found)];
  }
};
