// The configuration reader. The whole text is parsed once into sections in
// file order; a hash index from folded section name to the last section of
// that name makes every section lookup constant time, so loading a file
// costs time linear in its size however many sections it holds.
#include "engine/IniFiles.h"

#include <algorithm>
#include <cstring>

#include "platform/Exceptions.h"
#include "platform/Files.h"

namespace {

// Trimming drops every code from 0 to 32: blanks, tabs and all control
// characters. Bytes above 127 are letters of the code page and stay.
bool IsTrimmed(unsigned char c) { return c <= 32; }

struct Range {
  const char* Begin;
  const char* End;
  size_t Size() const { return static_cast<size_t>(End - Begin); }
  bool Empty() const { return Begin == End; }
  std::string Str() const { return std::string(Begin, End); }
};

Range Trim(Range r) {
  while (r.Begin < r.End && IsTrimmed(static_cast<unsigned char>(*r.Begin))) ++r.Begin;
  while (r.End > r.Begin && IsTrimmed(static_cast<unsigned char>(r.End[-1]))) --r.End;
  return r;
}

bool SameText(const char* a, size_t aSize, const char* b, size_t bSize) {
  if (aSize != bSize) return false;
  const unsigned char* fold = Platform::AnsiLowerCaseTable();
  for (size_t i = 0; i < aSize; ++i)
    if (fold[static_cast<unsigned char>(a[i])] != fold[static_cast<unsigned char>(b[i])]) return false;
  return true;
}

// Position of the '=' that ends the name of a stored line, or npos for a
// bare line.
size_t NameEnd(const std::string& line) { return line.find('='); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Below this many lines a scan beats building a hash index.
constexpr size_t IndexThreshold = 32;

}  // namespace

bool AnsiSameText(const std::string& a, const std::string& b) {
  return SameText(a.data(), a.size(), b.data(), b.size());
}

std::string AnsiFoldCase(const std::string& name) {
  const unsigned char* fold = Platform::AnsiLowerCaseTable();
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
  return folded;
}

int32_t StrToIntDef(const std::string& text, int32_t defaultValue) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  if (i == n) return defaultValue;

  bool hex = false;
  if (text[i] == '$' || text[i] == 'x' || text[i] == 'X') {
    hex = true;
    i += 1;
  } else if (text[i] == '0' && i + 1 < n && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (hex) {
    if (i == n) return defaultValue;
    uint64_t value = 0;
    for (; i < n; ++i) {
      const int digit = HexDigit(text[i]);
      if (digit < 0) return defaultValue;
      value = value * 16 + static_cast<uint64_t>(digit);
      if (value > 0xFFFFFFFFu) return defaultValue;
    }
    // A 32-bit pattern: "$FFFFFFFF" is -1.
    const int64_t wrapped =
        value >= 0x80000000u ? static_cast<int64_t>(value) - 0x100000000LL : static_cast<int64_t>(value);
    return static_cast<int32_t>(wrapped);
  }

  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == n) return defaultValue;
  const int64_t limit = negative ? 2147483648LL : 2147483647LL;
  int64_t value = 0;
  for (; i < n; ++i) {
    if (text[i] < '0' || text[i] > '9') return defaultValue;
    value = value * 10 + (text[i] - '0');
    if (value > limit) return defaultValue;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// ---------------------------------------------------------------------------
// TSectionValues

const std::string& TSectionValues::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FLines[static_cast<size_t>(index)];
}

std::string TSectionValues::Names(int index) const {
  const std::string& line = Strings(index);
  const size_t end = NameEnd(line);
  return end == std::string::npos ? std::string() : line.substr(0, end);
}

std::string TSectionValues::Values(const std::string& name) const {
  if (FLines.size() >= IndexThreshold) {
    if (!FIndexed) BuildIndex();
    const auto it = FIndex.find(AnsiFoldCase(name));
    if (it == FIndex.end()) return std::string();
    const std::string& line = FLines[static_cast<size_t>(it->second)];
    return line.substr(NameEnd(line) + 1);
  }
  for (const std::string& line : FLines) {
    const size_t end = NameEnd(line);
    if (end != std::string::npos && SameText(line.data(), end, name.data(), name.size())) return line.substr(end + 1);
  }
  return std::string();
}

void TSectionValues::BuildIndex() const {
  FIndex.clear();
  FIndex.reserve(FLines.size());
  for (size_t i = 0; i < FLines.size(); ++i) {
    const size_t end = NameEnd(FLines[i]);
    // emplace keeps an existing entry: the first line of a name wins.
    if (end != std::string::npos) FIndex.emplace(AnsiFoldCase(FLines[i].substr(0, end)), static_cast<int>(i));
  }
  FIndexed = true;
}

void TSectionValues::Add(const std::string& line) {
  FLines.push_back(line);
  if (!FIndexed) return;
  const size_t end = NameEnd(line);
  if (end != std::string::npos) FIndex.emplace(AnsiFoldCase(line.substr(0, end)), Count() - 1);
}

void TSectionValues::AddStrings(const TSectionValues& other) {
  FLines.reserve(FLines.size() + other.FLines.size());
  for (const std::string& line : other.FLines) Add(line);
}

void TSectionValues::Clear() {
  FLines.clear();
  FIndex.clear();
  FIndexed = false;
}

// ---------------------------------------------------------------------------
// TMemIniFile

struct TMemIniFile::Impl {
  struct Section {
    std::string Name;
    std::vector<std::string> Lines;
  };
  // In file order; two headers of one name give two sections.
  std::vector<Section> Sections;
  // Folded name -> the last section of that name.
  std::unordered_map<std::string, size_t> Index;
  // Index of the section that lines go to; none before the first header.
  size_t Current = std::string::npos;

