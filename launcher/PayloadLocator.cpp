#include "launcher/PayloadLocator.h"

namespace {

// Offsets of the program file's headers that the search needs.
constexpr uint32_t DosNewHeaderOffset = 0x3C;
constexpr uint32_t FileHeaderSize = 20;
constexpr uint32_t SectionHeaderSize = 40;
constexpr uint16_t Pe32Magic = 0x10B;
constexpr uint16_t Pe32PlusMagic = 0x20B;
constexpr uint32_t ResourceDirectoryIndex = 2;
constexpr uint32_t DirectoryHeaderSize = 16;
constexpr uint32_t DirectoryEntrySize = 8;
constexpr uint32_t DataEntrySize = 16;
constexpr uint32_t SubdirectoryFlag = 0x80000000u;
constexpr uint16_t RawDataType = 10;

// Program files are little-endian. On a little-endian machine (every one
// the launcher runs on) a copy is one load; the launcher is smaller for it.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
uint16_t Word(const uint8_t* bytes) {
  uint16_t value;
  __builtin_memcpy(&value, bytes, sizeof value);
  return value;
}
uint32_t Dword(const uint8_t* bytes) {
  uint32_t value;
  __builtin_memcpy(&value, bytes, sizeof value);
  return value;
}
#else
uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
uint32_t Dword(const uint8_t* bytes) { return Word(bytes) | static_cast<uint32_t>(Word(bytes + 2)) << 16; }
#endif

}  // namespace

bool TResourceDirectory::Open() {
  Opened = false;
  uint8_t dos[DosNewHeaderOffset + 4];
  if (!File.ReadAt(0, dos, sizeof dos) || Word(dos) != 0x5A4D) return false;  // "MZ"
  uint32_t pe = Dword(dos + DosNewHeaderOffset);
  // The signature, the file header and the optional header as far as the
  // resource directory's entry of a 64-bit program, in one read: no
  // program file ends before its section table.
  constexpr uint32_t Optional = 4 + FileHeaderSize;
  uint8_t header[Optional + 112 + (ResourceDirectoryIndex + 1) * 8];
  if (!File.ReadAt(pe, header, sizeof header) || Dword(header) != 0x00004550) return false;  // "PE\0\0"
  SectionCount = Word(header + 4 + 2);
  uint16_t optionalSize = Word(header + 4 + 16);
  uint16_t magic = Word(header + Optional);
  // The data directories follow the fixed part of the optional header,
  // whose size differs between 32-bit and 64-bit programs.
  uint32_t directories = magic == Pe32Magic ? 96 : magic == Pe32PlusMagic ? 112 : 0;
  if (directories == 0 || SectionCount > MaxSections) return false;
  for (uint16_t i = 0; i < SectionCount; ++i) {
    uint8_t section[SectionHeaderSize];
    if (!File.ReadAt(pe + Optional + optionalSize + i * SectionHeaderSize, section, sizeof section)) return false;
    Sections[i] = {Dword(section + 12), Dword(section + 16), Dword(section + 20)};
  }
  Opened = true;
  // A program whose header lists no resource directory has no resources.
  uint32_t entry = directories + ResourceDirectoryIndex * 8;
  bool listed = entry + 8 <= optionalSize && Dword(header + Optional + directories - 4) > ResourceDirectoryIndex;
  uint32_t rva = Dword(header + Optional + entry);
  ResourceSize = listed && rva != 0 ? Dword(header + Optional + entry + 4) : 0;
  if (ResourceSize == 0) return true;
  DirectoryDamaged = ResourceSize < DirectoryHeaderSize || !ToFileOffset(rva, ResourceSize, ResourceStart);
  return true;
}

// The file position of size bytes at the address rva once loaded, when they
// all lie in the file data of one section, below 4 GB.
bool TResourceDirectory::ToFileOffset(uint32_t rva, uint32_t size, uint32_t& offset) {
  for (uint16_t i = 0; i < SectionCount; ++i) {
    const TSection& section = Sections[i];
    if (rva < section.Address || rva - section.Address > section.RawSize ||
        size > section.RawSize - (rva - section.Address)) {
      continue;
    }
    uint32_t start = Mapped ? section.Address : section.RawStart;
    offset = start + (rva - section.Address);
    return offset >= start && uint64_t{offset} + size <= uint64_t{0xFFFFFFFFu};
  }
  return false;
}

// Whether count entries after the header of the directory at `directory`
// lie inside the resource directory: a damaged count is refused before
// tens of thousands of entries are read one by one.
bool TResourceDirectory::EntriesFit(uint32_t directory, uint32_t count) {
  return directory <= ResourceSize &&
         uint64_t{DirectoryHeaderSize} + uint64_t{count} * DirectoryEntrySize <= ResourceSize - directory;
}

