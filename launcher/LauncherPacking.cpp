#include "launcher/LauncherPacking.h"

#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"

namespace {

using LauncherResources::RawDataType;

// Stores the value of an option, refusing what the launcher could not use.
bool TakeValue(const std::string& option, const std::string& value, std::string& target, std::string& error) {
  if (!target.empty()) {
    error = option + " is given twice";
    return false;
  }
  switch (CheckPackedValue(value.data(), value.size() > MaxPackedValueLength ? MaxPackedValueLength + 1
                                                                             : static_cast<uint32_t>(value.size()))) {
    case TPackedValueCheck::Sound:
      target = value;
      return true;
    case TPackedValueCheck::Empty:
      error = option + " needs a value that is not empty";
      break;
    case TPackedValueCheck::TooLong:
      error = option + " is " + std::to_string(value.size()) + " characters long; the launcher takes at most " +
              std::to_string(MaxPackedValueLength);
      break;
    case TPackedValueCheck::ControlCharacter:
      error = option + " holds a control character (a line break, a tab, ...)";
      break;
  }
  return false;
}

// The languages of one resource; false when the way to it is damaged.
bool Languages(TResourceDirectory& directory, const char* name, std::vector<uint16_t>& languages) {
  int32_t count = directory.List(RawDataType, name, nullptr, 0);
  if (count < 0) return false;
  std::vector<TResourceData> found(static_cast<size_t>(count));
  if (count > 0 && directory.List(RawDataType, name, found.data(), static_cast<uint32_t>(count)) != count) {
    return false;
  }
  for (const TResourceData& data : found) languages.push_back(data.Language);
  return true;
}

}  // namespace

bool ParsePackArguments(const std::vector<std::string>& arguments, TPackRequest& request, std::string& error) {
  request = TPackRequest();
  std::vector<std::string> files;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      files.push_back(argument);
      continue;
    }
    std::string* target = argument == PackerTexts::EditionOption   ? &request.EditionIdentifier
                          : argument == PackerTexts::KeyPathOption ? &request.KeyPath
                                                                   : nullptr;
    if (!target) {
      error = "unknown option " + argument;
      return false;
    }
    if (i + 1 == arguments.size()) {
      error = argument + " needs a value";
      return false;
    }
    if (!TakeValue(argument, arguments[++i], *target, error)) return false;
  }
  if (files.size() != 3) {
    error = files.size() < 3 ? "too few arguments" : "too many arguments";
    return false;
  }
  request.Launcher = files[0];
  request.Payload = files[1];
  request.Output = files[2];
  return true;
}

TLauncherInspection InspectLauncherFile(TFileReader& file) {
  TLauncherInspection inspection;
  TResourceDirectory directory(file);
  if (!directory.Open()) return inspection;
  inspection.Kind = TLauncherInspection::NotALauncher;
  if (directory.List(RawDataType, LauncherResources::MarkerName, nullptr, 0) < 1) return inspection;
  if (!Languages(directory, LauncherResources::PayloadName, inspection.PayloadLanguages) ||
      !Languages(directory, LauncherResources::EditionName, inspection.EditionLanguages) ||
      !Languages(directory, LauncherResources::KeyPathName, inspection.KeyPathLanguages)) {
    return inspection;
  }
  inspection.Kind = TLauncherInspection::Launcher;
  return inspection;
}

std::string PackedValueOf(TFileReader& file, const char* name) {
  TResourceDirectory directory(file);
  char buffer[MaxPackedValueLength + 1];
  if (!directory.Open() || ReadPackedValue(directory, file, name, buffer) != TPackedValueState::Sound) return "";
  return buffer;
}

std::string CheckPackedLauncher(TFileReader& file, uint32_t payloadSize, const std::string& edition,
                                const std::string& keyPath) {
  TLauncherInspection written = InspectLauncherFile(file);
  if (written.Kind != TLauncherInspection::Launcher) return "the written file is no launcher";
  uint32_t offset = 0, size = 0;
  if (written.PayloadLanguages.size() != 1 ||
      !FindRawDataResource(file, LauncherResources::PayloadName, offset, size) || size != payloadSize) {
    return "the written file does not hold the setup program";
  }
  if (PackedValueOf(file, LauncherResources::EditionName) != edition ||
      PackedValueOf(file, LauncherResources::KeyPathName) != keyPath) {
    return "the written file does not hold the edition identifier and key path";
  }
  return "";
}
