// The configuration reader. The whole text is parsed once: every stored line
// and section name goes into one buffer, lines are records pointing into it,
// and a section is a run of consecutive records. A hash index from section
// name to the last section of that name makes every section lookup constant
// time, so loading a file costs time linear in its size however many
// sections it holds.
#include "engine/IniFiles.h"

#include <algorithm>
#include <cstring>

#include "internal/IniFilesImpl.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/UnicodeText.h"

namespace {

// Trimming drops every code from 0 to 32: blanks, tabs and all control
// characters. Bytes above 127 are parts of UTF-8 characters and stay.
bool IsTrimmed(unsigned char c) { return c <= 32; }

std::string_view Trim(std::string_view s) {
  size_t begin = 0;
  size_t end = s.size();
  while (begin < end && IsTrimmed(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && IsTrimmed(static_cast<unsigned char>(s[end - 1]))) --end;
  return s.substr(begin, end - begin);
}

// A character beyond ASCII of a name, in lower case by the system's case
// mapping, for comparing names without regard to case; a byte that is no
// part of valid UTF-8 stands for itself, apart from every character.
uint32_t FoldedBeyondAscii(std::string_view name, size_t& at) {
  uint32_t code;
  const size_t length = Platform::Utf8Sequence(name, at, code);
  if (length == 0) return 0x110000 + static_cast<unsigned char>(name[at++]);
  at += length;
  return Platform::LowerCaseLetter(code);
}

// The lower case of an ASCII character, by a table: no branch in the
// loops over names, where it counts.
struct TAsciiLower {
  unsigned char Of[128];
  constexpr TAsciiLower() : Of() {
    for (int c = 0; c < 128; ++c) Of[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
};
constexpr TAsciiLower AsciiLowerTable;
unsigned AsciiLower(unsigned c) { return AsciiLowerTable.Of[c]; }

// FNV-1a over the folded characters, then mixed so that the low bits,
// which pick the slot, depend on every character. Names are mostly ASCII,
// whose letters fold at once.
uint32_t FoldedHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (size_t at = 0; at < name.size();) {
    const unsigned byte = static_cast<unsigned char>(name[at]);
    if (byte < 0x80) {
      hash = (hash ^ AsciiLower(byte)) * 16777619u;
      ++at;
      continue;
    }
    const uint32_t c = FoldedBeyondAscii(name, at);
    hash = (hash ^ (c & 0xFFu)) * 16777619u;
    if (c >= 0x100) hash = (hash ^ (c >> 8)) * 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85EBCA6Bu;
  hash ^= hash >> 13;
  return hash;
}

// The name of a stored line: the text before its first '='; a bare line
// has none.
constexpr size_t Bare = std::string_view::npos;
size_t NameEnd(std::string_view line) { return line.find('='); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Below this many lines a scan beats building an index.
constexpr int IndexThreshold = 32;

}  // namespace

TScriptEncoding ScriptEncodingOf(std::string_view bytes) {
  // Compared in place: a substring and its comparison would each be one
  // more out-of-line function in the menu program.
  if (bytes.size() >= 2 && std::memcmp(bytes.data(), "\xFF\xFE", 2) == 0) return TScriptEncoding::Utf16;
  if (bytes.size() >= 2 && std::memcmp(bytes.data(), "\xFE\xFF", 2) == 0) return TScriptEncoding::Utf16BigEndian;
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) return TScriptEncoding::Utf8Marked;
  // NULs on one side of the pairs of bytes: UTF-16 of mostly ASCII text.
  size_t nuls[2] = {0, 0};
  const size_t pairs = (bytes.size() < 1024 ? bytes.size() : 1024) / 2;
  for (size_t i = 0; i < 2 * pairs; ++i) nuls[i % 2] += bytes[i] == '\0';
  for (int side = 0; side < 2; ++side)
    if (pairs > 0 && 2 * nuls[side] >= pairs && nuls[side] > nuls[1 - side])
      return side == 1 ? TScriptEncoding::Utf16Unmarked : TScriptEncoding::Utf16BigEndianUnmarked;
  bool multiByte = false;
  for (size_t i = 0; i < bytes.size();) {
    uint32_t code;
    const size_t length = Platform::Utf8Sequence(bytes, i, code);
    if (length == 0) return TScriptEncoding::Ansi;
    multiByte = multiByte || length > 1;
    i += length;
  }
  return multiByte ? TScriptEncoding::Utf8 : TScriptEncoding::Ansi;
}

std::string ScriptTextToUtf8(const std::string& bytes) {
  const TScriptEncoding encoding = ScriptEncodingOf(bytes);
  const std::string_view text = ScriptTextAfterMark(bytes, encoding);
  switch (encoding) {
    case TScriptEncoding::Ansi:
      // Plain ASCII, as most scripts are, reads the same in every code page.
      for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return Platform::AnsiToUtf8(text);
      return bytes;
    case TScriptEncoding::Utf8:
    case TScriptEncoding::Utf8Marked:
      break;
    default:
      return Platform::Utf16ToUtf8(text, IsBigEndian(encoding));
  }
  // UTF-8; after a mark it may hold bytes of no valid sequence, each of
  // which becomes U+FFFD, so that the program holds valid UTF-8 only.
  std::string utf8;
  utf8.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t code;
    const size_t length = Platform::Utf8Sequence(text, i, code);
    if (length == 0)
      utf8 += "\xEF\xBF\xBD";
    else
      utf8.append(text.data() + i, length);
    i += length == 0 ? 1 : length;
  }
  return utf8;
}

bool AnsiSameText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
    if ((x | y) < 0x80) {
      if (AsciiLower(x) != AsciiLower(y)) return false;
      ++i, ++j;
      continue;
    }
    // Another character may lower to an ASCII letter (the Kelvin sign).
    const uint32_t p = x < 0x80 ? (++i, AsciiLower(x)) : FoldedBeyondAscii(a, i);
    const uint32_t q = y < 0x80 ? (++j, AsciiLower(y)) : FoldedBeyondAscii(b, j);
    if (p != q) return false;
  }
  return i == a.size() && j == b.size();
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
// TFoldedNameIndex

void TFoldedNameIndex::Clear() {
  FSlots.clear();
  FUsed = 0;
}

size_t TFoldedNameIndex::Probe(std::string_view name, uint32_t hash, TNameOf nameOf, const void* owner) const {
  const size_t mask = FSlots.size() - 1;
  size_t i = hash & mask;
  while (FSlots[i].Entry != 0) {
    if (FSlots[i].Hash == hash && AnsiSameText(nameOf(owner, FSlots[i].Entry - 1), name)) return i;
    i = (i + 1) & mask;
  }
  return i;
}

int64_t TFoldedNameIndex::Find(std::string_view name, TNameOf nameOf, const void* owner) const {
  if (FSlots.empty()) return -1;
  const TSlot& slot = FSlots[Probe(name, FoldedHash(name), nameOf, owner)];
  return slot.Entry == 0 ? -1 : static_cast<int64_t>(slot.Entry) - 1;
}

void TFoldedNameIndex::Insert(std::string_view name, uint32_t entry, bool keepFirst, TNameOf nameOf,
                              const void* owner) {
  // At most half full, so that probe runs stay short.
  if ((FUsed + 1) * 2 > FSlots.size()) Grow();
  const uint32_t hash = FoldedHash(name);
  TSlot& slot = FSlots[Probe(name, hash, nameOf, owner)];
  if (slot.Entry != 0) {
    if (!keepFirst) slot.Entry = entry + 1;
    return;
  }
  slot.Entry = entry + 1;
  slot.Hash = hash;
  ++FUsed;
}

void TFoldedNameIndex::Grow() {
  std::vector<TSlot> old;
  old.swap(FSlots);
  FSlots.resize(std::max<size_t>(16, old.size() * 2));
  const size_t mask = FSlots.size() - 1;
  // The names in the index are distinct: each goes to the first free slot
  // of its probe run without comparing names.
  for (const TSlot& slot : old) {
    if (slot.Entry == 0) continue;
    size_t i = slot.Hash & mask;
    while (FSlots[i].Entry != 0) i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

// ---------------------------------------------------------------------------
// TSectionValues

namespace {
std::string_view LineName(const void* owner, uint32_t entry) {
  const std::string& line = (*static_cast<const std::vector<std::string>*>(owner))[entry];
  return std::string_view(line).substr(0, NameEnd(line));
}
}  // namespace

const std::string& TSectionValues::Strings(int index) const {
  if (index < 0 || index >= Count()) throw EListError(Concat({"List index out of bounds (", IntToStr(index), ")"}));
  return FLines[static_cast<size_t>(index)];
}

std::string TSectionValues::Names(int index) const {
  const std::string& line = Strings(index);
  const size_t end = NameEnd(line);
  return end == Bare ? std::string() : line.substr(0, end);
}

std::string TSectionValues::Values(const std::string& name) const {
  if (Count() >= IndexThreshold) {
    if (!FIndexed) BuildIndex();
    const int64_t found = FIndex.Find(name, LineName, &FLines);
    if (found < 0) return std::string();
    const std::string& line = FLines[static_cast<size_t>(found)];
    return line.substr(NameEnd(line) + 1);
  }
  for (const std::string& line : FLines) {
    const size_t end = NameEnd(line);
    if (end != Bare && AnsiSameText(std::string_view(line).substr(0, end), name)) return line.substr(end + 1);
  }
  return std::string();
}

void TSectionValues::IndexLine(int index) const {
  const std::string& line = FLines[static_cast<size_t>(index)];
  const size_t end = NameEnd(line);
  // Bare lines have no name; of several lines of one name the first wins.
  if (end != Bare)
    FIndex.Insert(std::string_view(line).substr(0, end), static_cast<uint32_t>(index), true, LineName, &FLines);
}

void TSectionValues::BuildIndex() const {
  FIndex.Clear();
  for (int i = 0; i < Count(); ++i) IndexLine(i);
  FIndexed = true;
}

void TSectionValues::Add(const std::string& line) {
  FLines.push_back(line);
  if (FIndexed) IndexLine(Count() - 1);
}

void TSectionValues::AddStrings(const TSectionValues& other) {
  FLines.reserve(FLines.size() + other.FLines.size());
  for (const std::string& line : other.FLines) Add(line);
}

void TSectionValues::Clear() {
  FLines.clear();
  FIndex.Clear();
  FIndexed = false;
}

// ---------------------------------------------------------------------------
// TMemIniFile

void TMemIniFile::Impl::Parse(const std::string& text) {
  // The text ends at its first NUL, as a C string would.
  const std::string_view all = std::string_view(text).substr(0, text.find('\0'));
  // Trimming only removes characters, so the stored text is never longer
  // than the file's.
  Store.reserve(all.size());
  size_t p = 0;
  while (p < all.size()) {
    size_t q = p;
    while (q < all.size() && all[q] != '\r' && all[q] != '\n') ++q;
    ParseLine(all.substr(p, q - p));
    if (q < all.size()) {
      // CR LF is one break; a lone CR or LF is one too, so LF CR is two.
      q += (all[q] == '\r' && q + 1 < all.size() && all[q + 1] == '\n') ? 2 : 1;
    }
    p = q;
  }
}

void TMemIniFile::Impl::ParseLine(std::string_view raw) {
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == ';') return;
  if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
    const Section section{Append(Trim(line.substr(1, line.size() - 2))), Lines.size(), 0};
    Sections.push_back(section);
    // The last section of a name wins; earlier ones become unreachable.
    Index.Insert(View(section.Name), static_cast<uint32_t>(Sections.size() - 1), false, SectionName, this);
    return;
  }
  if (Sections.empty()) return;  // lines above the first header
  const size_t equals = line.find('=');
  if (equals == Bare) {
    Lines.push_back(Line{Append(line), Bare});
  } else {
    const std::string_view name = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    const size_t start = Store.size();
    Store.append(name.data(), name.size()).append(1, '=').append(value.data(), value.size());
    Lines.push_back(Line{Text{start, Store.size() - start}, name.size()});
  }
  ++Sections.back().LineCount;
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
    throw EFOpenError(Concat({"Cannot open file \"", fullPath, "\". ", reason}));
  data = ScriptTextToUtf8(data);
  return std::make_unique<TMemIniFile>(data);
}

std::string TMemIniFile::ReadString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue) const {
  const Impl::Section* found = FImpl->Find(section);
  if (!found) return defaultValue;
  // The last line of the key counts, unlike a lookup in section values.
  for (size_t i = found->FirstLine + found->LineCount; i-- > found->FirstLine;) {
    const Impl::Line& line = FImpl->Lines[i];
    if (line.NameEnd == Bare) continue;
    const std::string_view stored = FImpl->View(line.Stored);
    if (AnsiSameText(stored.substr(0, line.NameEnd), key)) return std::string(stored.substr(line.NameEnd + 1));
  }
  return defaultValue;
}

