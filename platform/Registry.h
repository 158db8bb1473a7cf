#pragma once
// Reading the Windows registry: thin wrappers of the Win32 calls, and
// TRegistry, the small read-only accessor the detection action uses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace Platform {

// The predefined root keys, as their 32-bit values (a 64-bit build widens
// them with sign extension, as the system's own definitions do).
constexpr uint32_t HKeyClassesRoot = 0x80000000u;
constexpr uint32_t HKeyCurrentUser = 0x80000001u;
constexpr uint32_t HKeyLocalMachine = 0x80000002u;
constexpr uint32_t HKeyUsers = 0x80000003u;
constexpr uint32_t HKeyCurrentConfig = 0x80000005u;

// Access rights.
constexpr uint32_t KeyQueryValue = 0x0001u;
constexpr uint32_t KeyEnumerateSubKeys = 0x0008u;
constexpr uint32_t ReadControl = 0x20000u;
constexpr uint32_t KeyRead = 0x20019u;

// Value types.
constexpr uint32_t RegNone = 0, RegSz = 1, RegExpandSz = 2, RegBinary = 3, RegDword = 4, RegMultiSz = 7;

// Win32 error codes the wrappers pass on.
constexpr long ErrorSuccess = 0, ErrorFileNotFound = 2, ErrorAccessDenied = 5, ErrorMoreData = 234;

using RegKey = void*;

// Which of the two registry views of 64-bit Windows a key is opened in. A
// 32-bit program sees HKEY_LOCAL_MACHINE\SOFTWARE through the 32-bit one
// (WOW6432Node), where 32-bit setups write; 64-bit setups write in the
// 64-bit one. HKEY_CURRENT_USER\Software is the same in both, and 32-bit
// Windows has only one view, which both name.
enum class TRegistryView : uint8_t { Bits32, Bits64 };

// RegOpenKeyExW(root, subKey, 0, access | the view's flag, &key), the key's
// name in UTF-8. Returns a
// Win32 error code; key is set only on ErrorSuccess and must then be closed.
long OpenRegistryKey(uint32_t root, const std::string& subKey, uint32_t access, TRegistryView view, RegKey& key);
// RegQueryValueExW(key, name, null, &type, data, &size), the name in UTF-8
// and string data handed over in UTF-8, its size in UTF-8 bytes. With data
// null it only reports the type and the size of the data.
long QueryRegistryValue(RegKey key, const std::string& name, uint32_t& type, unsigned char* data, uint32_t& size);
long CloseRegistryKey(RegKey key);

}  // namespace Platform

// A read-only view of one registry key at a time, as the detection needs
// it: choose the root key, open a key below it, read string values, close.
class TRegistry {
 public:
  TRegistry() = default;
  ~TRegistry() { CloseKey(); }
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  uint32_t RootKey = Platform::HKeyCurrentUser;
  // The view the key is opened in: the 32-bit one unless told otherwise,
  // whatever the build, as the shipped 32-bit program reads.
  Platform::TRegistryView View = Platform::TRegistryView::Bits32;

  // Opens key (one leading backslash removed; the path is always taken from
  // RootKey) asking for KEY_READ, then READ_CONTROL | KEY_ENUMERATE_SUB_KEYS
  // | KEY_QUERY_VALUE, then KEY_QUERY_VALUE alone, and keeps the first
  // grant. False when the key is missing or all three are refused.
  bool OpenKeyReadOnly(const std::string& key);
  // The string value name of the open key: the empty string when it is
  // missing or empty; ERegistryException when it cannot be read or is not
  // a REG_SZ or REG_EXPAND_SZ value. The text ends at its first NUL;
  // environment references stay as they are.
  std::string ReadString(const std::string& name) const;
  void CloseKey();

  // The access masks OpenKeyReadOnly tries, in order.
  static const std::vector<uint32_t>& ReadOnlyAccessMasks();

 private:
  Platform::RegKey FKey = nullptr;
};
