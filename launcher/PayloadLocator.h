#pragma once
// Reads the resource directory of a Windows program (32-bit or 64-bit), in
// its file or as the system loaded it, through a reader that reports a
// failed read, every position checked against the directory and the
// sections before it is used. The launcher finds its payload, its digest
// and its packed settings in its own running image this way (never in the
// file at its path, which may have been replaced since the start), and
// copies the payload through the same kind of reads: a read error of a
// damaged disc comes back as a failed read, which the launcher reports,
// instead of an in-page error that ends the process without a word. The
// packer reads the launcher file it is given, and checks the file it
// wrote, with the same code, so what the packer accepts is exactly what the
// launcher will find.
#include <cstdint>

// Reads exactly count bytes at offset of the file; false otherwise (a read
// error, or the file ends first).
class TFileReader {
 public:
  virtual bool ReadAt(uint32_t offset, void* buffer, uint32_t count) = 0;

 protected:
  ~TFileReader() = default;
};

// One language of a resource: where its bytes lie in the file.
struct TResourceData {
  uint16_t Language;
  uint32_t Offset;
  uint32_t Size;
};

class TResourceDirectory {
 public:
  // What List returns for a damaged directory.
  static constexpr int32_t Damaged = -1;

  // With mapped, the reader reads a program as the system loaded it (each
  // section at its address), not its file: positions are then addresses
  // in the image.
  explicit TResourceDirectory(TFileReader& file, bool mapped = false) : File(file), Mapped(mapped) {}

  // Reads the program's headers. False when the file is no Windows program
  // (no MZ and PE headers, an unknown optional header, an impossible
  // section count, a section table the file does not hold). A program
  // without resources is one.
  bool Open();

  // The resources of the type and name (upper-case ASCII; stored names are
  // compared without regard to letter case), one per language, in directory
  // order. Returns how many there are (0 when there is none) and stores the
  // first `capacity` of them in `found`. Returns Damaged when the path to
  // them is: an entry or a name outside the directory, a level that is or is
  // not a subdirectory where it should be, or data that does not lie whole
  // in the file data of one section and in the file.
  int32_t List(uint16_t type, const char* name, TResourceData* found, uint32_t capacity);

 private:
  bool ToFileOffset(uint32_t rva, uint32_t size, uint32_t& offset);
  bool ReadDirectory(uint32_t at, void* buffer, uint32_t size);
  bool EntriesFit(uint32_t directory, uint32_t count);
  int32_t FindEntry(uint32_t directory, const char* name, uint16_t id, uint32_t& target);
  bool NameIs(uint32_t at, const char* name);

  // More sections than any linker writes: a damaged count ends the search.
  static constexpr uint16_t MaxSections = 96;
  // What the search needs of a section header, read once.
  struct TSection {
    uint32_t Address, RawSize, RawStart;
  };

  TFileReader& File;
  bool Mapped;
  bool Opened = false;
  uint16_t SectionCount = 0;
  TSection Sections[MaxSections];
  // Size 0: the program has no resources.
  uint32_t ResourceSize = 0, ResourceStart = 0;
  // The directory's place does not lie in the file data of a section.
  bool DirectoryDamaged = false;
};

// The file position and size of the raw-data resource (type 10) of the
// given name, the first of its languages. False when the file is no Windows
// program, has no such resource, or its directory is damaged.
bool FindRawDataResource(TFileReader& file, const char* name, uint32_t& offset, uint32_t& size);
