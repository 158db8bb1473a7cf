// Registry reads on Win32.
#include "platform/Registry.h"

#include <windows.h>

#include "platform/win32/WideText.h"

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
  const LONG result = RegOpenKeyExW(RootKeyHandle(root), Utf8ToWide(subKey).data(), 0, access | viewFlag, &opened);
  if (result == ERROR_SUCCESS) key = opened;
  return result;
}

long QueryRegistryValue(RegKey key, const std::string& name, uint32_t& type, unsigned char* data, uint32_t& size) {
  // Read whole with the wide call; a text is handed over in UTF-8, its size
  // that of the UTF-8 bytes (with the NUL the value ends with, if any), so
  // the caller's two steps, size then data, work as with any other value.
  const std::vector<wchar_t> wideName = Utf8ToWide(name);
  DWORD valueType = REG_NONE;
  DWORD valueSize = 0;
  LONG result = RegQueryValueExW(static_cast<HKEY>(key), wideName.data(), nullptr, &valueType, nullptr, &valueSize);
  std::vector<BYTE> raw(valueSize + sizeof(wchar_t));
  // A value that grew between the two calls is read at its new size.
  while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
    raw.resize(valueSize + sizeof(wchar_t));
    valueSize = static_cast<DWORD>(raw.size());
    result = RegQueryValueExW(static_cast<HKEY>(key), wideName.data(), nullptr, &valueType, raw.data(), &valueSize);
    if (result != ERROR_MORE_DATA) break;
  }
  type = valueType;
  if (result != ERROR_SUCCESS) return result;
  std::string text;
  const BYTE* bytes = raw.data();
  size_t length = valueSize;
  if (valueType == REG_SZ || valueType == REG_EXPAND_SZ || valueType == REG_MULTI_SZ) {
    text = WideToUtf8(reinterpret_cast<const wchar_t*>(raw.data()), valueSize / sizeof(wchar_t));
    bytes = reinterpret_cast<const BYTE*>(text.data());
    length = text.size();
  }
  const uint32_t room = size;
  size = static_cast<uint32_t>(length);
  if (!data) return ERROR_SUCCESS;
  if (room < length) return ERROR_MORE_DATA;
  if (length > 0) memcpy(data, bytes, length);
  return ERROR_SUCCESS;
}

long CloseRegistryKey(RegKey key) { return RegCloseKey(static_cast<HKEY>(key)); }

}  // namespace Platform