  void Parse(const std::string& text);
  void ParseLine(Range line);
  const Section* Find(const std::string& name) const;
};

void TMemIniFile::Impl::Parse(const std::string& text) {
  // The text ends at its first NUL, as a C string would.
  const size_t length = std::min(text.size(), text.find('\0'));
  const char* p = text.data();
  const char* const end = p + length;
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    ParseLine(Range{p, q});
    if (q < end) {
      // CR LF is one break; a lone CR or LF is one too, so LF CR is two.
      q += (*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1;
    }
    p = q;
  }
}

void TMemIniFile::Impl::ParseLine(Range raw) {
  const Range line = Trim(raw);
  if (line.Empty() || *line.Begin == ';') return;
  if (line.Size() >= 2 && *line.Begin == '[' && line.End[-1] == ']') {
    Section section;
    section.Name = Trim(Range{line.Begin + 1, line.End - 1}).Str();
    Current = Sections.size();
    Index[AnsiFoldCase(section.Name)] = Current;  // the last one wins
    Sections.push_back(std::move(section));
    return;
  }
  if (Current == std::string::npos) return;  // lines above the first header
  std::vector<std::string>& lines = Sections[Current].Lines;
  const char* equals = static_cast<const char*>(std::memchr(line.Begin, '=', line.Size()));
  if (!equals) {
    lines.push_back(line.Str());
    return;
  }
  const Range name = Trim(Range{line.Begin, equals});
  const Range value = Trim(Range{equals + 1, line.End});
  std::string stored;
  stored.reserve(name.Size() + 1 + value.Size());
  stored.append(name.Begin, name.End).append(1, '=').append(value.Begin, value.End);
  lines.push_back(std::move(stored));
}

const TMemIniFile::Impl::Section* TMemIniFile::Impl::Find(const std::string& name) const {
  const auto it = Index.find(AnsiFoldCase(name));
  return it == Index.end() ? nullptr : &Sections[it->second];
}

TMemIniFile::TMemIniFile(const std::string& text) : FImpl(new Impl) { FImpl->Parse(text); }

TMemIniFile::~TMemIniFile() = default;

std::unique_ptr<TMemIniFile> TMemIniFile::Open(const std::string& fullPath) {
  // No file at the path is an empty configuration, not an error; a file that
  // is there but cannot be read (locked, no access, a device) is.
  if (!Platform::FileExists(fullPath)) return std::make_unique<TMemIniFile>(std::string());
  std::string data;
  std::string reason;
  if (!Platform::ReadWholeFile(fullPath, data, reason))
    throw EFOpenError("Cannot open file \"" + fullPath + "\". " + reason);
  return std::make_unique<TMemIniFile>(data);
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  const Impl::Section* found = FImpl->Find(section);
  if (!found) return defaultValue;
  // The last line of the key counts, unlike a lookup in section values.
  for (auto it = found->Lines.rbegin(); it != found->Lines.rend(); ++it) {
    const size_t end = NameEnd(*it);
    if (end != std::string::npos && SameText(it->data(), end, key.data(), key.size())) return it->substr(end + 1);
  }
  return defaultValue;
}

void TMemIniFile::ReadSectionValues(const std::string& section, TSectionValues& target) const {
  target.Clear();
  const Impl::Section* found = FImpl->Find(section);
  if (!found) return;
  for (const std::string& line : found->Lines) target.Add(line);
}

bool TMemIniFile::SectionExists(const std::string& section) const {
  const Impl::Section* found = FImpl->Find(section);
  return found && !found->Lines.empty();
}