// Reads size bytes at an offset inside the resource directory.
bool TResourceDirectory::ReadDirectory(uint32_t at, void* buffer, uint32_t size) {
  return at <= ResourceSize && size <= ResourceSize - at && File.ReadAt(ResourceStart + at, buffer, size);
}

// The entry of the directory at `directory` whose identifier is `id` (or,
// with a name, whose name is `name`): 1 with the entry's target (with its
// subdirectory flag), 0 when there is none, Damaged when the directory lies
// outside the resource directory.
int32_t TResourceDirectory::FindEntry(uint32_t directory, const char* name, uint16_t id, uint32_t& target) {
  uint8_t header[DirectoryHeaderSize];
  if (!ReadDirectory(directory, header, sizeof header)) return Damaged;
  uint32_t count = static_cast<uint32_t>(Word(header + 12)) + Word(header + 14);
  if (!EntriesFit(directory, count)) return Damaged;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t entry[DirectoryEntrySize];
    if (!ReadDirectory(directory + DirectoryHeaderSize + i * DirectoryEntrySize, entry, sizeof entry)) return Damaged;
    uint32_t key = Dword(entry);
    bool named = (key & SubdirectoryFlag) != 0;
    if (name ? named && NameIs(key & ~SubdirectoryFlag, name) : !named && key == id) {
      target = Dword(entry + 4);
      return 1;
    }
  }
  return 0;
}

// Whether the counted UTF-16 name at `at` is `name` (upper-case ASCII),
// without regard to letter case. A name outside the directory is no match.
bool TResourceDirectory::NameIs(uint32_t at, const char* name) {
  uint8_t length[2];
  if (!ReadDirectory(at, length, 2)) return false;
  uint32_t count = Word(length);
  uint32_t i = 0;
  for (; i < count; ++i) {
    uint8_t unit[2];
    if (name[i] == '\0' || !ReadDirectory(at + 2 + i * 2, unit, 2)) return false;
    uint16_t c = Word(unit);
    if (c >= 'a' && c <= 'z') c = static_cast<uint16_t>(c - 'a' + 'A');
    if (c != static_cast<uint8_t>(name[i])) return false;
  }
  return name[i] == '\0';
}

int32_t TResourceDirectory::List(uint16_t type, const char* name, TResourceData* found, uint32_t capacity) {
  if (!Opened) return Damaged;
  if (ResourceSize == 0) return 0;
  if (DirectoryDamaged) return Damaged;
  // Three levels: type, name, language; the first two are subdirectories,
  // the entries of the last name the data.
  uint32_t types = 0, names = 0;
  int32_t found1 = FindEntry(0, nullptr, type, types);
  if (found1 != 1) return found1;
  if (!(types & SubdirectoryFlag)) return Damaged;
  int32_t found2 = FindEntry(types & ~SubdirectoryFlag, name, 0, names);
  if (found2 != 1) return found2;
  if (!(names & SubdirectoryFlag)) return Damaged;
  uint32_t languages = names & ~SubdirectoryFlag;
  uint8_t header[DirectoryHeaderSize];
  if (!ReadDirectory(languages, header, sizeof header)) return Damaged;
  // Languages are numbered, never named.
  if (Word(header + 12) != 0) return Damaged;
  uint32_t count = Word(header + 14);
  if (!EntriesFit(languages, count)) return Damaged;
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t entry[DirectoryEntrySize];
    if (!ReadDirectory(languages + DirectoryHeaderSize + i * DirectoryEntrySize, entry, sizeof entry)) return Damaged;
    uint32_t key = Dword(entry), target = Dword(entry + 4);
    uint8_t data[DataEntrySize];
    if (key > 0xFFFF || (target & SubdirectoryFlag) || !ReadDirectory(target, data, sizeof data)) return Damaged;
    TResourceData resource = {static_cast<uint16_t>(key), 0, Dword(data + 4)};
    if (!ToFileOffset(Dword(data), resource.Size, resource.Offset)) return Damaged;
    // A section's file data may claim more than the file holds (a file cut
    // short): the last byte must be there.
    uint8_t last;
    if (resource.Size > 0 && !File.ReadAt(resource.Offset + resource.Size - 1, &last, 1)) return Damaged;
    if (i < capacity) found[i] = resource;
  }
  return static_cast<int32_t>(count);
}

bool FindRawDataResource(TFileReader& file, const char* name, uint32_t& offset, uint32_t& size) {
  TResourceDirectory directory(file);
  TResourceData first;
  if (!directory.Open() || directory.List(RawDataType, name, &first, 1) < 1) return false;
  offset = first.Offset;
  size = first.Size;
  return true;
}
