#pragma once
// The launcher's fixed values. The key path and the edition identifier are
// chosen when a launcher is built (QuellonLauncher.cmake writes them into a
// generated source file); the rest never changes.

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

namespace LauncherTexts {
constexpr const char* VersionValueName = "VersionID";
constexpr const char* InstallerFileName = "Installer.exe";
constexpr const char* ErrorCaption = "Error";
constexpr const char* NoSpaceMessage = "The installation procedure requires at least 10MB of free space.";
constexpr const char* ExtractMessage = "An error occurred while extracting installation program.";
constexpr const char* ExecuteMessage = "An error occurred while executing installation program.";
}  // namespace LauncherTexts
