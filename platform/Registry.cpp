// The read-only registry accessor, on top of the platform's registry calls.
#include "platform/Registry.h"

#include <algorithm>

const std::vector<uint32_t>& TRegistry::ReadOnlyAccessMasks() {
  // Some keys grant a user only part of KEY_READ; asking for less in turn
  // still reaches their values.
  static const std::vector<uint32_t> masks = {
      Platform::KeyRead,
      Platform::ReadControl | Platform::KeyEnumerateSubKeys | Platform::KeyQueryValue,
      Platform::KeyQueryValue,
  };
  return masks;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key) {
  CloseKey();
  const std::string path = !key.empty() && key[0] == '\\' ? key.substr(1) : key;
  for (uint32_t access : ReadOnlyAccessMasks()) {
    Platform::RegKey opened = nullptr;
    if (Platform::OpenRegistryKey(RootKey, path, access, View, opened) == Platform::ErrorSuccess) {
      FKey = opened;
      return true;
    }
  }
  return false;
}

std::string TRegistry::ReadString(const std::string& name) const {
  uint32_t type = Platform::RegNone;
  uint32_t size = 0;
  if (Platform::QueryRegistryValue(FKey, name, type, nullptr, size) != Platform::ErrorSuccess || size == 0) return "";
  std::vector<unsigned char> data(size);
  if (Platform::QueryRegistryValue(FKey, name, type, data.data(), size) != Platform::ErrorSuccess)
    throw ERegistryException("Failed to get data for '" + name + "'");
  if (type != Platform::RegSz && type != Platform::RegExpandSz)
    throw ERegistryException("Invalid data type for '" + name + "'");
  // The data need not end with a NUL, and may hold one in the middle: the
  // text is what comes before the first one, within the bytes read.
  std::string text(data.begin(), data.begin() + std::min<size_t>(size, data.size()));
  const std::string::size_type nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  return text;
}

void TRegistry::CloseKey() {
  if (FKey) Platform::CloseRegistryKey(FKey);
  FKey = nullptr;
}
