#include "launcher/LauncherSettings.h"

#include "launcher/LauncherResources.h"
#include "launcher/OwnImage.h"

TPackedValueCheck CheckPackedValue(const char* text, uint32_t length) {
  if (length == 0) return TPackedValueCheck::Empty;
  if (length > MaxPackedValueLength) return TPackedValueCheck::TooLong;
  for (uint32_t i = 0; i < length; ++i) {
    // Without the cast, UTF-8 bytes from 0x80 up could be negative and be refused as control
    // characters.
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return TPackedValueCheck::ControlCharacter;
  }
  return TPackedValueCheck::Sound;
}

TPackedValueState ReadPackedValue(TResourceDirectory& directory, TFileReader& file, const char* name, char* buffer) {
  TResourceData data;
  // Only the first language is used. "ABC" is stored as 4 bytes: the NUL must be at buffer[3], and
  // the 3 before it are checked, which also refuses an inner NUL.
  int32_t count = directory.List(LauncherResources::RawDataType, name, &data, 1);
  if (count == 0) return TPackedValueState::Absent;
  // The text and its NUL; the size is checked before anything is read.
  if (count < 0 || data.Size < 2 || data.Size > MaxPackedValueLength + 1 ||
      !file.ReadAt(data.Offset, buffer, data.Size) || buffer[data.Size - 1] != '\0' ||
      CheckPackedValue(buffer, data.Size - 1) != TPackedValueCheck::Sound) {
    // A failed check may leave text already read in the buffer.
    buffer[0] = '\0';
    return TPackedValueState::Unsound;
  }
  return TPackedValueState::Sound;
}

TPackedSettings::TPackedSettings(const TLauncherSettings& builtIn) : Settings(builtIn) {
  KeyPath[0] = '\0';
  EditionIdentifier[0] = '\0';
}

void TPackedSettings::Load(TFileReader& file, bool mapped) {
  TResourceDirectory directory(file, mapped);
  if (!directory.Open()) return;
  if (ReadPackedValue(directory, file, LauncherResources::KeyPathName, KeyPath) == TPackedValueState::Sound) {
    Settings.StoredKeyPath = KeyPath;
  }
  if (ReadPackedValue(directory, file, LauncherResources::EditionName, EditionIdentifier) == TPackedValueState::Sound) {
    Settings.EditionIdentifier = EditionIdentifier;
  }
}

void TPackedSettings::Load(TLauncherSystem& system) {
  TOwnImageOn<TLauncherSystem> image(system);
  Load(image, true);
}
