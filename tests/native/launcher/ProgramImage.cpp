#include "ProgramImage.h"

#include <utility>

namespace ImageBytes {
void Put16(std::string& bytes, size_t at, uint32_t value) {
  if (bytes.size() < at + 2) bytes.resize(at + 2);
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}
// Unlike the Put functions this does not grow the bytes: four of them must exist from at onwards.
uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}
}  // namespace ImageBytes

using namespace ImageBytes;

namespace {

constexpr uint32_t SubdirectoryFlag = 0x80000000u;
// The section lies at RawAt in the file but at SectionRva in memory; data entries use the second,
// the tests' map the first.
constexpr uint32_t PeAt = 0x40, RawAt = 0x400, SectionRva = 0x1000;

struct TName {
  std::string Name;
  std::vector<const TImageResource*> Languages;
};
struct TType {
  uint16_t Id;
  std::vector<TName> Names;
};

uint32_t Align4(uint32_t value) { return (value + 3) & ~3u; }

}  // namespace

TProgramImage ProgramImage(const std::vector<TImageResource>& resources, bool pe32Plus) {
  TProgramImage image;
  // Group by type and name, keeping the order of first appearance.
  std::vector<TType> types;
  for (const TImageResource& resource : resources) {
    TType* type = nullptr;
    for (TType& t : types) type = t.Id == resource.Type ? &t : type;
    if (!type) {
      types.push_back(TType{resource.Type, {}});
      // The pointer is taken after push_back, which may move the elements, and is not kept for the
      // next resource.
      type = &types.back();
    }
    TName* name = nullptr;
    for (TName& n : type->Names) name = n.Name == resource.Name ? &n : name;
    if (!name) {
      type->Names.push_back(TName{resource.Name, {}});
      name = &type->Names.back();
    }
    name->Languages.push_back(&resource);
  }

  // The resource section: every directory, then the data entries, the
  // names and the data, as the resource compiler orders them.
  std::string rsrc;
  std::map<std::string, uint32_t> at;
  // For one type, one name APPDATA and one language: root at 0, type directory at 24, language
  // directory at 48, data entry at 72, name at 88, and bytes at 104 (88 + 2 + 14).
  uint32_t next = 16 + 8 * static_cast<uint32_t>(types.size());
  for (const TType& type : types) {
    std::string key = std::to_string(type.Id);
    at["type:" + key] = next;
    next += 16 + 8 * static_cast<uint32_t>(type.Names.size());
    for (const TName& name : type.Names) {
      at["names:" + key + "/" + name.Name] = next;
      next += 16 + 8 * static_cast<uint32_t>(name.Languages.size());
    }
  }
  for (const TType& type : types) {
    for (const TName& name : type.Names) {
      for (const TImageResource* resource : name.Languages) {
        at["data:" + std::to_string(type.Id) + "/" + name.Name + "/" + std::to_string(resource->Language)] = next;
        next += 16;
      }
    }
  }
  for (const TType& type : types) {
    for (const TName& name : type.Names) {
      // A name used under several types is stored once and shared.
      if (at.count("name:" + name.Name)) continue;
      at["name:" + name.Name] = next;
      next = Align4(next + 2 + 2 * static_cast<uint32_t>(name.Name.size()));
    }
  }
  for (const TType& type : types) {
    for (const TName& name : type.Names) {
      for (const TImageResource* resource : name.Languages) {
        at["bytes:" + std::to_string(type.Id) + "/" + name.Name + "/" + std::to_string(resource->Language)] = next;
        next = Align4(next + static_cast<uint32_t>(resource->Data.size()));
      }
    }
  }
  rsrc.assign(next, '\0');
  // Offset 14 counts entries known by number, offset 12 those known by name; types and languages
  // use the first, names the second.
  Put16(rsrc, 14, static_cast<uint32_t>(types.size()));
  for (size_t t = 0; t < types.size(); ++t) {
    const TType& type = types[t];
    std::string key = std::to_string(type.Id);
    Put32(rsrc, 16 + 8 * t, type.Id);
    Put32(rsrc, 20 + 8 * t, SubdirectoryFlag | at["type:" + key]);
    uint32_t typeDir = at["type:" + key];
    Put16(rsrc, typeDir + 12, static_cast<uint32_t>(type.Names.size()));
    for (size_t n = 0; n < type.Names.size(); ++n) {
      const TName& name = type.Names[n];
      uint32_t namesDir = at["names:" + key + "/" + name.Name];
      Put32(rsrc, typeDir + 16 + 8 * n, SubdirectoryFlag | at["name:" + name.Name]);
      Put32(rsrc, typeDir + 20 + 8 * n, SubdirectoryFlag | namesDir);
      Put16(rsrc, namesDir + 14, static_cast<uint32_t>(name.Languages.size()));
      for (size_t l = 0; l < name.Languages.size(); ++l) {
        const TImageResource& resource = *name.Languages[l];
        std::string full = key + "/" + name.Name + "/" + std::to_string(resource.Language);
        at["entry:" + full] = namesDir + 16 + 8 * static_cast<uint32_t>(l);
        Put32(rsrc, namesDir + 16 + 8 * l, resource.Language);
        // Without the flag the offset leads to a data entry, which ends the walk.
        Put32(rsrc, namesDir + 20 + 8 * l, at["data:" + full]);
        // A data entry holds an address in memory, not an offset in the section as the directories
        // do.
        Put32(rsrc, at["data:" + full], SectionRva + at["bytes:" + full]);
        Put32(rsrc, at["data:" + full] + 4, static_cast<uint32_t>(resource.Data.size()));
        rsrc.replace(at["bytes:" + full], resource.Data.size(), resource.Data);
      }
      uint32_t nameAt = at["name:" + name.Name];
      Put16(rsrc, nameAt, static_cast<uint32_t>(name.Name.size()));
      for (size_t i = 0; i < name.Name.size(); ++i) {
        Put16(rsrc, nameAt + 2 + 2 * i, static_cast<unsigned char>(name.Name[i]));
      }
    }
  }

  // The headers: DOS stub header, PE signature, file header, optional
  // header with 16 data directories, one section.
  const uint32_t optionalAt = PeAt + 24, optionalSize = pe32Plus ? 240 : 224;
  const uint32_t directories = pe32Plus ? 112 : 96, sectionAt = optionalAt + optionalSize;
  std::string& bytes = image.Bytes;
  bytes.assign(RawAt, '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  Put32(bytes, 0x3C, PeAt);
  // The length is given because the literal would otherwise end at its first zero byte.
  bytes.replace(PeAt, 4, std::string("PE\0\0", 4));
  Put16(bytes, PeAt + 4, pe32Plus ? 0x8664 : 0x14C);
  Put16(bytes, PeAt + 6, 1);
  Put16(bytes, PeAt + 20, optionalSize);
  Put16(bytes, optionalAt, pe32Plus ? 0x20B : 0x10B);
  Put32(bytes, optionalAt + directories - 4, 16);
  // Without resources the directory entry stays zero, though the section still holds an empty
  // 16-byte root.
  if (!types.empty()) {
    Put32(bytes, optionalAt + directories + 16, SectionRva);
    Put32(bytes, optionalAt + directories + 20, static_cast<uint32_t>(rsrc.size()));
  }
  bytes.replace(sectionAt, 5, ".rsrc");
  Put32(bytes, sectionAt + 8, static_cast<uint32_t>(rsrc.size()));
  Put32(bytes, sectionAt + 12, SectionRva);
  Put32(bytes, sectionAt + 16, static_cast<uint32_t>(rsrc.size()));
  Put32(bytes, sectionAt + 20, RawAt);
  // The headers fill exactly RawAt bytes, so the section lands where its header says.
  bytes += rsrc;

  image.At = {{"pe", PeAt}, {"optional", optionalAt}, {"section", sectionAt}, {"rsrc", RawAt}};
  // Section offsets become file offsets: a type directory at 24 is listed as 0x418.
  for (const auto& part : at) image.At[part.first] = RawAt + part.second;
  return image;
}

std::string MappedImage(const std::string& file) {
  using ImageBytes::Get32;
  if (file.size() < 0x40) return file;
  const uint32_t pe = Get32(file, 0x3C);
  if (uint64_t{pe} + 24 > file.size()) return file;
  const uint32_t sections = Get32(file, pe + 4) >> 16, optionalSize = Get32(file, pe + 20) & 0xFFFF;
  const uint64_t table = uint64_t{pe} + 24 + optionalSize;
  if (table + 40ull * sections > file.size()) return file;
  std::string image = file.substr(0, static_cast<size_t>(table + 40ull * sections));
  for (uint32_t i = 0; i < sections; ++i) {
    const size_t header = static_cast<size_t>(table + 40ull * i);
    const uint32_t address = Get32(file, header + 12), size = Get32(file, header + 16), at = Get32(file, header + 20);
    if (at >= file.size() || address > (1u << 30)) continue;
    const std::string data = file.substr(at, size);
    if (image.size() < address + data.size()) image.resize(address + data.size(), '\0');
    image.replace(address, data.size(), data);
  }
  return image;
}
