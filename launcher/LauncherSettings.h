#pragma once
// The launcher's values. The key path and the edition identifier are chosen
// when a launcher is built (QuellonLauncher.cmake writes them into a
// generated source file); the packer may store others in a copy of the
// launcher, as raw-data resources that the launcher reads at start and that
// then replace the built-in ones. The rest never changes.
#include <cstdint>

#include "launcher/LauncherSystem.h"
#include "launcher/PayloadLocator.h"

struct TLauncherSettings {
  // The registry key under HKEY_LOCAL_MACHINE, stored with the company and
  // product between double quotes; the quotes are deleted before use.
  const char* StoredKeyPath;
  // Four parts joined by underscores: the product's short name, an edition
  // word, a three-letter language code and the distributor's name.
  const char* EditionIdentifier;
};

// The values built into this launcher (defined in its generated source).
extern const TLauncherSettings LauncherSettings;

// A value the packer stores is its text followed by one NUL, as the
// resource's whole data. At most this many characters: the registry takes
// no longer key path (its limit of a key name, counted from the root key),
// and it keeps the launcher's buffers small.
constexpr uint32_t MaxPackedValueLength = 255;

enum class TPackedValueCheck {
  Sound,
  Empty,
  TooLong,           // over MaxPackedValueLength
  ControlCharacter,  // a line break, a tab, a NUL, ...: no part of a key or an identifier
};

// Whether a text of that length may be stored as a packed value.
TPackedValueCheck CheckPackedValue(const char* text, uint32_t length);

// What a launcher file holds under one packed value's name.
enum class TPackedValueState {
  Absent,  // no such resource: the built-in value applies
  Sound,   // read into the buffer
  Unsound  // damaged, empty, too long or not ended by its one NUL
};

// Reads the packed value of that resource name (the first of its
// languages) into buffer, which holds MaxPackedValueLength + 1 characters.
TPackedValueState ReadPackedValue(TResourceDirectory& directory, TFileReader& file, const char* name, char* buffer);

// The launcher's values for this run: the built-in ones, each replaced by
// the packed value of the launcher's own image when there is a sound one.
// An unsound one is ignored like an absent one: the values are a record
// for others, not a condition of the setup.
class TPackedSettings {
 public:
  explicit TPackedSettings(const TLauncherSettings& builtIn);
  void Load(TFileReader& file, bool mapped = false);
  // Reads the launcher's own running image through the system.
  void Load(TLauncherSystem& system);

  TLauncherSettings Settings;

 private:
  char KeyPath[MaxPackedValueLength + 1];
  char EditionIdentifier[MaxPackedValueLength + 1];
};

namespace LauncherTexts {
constexpr const char* VersionValueName = "VersionID";
constexpr const char* ErrorCaption = "Error";
constexpr const char* NoSpaceMessage = "The installation procedure requires at least 10MB of free space.";
constexpr const char* ExtractMessage = "An error occurred while extracting installation program.";
constexpr const char* ExecuteMessage = "An error occurred while executing installation program.";
}  // namespace LauncherTexts
