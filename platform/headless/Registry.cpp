// The headless registry: keys and values in memory, with the access rights
// each key grants, answering like the Win32 calls do.
#include "platform/Registry.h"

#include <map>

#include "platform/Files.h"
#include "platform/UnicodeText.h"
#include "platform/headless/MachineReset.h"
#include "platform/headless/RegistryControls.h"

namespace {

struct FakeValue {
  uint32_t Type = 0;
  std::string Data;
  bool ReadFails = false;
};

struct FakeKey {
  uint32_t Granted = Headless::KeyAllAccess;
  std::map<std::string, FakeValue> Values;  // by folded name
};

struct FakeRegistry {
  std::map<std::pair<uint32_t, std::string>, FakeKey> Keys;  // by root and folded path
  std::map<uintptr_t, std::pair<uint32_t, std::string>> Open;
  uintptr_t NextHandle = 0x100;
  std::vector<Headless::RegistryOpen> Opens;
};
FakeRegistry& Registry() {
  static FakeRegistry registry;
  return registry;
}

// Key and value names compare as the system compares them: without regard
// to case, accented letters included.
// UTF-8, as every name of the program, in lower case by the system's case
// mapping of its characters.
std::string Folded(const std::string& text) { return Platform::FoldedText(text); }

// A key path as stored: folded, and without the trailing backslash the
// system ignores.
std::string KeyPath(const std::string& path) {
  std::string folded = Folded(path);
  if (!folded.empty() && folded.back() == '\\') folded.pop_back();
  return folded;
}

// The key, or null when it does not exist. The keys above a key that was
// added exist too, with no values of their own.
const FakeKey* FindKey(uint32_t root, const std::string& path) {
  static const FakeKey parent;
  const std::string wanted = KeyPath(path);
  auto it = Registry().Keys.find({root, wanted});
  if (it != Registry().Keys.end()) return &it->second;
  for (const auto& key : Registry().Keys)
    if (key.first.first == root && key.first.second.size() > wanted.size() &&
        key.first.second.compare(0, wanted.size() + 1, wanted + "\\") == 0)
      return &parent;
  return nullptr;
}

// The path a key is stored at in the view: as on 64-bit Windows, the 32-bit
// view of HKEY_LOCAL_MACHINE\Software is its subkey Wow6432Node; the other
// keys are the same in both views.
std::string ViewPath(uint32_t root, const std::string& path, Platform::TRegistryView view) {
  static const std::string software = "software", node = "wow6432node";
  const std::string folded = KeyPath(path);
  if (root != Platform::HKeyLocalMachine || view != Platform::TRegistryView::Bits32) return folded;
  if (folded.compare(0, software.size(), software) != 0) return folded;
  const std::string rest = folded.substr(software.size());
  if (!rest.empty() && rest[0] != '\\') return folded;  // "SoftwareX" is another key
  if (rest == "\\" + node || rest.compare(0, node.size() + 2, "\\" + node + "\\") == 0) return folded;
  return software + "\\" + node + rest;
}

FakeKey& KeyFor(uint32_t root, const std::string& path, Platform::TRegistryView view) {
  return Registry().Keys[{root, ViewPath(root, path, view)}];
}

bool IsRootKey(uint32_t root) {
  return root == Platform::HKeyClassesRoot || root == Platform::HKeyCurrentUser || root == Platform::HKeyLocalMachine ||
         root == Platform::HKeyUsers || root == Platform::HKeyCurrentConfig;
}

constexpr long ErrorInvalidHandle = 6;
constexpr long ErrorBadPathname = 161;

}  // namespace

namespace Platform {

long OpenRegistryKey(uint32_t root, const std::string& subKey, uint32_t access, TRegistryView view, RegKey& key) {
  long result = ErrorSuccess;
  const std::string stored = ViewPath(root, subKey, view);
  const FakeKey* found = FindKey(root, stored);
  if (!IsRootKey(root)) {
    result = ErrorInvalidHandle;
  } else if (!subKey.empty() && subKey[0] == '\\') {
    result = ErrorBadPathname;  // a key path is relative to its root
  } else if (subKey.empty()) {
    result = ErrorSuccess;  // the root key itself grants everything
  } else if (!found) {
    result = ErrorFileNotFound;
  } else if ((access & ~found->Granted) != 0) {
    result = ErrorAccessDenied;
  }
  Registry().Opens.push_back(Headless::RegistryOpen{root, subKey, access, result, view});
  if (result != ErrorSuccess) return result;
  const uintptr_t handle = Registry().NextHandle++;
  Registry().Open[handle] = {root, stored};
  key = reinterpret_cast<RegKey>(handle);
  return ErrorSuccess;
}

long QueryRegistryValue(RegKey key, const std::string& name, uint32_t& type, unsigned char* data, uint32_t& size) {
  auto open = Registry().Open.find(reinterpret_cast<uintptr_t>(key));
  if (open == Registry().Open.end()) return ErrorInvalidHandle;
  const FakeKey* fakeKey = FindKey(open->second.first, open->second.second);
  if (!fakeKey) return ErrorFileNotFound;
  auto value = fakeKey->Values.find(Folded(name));
  if (value == fakeKey->Values.end()) return ErrorFileNotFound;
  const FakeValue& v = value->second;
  type = v.Type;
  const uint32_t needed = static_cast<uint32_t>(v.Data.size());
  if (!data) {
    size = needed;
    return ErrorSuccess;
  }
  if (v.ReadFails) return ErrorAccessDenied;
  if (size < needed) {
    size = needed;
    return ErrorMoreData;
  }
  v.Data.copy(reinterpret_cast<char*>(data), needed);
  size = needed;
  return ErrorSuccess;
}

long CloseRegistryKey(RegKey key) {
  return Registry().Open.erase(reinterpret_cast<uintptr_t>(key)) ? ErrorSuccess : ErrorInvalidHandle;
}

}  // namespace Platform

namespace Headless {

void ResetRegistry() { Registry() = FakeRegistry(); }

void AddRegistryKey(uint32_t root, const std::string& path, uint32_t grantedAccess, Platform::TRegistryView view) {
  KeyFor(root, path, view).Granted = grantedAccess;
}

void SetRegistryValue(uint32_t root, const std::string& path, const std::string& name, uint32_t type,
                      const std::string& data, Platform::TRegistryView view) {
  FakeValue& value = KeyFor(root, path, view).Values[Folded(name)];
  value.Type = type;
  value.Data = data;
}

void SetRegistryString(uint32_t root, const std::string& path, const std::string& name, const std::string& text,
                       Platform::TRegistryView view) {
  SetRegistryValue(root, path, name, Platform::RegSz, text + std::string(1, '\0'), view);
}

void FailRegistryReadOf(uint32_t root, const std::string& path, const std::string& name) {
  KeyFor(root, path, Platform::TRegistryView::Bits32).Values[Folded(name)].ReadFails = true;
}

const std::vector<RegistryOpen>& RegistryOpens() { return Registry().Opens; }

int OpenRegistryKeyCount() { return static_cast<int>(Registry().Open.size()); }

}  // namespace Headless
