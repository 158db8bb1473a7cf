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

  // The root key a "RootKey" value names: exact, case-sensitive names of
  // the five root keys; anything else is HKEY_LOCAL_MACHINE.
  static uint32_t RootKeyFromName(const std::string& name);

  // The keys of its section besides those of every action (places in Keys).
  enum : uint8_t { RootKeyKey, KeyKey, ValueNameKey, ActionIfExistsKey, ActionIfNotExistsKey };
  static const TScriptKeys Keys;
  struct TRootKeyName {
    const char* Name;
    uint32_t RootKey;
  };
  // The names a "RootKey" value may hold; the first equal name wins.
  static const TRootKeyName RootKeyNames[5];
};
