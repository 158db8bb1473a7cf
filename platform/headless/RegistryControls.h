#pragma once
// Test controls of the headless registry: which keys and values exist, what
// access each key grants, and a record of every open.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace Headless {

// Every access right a key grants unless a test says otherwise.
constexpr uint32_t KeyAllAccess = 0xF003Fu;

// Keys are written in a view, the 32-bit one unless a test says otherwise
// (where 32-bit setups write). As on 64-bit Windows only
// HKEY_LOCAL_MACHINE\Software differs between the views: its 32-bit view
// is the key Software\Wow6432Node; every other key is in both.
constexpr Platform::TRegistryView SetupView = Platform::TRegistryView::Bits32;

// Creates the key below root (paths compare without regard to case; the
// root itself, the empty path, always exists) with the rights it grants.
void AddRegistryKey(uint32_t root, const std::string& path, uint32_t grantedAccess = KeyAllAccess,
                    Platform::TRegistryView view = SetupView);
// Stores a value of any type with exactly these bytes, creating the key.
void SetRegistryValue(uint32_t root, const std::string& path, const std::string& name, uint32_t type,
                      const std::string& data, Platform::TRegistryView view = SetupView);
// A REG_SZ value with its terminating NUL, as the system stores one.
void SetRegistryString(uint32_t root, const std::string& path, const std::string& name, const std::string& text,
                       Platform::TRegistryView view = SetupView);
// Reading the value's data fails although asking for its size succeeds.
void FailRegistryReadOf(uint32_t root, const std::string& path, const std::string& name);

struct RegistryOpen {
  uint32_t Root;
  std::string Path;
  uint32_t Access;
  long Result;
  Platform::TRegistryView View;
};
// Every open asked for, in order.
const std::vector<RegistryOpen>& RegistryOpens();
// Keys opened and not yet closed.
int OpenRegistryKeyCount();

}  // namespace Headless
