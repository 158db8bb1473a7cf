#pragma once
// "DetectProgram": branches on whether a registry string value names an
// existing folder. Shows nothing, changes nothing; every failure leads to
// ActionIfNotExists.
#include <cstdint>
#include <string>

#include "engine/PelmoraActions.h"
#include "platform/Registry.h"

class TDetectProgramAction : public TPelmoraAction {
 public:
  ~TDetectProgramAction() override;
  void Execute(std::string& nextAction) override;
  void LoadFromSection(const TSectionValues& section) override;

  uint32_t RootKey = Platform::HKeyLocalMachine;  // one of the predefined root keys
  std::string Key;
  std::string ValueName;
  std::string ActionIfExists;
  std::string ActionIfNotExists;
  // "RegistryView": "64" reads the 64-bit view; anything else the 32-bit
  // one, which the shipped 32-bit program sees and 32-bit setups write.
  Platform::TRegistryView View = Platform::TRegistryView::Bits32;

  // The root key a "RootKey" value names: exact, case-sensitive names of
  // the five root keys; anything else is HKEY_LOCAL_MACHINE.
  static uint32_t RootKeyFromName(const std::string& name);
  // The view a "RegistryView" value names: exactly "64" or "32"; anything
  // else is the 32-bit view.
  static Platform::TRegistryView ViewFromName(const std::string& name);
  static const char* const ViewNames[2];  // by TRegistryView

  // The keys of its section besides those of every action (places in Keys).
  enum : uint8_t { RootKeyKey, KeyKey, ValueNameKey, ActionIfExistsKey, ActionIfNotExistsKey, RegistryViewKey };
  static const TScriptKeys Keys;
  struct TRootKeyName {
    const char* Name;
    uint32_t RootKey;
  };
  // The names a "RootKey" value may hold; the first equal name wins.
  static const TRootKeyName RootKeyNames[5];
};
