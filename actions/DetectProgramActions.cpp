#include "actions/DetectProgramActions.h"

#include "platform/Files.h"
#include "platform/Registry.h"

namespace {
const char RootKeyKey[] = "RootKey";
const char KeyKey[] = "Key";
const char ValueNameKey[] = "ValueName";
const char ActionIfExistsKey[] = "ActionIfExists";
const char ActionIfNotExistsKey[] = "ActionIfNotExists";

struct TRootKeyName {
  const char* Name;
  uint32_t RootKey;
};
// The first equal name wins.
const TRootKeyName RootKeyNames[] = {
    {"HKEY_CLASSES_ROOT", Platform::HKeyClassesRoot},
    {"HKEY_CURRENT_CONFIG", Platform::HKeyCurrentConfig},
    {"HKEY_CURRENT_USER", Platform::HKeyCurrentUser},
    {"HKEY_LOCAL_MACHINE", Platform::HKeyLocalMachine},
    {"HKEY_USERS", Platform::HKeyUsers},
};

bool DirectoryExists(const std::string& path) {
  const uint32_t attributes = Platform::GetFileAttributes(path);
  return attributes != Platform::InvalidFileAttributes && (attributes & Platform::FileAttributeDirectory) != 0;
}
}  // namespace

PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_DETECT_PROGRAM, TDetectProgramAction, "DetectProgram");

TDetectProgramAction::~TDetectProgramAction() = default;

uint32_t TDetectProgramAction::RootKeyFromName(const std::string& name) {
  for (const TRootKeyName& entry : RootKeyNames)
    if (name == entry.Name) return entry.RootKey;
  return Platform::HKeyLocalMachine;
}

void TDetectProgramAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  Key = section.Values(KeyKey);
  ValueName = section.Values(ValueNameKey);
  ActionIfExists = section.Values(ActionIfExistsKey);
  ActionIfNotExists = section.Values(ActionIfNotExistsKey);
  RootKey = RootKeyFromName(section.Values(RootKeyKey));
}

void TDetectProgramAction::Execute(std::string& nextAction) {
  TRegistry registry;
  nextAction = ActionIfNotExists;
  registry.RootKey = RootKey;
  if (!registry.OpenKeyReadOnly(Key)) return;
  // Whatever goes wrong while reading or testing means "not installed".
  try {
    const std::string folder = registry.ReadString(ValueName);
    if (!folder.empty() && DirectoryExists(folder)) nextAction = ActionIfExists;
  } catch (...) {
  }
  registry.CloseKey();
}
