// Registry reads on Win32.
#include "platform/Registry.h"

#include <windows.h>

namespace Platform {

namespace {
// The predefined keys are 32-bit values that a 64-bit HKEY holds sign-
// extended (0x80000002 becomes 0xFFFFFFFF80000002).
HKEY RootKeyHandle(uint32_t root) { return reinterpret_cast<HKEY>(static_cast<intptr_t>(static_cast<int32_t>(root))); }
}  // namespace

long OpenRegistryKey(uint32_t root, const std::string& subKey, uint32_t access, TRegistryView view, RegKey& key) {
  // Both flags are named in every build: the 64-bit build then reads what
  // the 32-bit one reads, and 32-bit Windows ignores them.
  const REGSAM viewFlag = view == TRegistryView::Bits64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExA(RootKeyHandle(root), subKey.c_str(), 0, access | viewFlag, &opened);
  if (result == ERROR_SUCCESS) key = opened;
  return result;
}

long QueryRegistryValue(RegKey key, const std::string& name, uint32_t& type, unsigned char* data, uint32_t& size) {
  DWORD valueType = REG_NONE;
  DWORD valueSize = size;
  const LONG result = RegQueryValueExA(static_cast<HKEY>(key), name.c_str(), nullptr, &valueType, data, &valueSize);
  type = valueType;
  size = valueSize;
  return result;
}

long CloseRegistryKey(RegKey key) { return RegCloseKey(static_cast<HKEY>(key)); }

}  // namespace Platform
