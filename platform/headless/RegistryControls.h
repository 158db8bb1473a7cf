#pragma once
// Test controls of the headless registry: which keys and values exist, what
// access each key grants, and a record of every open.
#include <cstdint>
#include <string>
#include <vector>

namespace Headless {

// Every access right a key grants unless a test says otherwise.
constexpr uint32_t KeyAllAccess = 0xF003Fu;

// Creates the key below root (paths compare without regard to case; the
// root itself, the empty path, always exists) with the rights it grants.
void AddRegistryKey(uint32_t root, const std::string& path, uint32_t grantedAccess = KeyAllAccess);
// Stores a value of any type with exactly these bytes, creating the key.
void SetRegistryValue(uint32_t root, const std::string& path, const std::string& name, uint32_t type,
                      const std::string& data);
// A REG_SZ value with its terminating NUL, as the system stores one.
void SetRegistryString(uint32_t root, const std::string& path, const std::string& name, const std::string& text);
// Reading the value's data fails although asking for its size succeeds.
void FailRegistryReadOf(uint32_t root, const std::string& path, const std::string& name);

struct RegistryOpen {
  uint32_t Root;
  std::string Path;
  uint32_t Access;
  long Result;
};
// Every open asked for, in order.
const std::vector<RegistryOpen>& RegistryOpens();
// Keys opened and not yet closed.
int OpenRegistryKeyCount();

}  // namespace Headless
