#pragma once
// The configuration file: an INI text read once, whole, into memory, and the
// section values list through which most of the system reads it.
//
// How it works: the text is cut at its first NUL, split at CR, LF and CR LF,
// and parsed line by line into sections in file order (duplicates kept).
// Sections are found through an index by folded name, the last of several
// equal names winning; lookups then scan one section's lines. All stored
// text lives in one buffer and every lookup of a section is constant time,
// so loading costs time linear in the size of the file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// How the bytes of a configuration file are written. Editors of today save
// UTF-8, with or without a byte-order mark, or UTF-16; older ones the
// system's ANSI code page. The program keeps all its texts in UTF-8.
// UTF-16 comes little-endian (Utf16) or big-endian, each with its mark or,
// as a few tools write it, without one.
enum class TScriptEncoding { Ansi, Utf8, Utf8Marked, Utf16, Utf16BigEndian, Utf16Unmarked, Utf16BigEndianUnmarked };

inline bool IsUtf16(TScriptEncoding encoding) { return encoding >= TScriptEncoding::Utf16; }
inline bool IsBigEndian(TScriptEncoding encoding) {
  return encoding == TScriptEncoding::Utf16BigEndian || encoding == TScriptEncoding::Utf16BigEndianUnmarked;
}

// What a configuration file's bytes are. A UTF-8 mark (EF BB BF), a UTF-16
// little-endian mark (FF FE) or a big-endian one (FE FF) says so. Without
// a mark, a file whose first 1024 bytes hold a NUL in at least every other
// pair of bytes, and more of them on one side of the pairs than on the
// other, is UTF-16 (little-endian when that side is the second byte): no
// text of another encoding holds NULs, which end the text for the reader.
// Then bytes that are valid UTF-8 and hold at least one multi-byte
// sequence are UTF-8; anything else is ANSI.
TScriptEncoding ScriptEncodingOf(std::string_view bytes);
// The text after its byte-order mark.
inline std::string_view ScriptTextAfterMark(std::string_view bytes, TScriptEncoding encoding) {
  return bytes.substr(encoding == TScriptEncoding::Utf16 || encoding == TScriptEncoding::Utf16BigEndian ? 2
                      : encoding == TScriptEncoding::Utf8Marked                                         ? 3
                                                                                                        : 0);
}

// The configuration's text in UTF-8, converted once as it is loaded: an
// ANSI file through the system's ANSI code page, a UTF-16 one (with a mark
// or without) from its units; a UTF-8 one loses only its mark.
std::string ScriptTextToUtf8(const std::string& bytes);

// Compares two names without regard to letter case, under the system's
// case mapping of every character (the name keeps its old prefix: the
// comparison did so in the ANSI code page when the program kept that).
bool AnsiSameText(std::string_view a, std::string_view b);

// Reads an integer value of the configuration file: optional leading spaces,
// then decimal with an optional sign within the signed 32-bit range, or
// hexadecimal after "$", "x", "X", "0x" or "0X" fitting in 32 bits (taken
// as a 32-bit pattern). Anything else gives defaultValue.
int32_t StrToIntDef(const std::string& text, int32_t defaultValue);

// A hash index from names, compared as AnsiSameText does, to entry numbers
// (sections of a file, lines of a list). Open addressing over one array:
// no allocation per entry, which keeps large files (a hundred thousand
// sections) about as cheap per name as small ones. The owner keeps the names; the index
// asks for them through nameOf(entry) when it must compare.
class TFoldedNameIndex {
 public:
  // The name of one entry of the index's owner.
  using TNameOf = std::string_view (*)(const void* owner, uint32_t entry);

  void Clear();
  // The entry stored for name, or -1.
  int64_t Find(std::string_view name, TNameOf nameOf, const void* owner) const;
  // Stores entry under name. When the name is there already, keepFirst
  // keeps the entry stored before; otherwise the new one replaces it.
  void Insert(std::string_view name, uint32_t entry, bool keepFirst, TNameOf nameOf, const void* owner);

 private:
  struct TSlot {
    uint32_t Entry = 0;  // entry number + 1; 0 is a free slot
    uint32_t Hash = 0;
  };
  size_t Probe(std::string_view name, uint32_t hash, TNameOf nameOf, const void* owner) const;
  void Grow();
  std::vector<TSlot> FSlots;
  size_t FUsed = 0;
};

// The lines of one section, copied in file order; the caller owns it.
class TSectionValues {
 public:
  int Count() const { return static_cast<int>(FLines.size()); }
  const std::string& Strings(int index) const;  // raises EListError when out of range
  // The text before the first '=' of the line; empty for a bare line.
  // Raises EListError when out of range.
  std::string Names(int index) const;
  // The rest of the first line whose name equals name (any letter case),
  // or the empty string.
  std::string Values(const std::string& name) const;
  void Add(const std::string& line);
  void AddStrings(const TSectionValues& other);
  void Clear();

 private:
  friend class TMemIniFile;
  // Long lists (the string pool holds every text of the medium) get an index
  // from name to the first line of that name, built on the first lookup and
  // kept up to date by Add; short ones are simply scanned.
  void BuildIndex() const;
  void IndexLine(int index) const;
  std::vector<std::string> FLines;
  mutable TFoldedNameIndex FIndex;
  mutable bool FIndexed = false;
};

class TMemIniFile;

// The values of sections read for one load, each read from the file once: a
// list may name the same section many times, and copying a large section
// for each of its names would make loading quadratic.
class TSectionCache {
 public:
  explicit TSectionCache(const TMemIniFile& ini) : FIni(ini) {}
  // The section's values (none when it is missing); valid as long as the
  // cache.
  const TSectionValues& Read(const std::string& section);

 private:
  const TMemIniFile& FIni;
  // By the section's place in the file; null until read. Sections whose
  // names differ only in letter case are one section, read once.
  std::vector<std::unique_ptr<TSectionValues>> FSections;
  TSectionValues FMissing;
};

class TMemIniFile {
 public:
  // Parses text as the content of a configuration file.
  explicit TMemIniFile(const std::string& text);
  ~TMemIniFile();
  TMemIniFile(const TMemIniFile&) = delete;
  TMemIniFile& operator=(const TMemIniFile&) = delete;

  // Opens the file at fullPath, given in UTF-8 (the configuration lies
  // beside the program, in a folder of any name), converting its text to
  // UTF-8 (ScriptTextToUtf8): an empty configuration
  // when no file is there; EFOpenError naming the path and the system's reason when it
  // exists but cannot be read.
  static std::unique_ptr<TMemIniFile> Open(const std::string& fullPath);

  // The value of the last line of key in the last section named section,
  // or defaultValue when there is none.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& defaultValue) const;
  // Replaces target's lines with the section's stored lines (none when the
  // section is missing).
  void ReadSectionValues(const std::string& section, TSectionValues& target) const;
  // True when the section is found and holds at least one stored line.
  bool SectionExists(const std::string& section) const;

 private:
  friend class TSectionCache;
  friend class TIniFileLines;
  // The place in the file of the section that name finds (-1: none), and
  // how many places there are.
  int SectionIndex(const std::string& section) const;
  int SectionCount() const;
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};
