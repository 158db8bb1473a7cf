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
constexpr uint32_t SubdirectoryFlag = 0x80000000u;
constexpr uint16_t RawDataType = 10;
// More sections than any linker writes: a damaged count ends the search.
constexpr uint16_t MaxSections = 96;

uint16_t Word(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
uint32_t Dword(const uint8_t* bytes) { return Word(bytes) | static_cast<uint32_t>(Word(bytes + 2)) << 16; }

class TImage {
 public:
  explicit TImage(TFileReader& file) : File(file) {}

  bool ReadHeaders() {
    uint8_t dos[DosNewHeaderOffset + 4];
    if (!File.ReadAt(0, dos, sizeof dos) || dos[0] != 'M' || dos[1] != 'Z') return false;
    uint32_t pe = Dword(dos + DosNewHeaderOffset);
    uint8_t header[4 + FileHeaderSize + 2];
    if (!File.ReadAt(pe, header, sizeof header) || Dword(header) != 0x00004550) return false;  // "PE\0\0"
    SectionCount = Word(header + 4 + 2);
    uint16_t optionalSize = Word(header + 4 + 16);
    uint32_t optional = pe + 4 + FileHeaderSize;
    uint16_t magic = Word(header + 4 + FileHeaderSize);
    // The data directories follow the fixed part of the optional header,
    // whose size differs between 32-bit and 64-bit programs.
    uint32_t directories = magic == Pe32Magic ? 96 : magic == Pe32PlusMagic ? 112 : 0;
    if (directories == 0 || SectionCount > MaxSections) return false;
    uint32_t entry = directories + ResourceDirectoryIndex * 8;
    uint8_t countAndEntry[8];
    if (entry + 8 > optionalSize || !File.ReadAt(directories - 4 + optional, countAndEntry, 4) ||
        Dword(countAndEntry) <= ResourceDirectoryIndex || !File.ReadAt(optional + entry, countAndEntry, 8)) {
      return false;
    }
    ResourceRva = Dword(countAndEntry);
    ResourceSize = Dword(countAndEntry + 4);
    Sections = optional + optionalSize;
    return ResourceSize >= DirectoryHeaderSize && ToFileOffset(ResourceRva, ResourceSize, ResourceStart);
  }

  // The file position of size bytes at the address rva once loaded, when
  // they all lie in the file data of one section.
  bool ToFileOffset(uint32_t rva, uint32_t size, uint32_t& offset) {
    for (uint16_t i = 0; i < SectionCount; ++i) {
      uint8_t section[SectionHeaderSize];
      if (!File.ReadAt(Sections + i * SectionHeaderSize, section, sizeof section)) return false;
      uint32_t address = Dword(section + 12), rawSize = Dword(section + 16), rawStart = Dword(section + 20);
      if (rva < address || rva - address > rawSize || size > rawSize - (rva - address)) continue;
      offset = rawStart + (rva - address);
      return offset >= rawStart;  // no wrap past 4 GB
    }
    return false;
  }

  // Reads size bytes at an offset inside the resource directory.
  bool ReadDirectory(uint32_t at, void* buffer, uint32_t size) {
    return at <= ResourceSize && size <= ResourceSize - at && File.ReadAt(ResourceStart + at, buffer, size);
  }

  // The entry of the directory at `directory` whose identifier is `id` (or,
  // with name set, whose name is `name`; with neither, the first entry).
  // Yields the entry's target, with the subdirectory flag.
  bool FindEntry(uint32_t directory, const char* name, uint16_t id, bool anyEntry, uint32_t& target) {
    uint8_t header[DirectoryHeaderSize];
    if (!ReadDirectory(directory, header, sizeof header)) return false;
    uint32_t count = static_cast<uint32_t>(Word(header + 12)) + Word(header + 14);
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t entry[DirectoryEntrySize];
      if (!ReadDirectory(directory + DirectoryHeaderSize + i * DirectoryEntrySize, entry, sizeof entry)) return false;
      uint32_t key = Dword(entry);
      bool named = (key & SubdirectoryFlag) != 0;
      bool match = anyEntry || (name ? named && NameIs(key & ~SubdirectoryFlag, name) : !named && key == id);
      if (match) {
        target = Dword(entry + 4);
        return true;
      }
    }
    return false;
  }

  // Whether the counted UTF-16 name at `at` is `name` (upper-case ASCII),
  // without regard to letter case.
  bool NameIs(uint32_t at, const char* name) {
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

  TFileReader& File;
  uint16_t SectionCount = 0;
  uint32_t Sections = 0;
  uint32_t ResourceRva = 0, ResourceSize = 0, ResourceStart = 0;
};

}  // namespace

bool FindRawDataResource(TFileReader& file, const char* name, uint32_t& offset, uint32_t& size) {
  TImage image(file);
  if (!image.ReadHeaders()) return false;
  // Three levels: type, name, language; the first two are subdirectories,
  // the last names the data.
  uint32_t types = 0, names = 0, data = 0;
  if (!image.FindEntry(0, nullptr, RawDataType, false, types) || !(types & SubdirectoryFlag) ||
      !image.FindEntry(types & ~SubdirectoryFlag, name, 0, false, names) || !(names & SubdirectoryFlag) ||
      !image.FindEntry(names & ~SubdirectoryFlag, nullptr, 0, true, data) || (data & SubdirectoryFlag)) {
    return false;
  }
  uint8_t entry[8];
  if (!image.ReadDirectory(data, entry, sizeof entry)) return false;
  size = Dword(entry + 4);
  return image.ToFileOffset(Dword(entry), size, offset);
}
