#pragma once
// Launcher files for the tests that read them: a file held in memory, and
// the resources of the built launcher to make program images from
// (ProgramImage).
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ProgramImage.h"
#include "launcher/PayloadLocator.h"

// Reads the bytes of a string the test keeps.
class TStringFile : public TFileReader {
 public:
  explicit TStringFile(const std::string& bytes) : Bytes(bytes) {}
  virtual ~TStringFile() = default;
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    if (static_cast<uint64_t>(offset) + count > Bytes.size()) return false;
    std::memcpy(buffer, Bytes.data() + offset, count);
    return true;
  }

 private:
  const std::string& Bytes;
};

// The setup program that the built launcher carries.
inline const std::string SetupProgram = "MZ the setup program";
// A value as the packer stores it: the text and its NUL.
inline std::string Stored(const std::string& text) { return text + std::string(1, '\0'); }

// The built launcher's resources (marker, manifest, payload), with more.
inline std::vector<TImageResource> Launcher(std::vector<TImageResource> more = {}, bool payload = true) {
  std::vector<TImageResource> resources = {{10, "QUELLONLAUNCHER", 0, "QuellonInstaller launcher"},
                                           {24, "1", 1033, "<assembly/>"}};
  if (payload) resources.push_back({10, "APPDATA", 0, SetupProgram});
  resources.insert(resources.end(), more.begin(), more.end());
  return resources;
}
