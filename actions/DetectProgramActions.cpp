#include "actions/DetectProgramActions.h"

#include "platform/Files.h"
#include "platform/Registry.h"

// The order matters: the "RootKey" row of DetectProgramKeys holds an index into this table as its
// default, and 3 lands on HKEY_LOCAL_MACHINE only while that entry stays fourth.
const TDetectProgramAction::TRootKeyName TDetectProgramAction::RootKeyNames[5] = {
    {"HKEY_CLASSES_ROOT", Platform::HKeyClassesRoot},
    {"HKEY_CURRENT_CONFIG", Platform::HKeyCurrentConfig},
    {"HKEY_CURRENT_USER", Platform::HKeyCurrentUser},
    {"HKEY_LOCAL_MACHINE", Platform::HKeyLocalMachine},
    {"HKEY_USERS", Platform::HKeyUsers},
};

const char* const TDetectProgramAction::ViewNames[2] = {"32", "64"};

namespace {
constexpr TScriptKey DetectProgramKeys[] = {
    {"RootKey", TKeyRole::RootKey, 3},  // HKEY_LOCAL_MACHINE
    {"Key", TKeyRole::Text, 0},
    {"ValueName", TKeyRole::Text, 0},
    {"ActionIfExists", TKeyRole::NextAction, 0},
    {"ActionIfNotExists", TKeyRole::NextAction, 0},
    {"RegistryView", TKeyRole::RegistryView, 0},  // the 32-bit view
};

// The failure value needs its own test: on Windows it has all bits set, so the directory bit alone
// would make a missing path look like a folder.
bool DirectoryExists(const std::string& path) {
  const uint32_t attributes = Platform::GetFileAttributes(path);
  return attributes != Platform::InvalidFileAttributes && (attributes & Platform::FileAttributeDirectory) != 0;
}
}  // namespace

const TScriptKeys TDetectProgramAction::Keys = KeyTable(DetectProgramKeys, &TPelmoraAction::Keys);

PELMORA_REGISTER_ACTION(PELMORA_REGISTER_ORDER_DETECT_PROGRAM, TDetectProgramAction, "DetectProgram",
                        TDetectProgramAction::Keys);

TDetectProgramAction::~TDetectProgramAction() = default;

uint32_t TDetectProgramAction::RootKeyFromName(const std::string& name) {
  for (const TRootKeyName& entry : RootKeyNames)
    if (name == entry.Name) return entry.RootKey;
  return RootKeyNames[DetectProgramKeys[RootKeyKey].Default].RootKey;
}

Platform::TRegistryView TDetectProgramAction::ViewFromName(const std::string& name) {
  return name == ViewNames[1] ? Platform::TRegistryView::Bits64 : Platform::TRegistryView::Bits32;
}

void TDetectProgramAction::LoadFromSection(const TSectionValues& section) {
  TPelmoraAction::LoadFromSection(section);
  Key = section.Values(DetectProgramKeys[KeyKey].Name);
  ValueName = section.Values(DetectProgramKeys[ValueNameKey].Name);
  ActionIfExists = section.Values(DetectProgramKeys[ActionIfExistsKey].Name);
  ActionIfNotExists = section.Values(DetectProgramKeys[ActionIfNotExistsKey].Name);
  RootKey = RootKeyFromName(section.Values(DetectProgramKeys[RootKeyKey].Name));
  View = ViewFromName(section.Values(DetectProgramKeys[RegistryViewKey].Name));
}

void TDetectProgramAction::Execute(std::string& nextAction) {
  TRegistry registry;
  nextAction = ActionIfNotExists;
  registry.RootKey = RootKey;
  registry.View = View;
  if (!registry.OpenKeyReadOnly(Key)) return;
  // Whatever goes wrong while reading or testing means "not installed".
  try {
    const std::string folder = registry.ReadString(ValueName);
    if (!folder.empty() && DirectoryExists(folder)) nextAction = ActionIfExists;
  } catch (...) {
  }
  registry.CloseKey();
}