void TMemIniFile::ReadSectionValues(const std::string& section, TSectionValues& target) const {
  target.Clear();
  const Impl::Section* found = FImpl->Find(section);
  if (!found) return;
  target.FLines.reserve(found->LineCount);
  for (size_t i = found->FirstLine; i < found->FirstLine + found->LineCount; ++i)
    target.FLines.emplace_back(FImpl->View(FImpl->Lines[i].Stored));
}

bool TMemIniFile::SectionExists(const std::string& section) const {
  const Impl::Section* found = FImpl->Find(section);
  return found && found->LineCount != 0;
}

const TSectionValues& TSectionCache::Read(const std::string& section) {
  const int index = FIni.SectionIndex(section);
  if (index < 0) return FMissing;
  if (FSections.empty()) FSections.resize(static_cast<size_t>(FIni.SectionCount()));
  std::unique_ptr<TSectionValues>& values = FSections[static_cast<size_t>(index)];
  if (!values) {
    values.reset(new TSectionValues());
    FIni.ReadSectionValues(section, *values);
  }
  return *values;
}

int TMemIniFile::SectionIndex(const std::string& section) const {
  const Impl::Section* found = FImpl->Find(section);
  return found ? static_cast<int>(found - FImpl->Sections.data()) : -1;
}

int TMemIniFile::SectionCount() const { return static_cast<int>(FImpl->Sections.size()); }
