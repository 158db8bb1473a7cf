#pragma once
// Builds small Windows program files (32-bit or 64-bit) with any resources,
// laid out as the resource compiler lays them out, and says where each part
// lies, so a test can damage exactly one of them. The launcher's and the
// packer's readings of program files are tested on these, and the fuzzer's
// seeds are made from them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TImageResource {
  uint16_t Type;
  std::string Name;  // stored as given (resource compilers store capitals)
  uint16_t Language;
  std::string Data;
};

struct TProgramImage {
  std::string Bytes;
  // File offsets of the parts, by key:
  //   "pe" the PE signature, "optional" the optional header, "section" the
  //   one section header, "rsrc" the resource section's data,
  //   "type:10" a type's name directory, "names:10/APPDATA" a name's language
  //   directory, "entry:10/APPDATA/1033" a language's entry in it,
  //   "data:10/APPDATA/1033" its data entry, "name:APPDATA" the counted
  //   name, "bytes:10/APPDATA/1033" the resource's bytes.
  std::map<std::string, uint32_t> At;
  // The same inside the resource section (offsets the directory uses).
  uint32_t InDirectory(const std::string& key) const { return At.at(key) - At.at("rsrc"); }
  // The same once the system loaded the program (MappedImage): the resource
  // section lies at this address.
  static constexpr uint32_t SectionAddress = 0x1000;
  uint32_t Loaded(const std::string& key) const { return SectionAddress + InDirectory(key); }
};

// Resources are grouped by type, then name, in the order given; without
// any, the program has no resource directory at all.
TProgramImage ProgramImage(const std::vector<TImageResource>& resources, bool pe32Plus = false);

// A program file as the system loads it: the headers at the start, each
// section's file data at its address. The image ends with the last byte
// of section data the file holds (a file cut short maps short); a file
// whose headers cannot be read maps as it is.
std::string MappedImage(const std::string& file);

namespace ImageBytes {
// Little-endian words; Put grows the bytes as needed.
void Put16(std::string& bytes, size_t at, uint32_t value);
void Put32(std::string& bytes, size_t at, uint32_t value);
uint32_t Get32(const std::string& bytes, size_t at);
}  // namespace ImageBytes
