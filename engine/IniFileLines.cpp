// The text is cut into lines by the reader's rules (end at the first NUL;
// CR, LF and CR LF each end a line) and every line goes through the
// reader's own ParseLine, so sections and stored lines come out exactly as
// the program's; each line that added one records its number.
#include "engine/IniFileLines.h"

#include "internal/IniFilesImpl.h"

TIniFileLines::TIniFileLines(const std::string& text) : FFile(std::string()) {
  TMemIniFile::Impl& impl = *FFile.FImpl;
  const std::string_view all = std::string_view(text).substr(0, text.find('\0'));
  impl.Store.reserve(all.size());
  uint32_t number = 0;
  size_t p = 0;
  while (p < all.size()) {
    size_t q = p;
    while (q < all.size() && all[q] != '\r' && all[q] != '\n') ++q;
    ++number;
    const size_t sections = impl.Sections.size(), lines = impl.Lines.size();
    impl.ParseLine(all.substr(p, q - p));
    if (impl.Sections.size() != sections) FSectionNumbers.push_back(number);
    if (impl.Lines.size() != lines) FLineNumbers.push_back(number);
    if (q < all.size()) q += (all[q] == '\r' && q + 1 < all.size() && all[q + 1] == '\n') ? 2 : 1;
    p = q;
  }
}

int TIniFileLines::SectionCount() const { return FFile.SectionCount(); }

int TIniFileLines::SectionIndex(const std::string& section) const { return FFile.SectionIndex(section); }

std::string_view TIniFileLines::SectionName(int index) const {
  return FFile.FImpl->View(FFile.FImpl->Sections[static_cast<size_t>(index)].Name);
}

uint32_t TIniFileLines::SectionLineNumber(int index) const { return FSectionNumbers[static_cast<size_t>(index)]; }

int TIniFileLines::StoredLineCount(int index) const {
  return static_cast<int>(FFile.FImpl->Sections[static_cast<size_t>(index)].LineCount);
}

TIniFileLines::TStoredLine TIniFileLines::StoredLine(int index, int line) const {
  const TMemIniFile::Impl& impl = *FFile.FImpl;
  const size_t at = impl.Sections[static_cast<size_t>(index)].FirstLine + static_cast<size_t>(line);
  return TStoredLine{impl.View(impl.Lines[at].Stored), impl.Lines[at].NameEnd, FLineNumbers[at]};
}
