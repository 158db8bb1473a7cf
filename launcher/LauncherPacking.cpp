#include "launcher/LauncherPacking.h"

#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"
#include "launcher/Sha256.h"

namespace {

using LauncherResources::RawDataType;

// Whether a key path starts with a hive's name ("HKEY_LOCAL_MACHINE\...",
// "HKLM\...", any other root key): the launcher's path is already below
// HKEY_LOCAL_MACHINE, so it would make a key of that name there. Read as
// the launcher reads it, without its double quotes.
bool NamesAHive(const std::string& keyPath) {
  // Capitals make the comparison blind to ASCII letter case: "hklm"\Software with its quotes
  // becomes HKLM\SOFTWARE.
  std::string path;
  for (char c : keyPath) {
    if (c != '"') path += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  // Without a backslash find gives npos and substr keeps the whole path, so a bare "HKLM" is
  // refused too.
  std::string first = path.substr(0, path.find('\\'));
  static const char* const shortNames[] = {"HKLM", "HKCU", "HKCR", "HKU", "HKCC"};
  for (const char* name : shortNames) {
    if (first == name) return true;
  }
  // Short names must match the whole first part, so "HKLMTools\X" passes, while the long form is
  // refused on its prefix alone.
  return first.compare(0, 5, "HKEY_") == 0;
}

// Stores the value of an option, refusing what the launcher could not use.
bool TakeValue(const std::string& option, const std::string& value, std::string& target, std::string& error) {
  // A filled target can only come from an earlier use of the same option, since no empty value is
  // ever stored.
  if (!target.empty()) {
    error = option + " is given twice";
    return false;
  }
  if (option == PackerTexts::KeyPathOption && NamesAHive(value)) {
    error = option + " names a registry hive; give the path below HKEY_LOCAL_MACHINE (SOFTWARE\\...)";
    return false;
  }
  // The size is cut to one above the limit before it is narrowed to 32 bits; otherwise a length of
  // 4294967306 would wrap to 10 and pass. The cut length still reports TooLong, and
  // CheckPackedValue tests it before reading a character.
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
  // The first call, with no room, only counts; the second fills the array and must report the same
  // count. A resource that is absent gives 0, which is success with an empty list.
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
  // Leftovers of an earlier request would look like options given twice. After a failure the
  // request may be partly filled.
  request = TPackRequest();
  std::vector<std::string> files;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // A lone "-" or an empty argument counts as a file; "--" by itself goes on to be an unknown
    // option.
    if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
      files.push_back(argument);
      continue;
    }
    if (argument == PackerTexts::ShowOption) {
      if (request.Show) {
        error = argument + " is given twice";
        return false;
      }
      request.Show = true;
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
    // The next argument is the value whatever it looks like, so "--edition-id --show" stores
    // "--show". Stepping i here keeps the loop from reading the value again as a file.
    if (!TakeValue(argument, arguments[++i], *target, error)) return false;
  }
  // Tested after the loop, so --show conflicts with the other options in whatever order they were
  // written.
  if (request.Show) {
    if (!request.EditionIdentifier.empty() || !request.KeyPath.empty()) {
      error = "--show takes no other option";
      return false;
    }
    if (files.size() != 1) {
      error = files.empty() ? "--show needs the launcher" : "--show takes one launcher";
      return false;
    }
    request.Launcher = files[0];
    return true;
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
  // Kind rises in steps: NotAProgram until the directory opens, NotALauncher until every check has
  // passed.
  inspection.Kind = TLauncherInspection::NotALauncher;
  if (directory.List(RawDataType, LauncherResources::MarkerName, nullptr, 0) < 1) return inspection;
  // The first damaged resource stops the reading, and lists read before it stay filled, so callers
  // must look at Kind before the lists. A missing resource is no damage.
  if (!Languages(directory, LauncherResources::PayloadName, inspection.PayloadLanguages) ||
      !Languages(directory, LauncherResources::EditionName, inspection.EditionLanguages) ||
      !Languages(directory, LauncherResources::KeyPathName, inspection.KeyPathLanguages) ||
      !Languages(directory, LauncherResources::HashName, inspection.HashLanguages)) {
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

namespace {

// The bytes of the first language of a raw-data resource; false when there
// is none or it cannot be read.
bool ResourceBytes(TFileReader& file, const char* name, std::string& bytes) {
  uint32_t offset = 0, size = 0;
  if (!FindRawDataResource(file, name, offset, size)) return false;
  // An empty resource counts as found: the read is skipped and bytes is empty.
  bytes.assign(size, '\0');
  return size == 0 || file.ReadAt(offset, &bytes[0], size);
}

}  // namespace

std::string CheckPackedLauncher(TFileReader& file, uint32_t payloadSize, const std::string& digest,
                                const std::string& edition, const std::string& keyPath) {
  TLauncherInspection written = InspectLauncherFile(file);
  if (written.Kind != TLauncherInspection::Launcher) return "the written file is no launcher";
  uint32_t offset = 0, size = 0;
  // Exactly one language is required, so an old payload left beside the new one in a second
  // language fails. Only the size is compared here; DescribeLauncher hashes the payload's bytes.
  if (written.PayloadLanguages.size() != 1 ||
      !FindRawDataResource(file, LauncherResources::PayloadName, offset, size) || size != payloadSize) {
    return "the written file does not hold the setup program";
  }
  std::string stored;
  if (written.HashLanguages.size() != 1 || !ResourceBytes(file, LauncherResources::HashName, stored) ||
      stored != digest) {
    return "the written file does not hold the setup program's digest";
  }
  // An expected empty value matches both an absent and an unsound resource, as PackedValueOf
  // returns "" for either.
  if (PackedValueOf(file, LauncherResources::EditionName) != edition ||
      PackedValueOf(file, LauncherResources::KeyPathName) != keyPath) {
    return "the written file does not hold the edition identifier and key path";
  }
  return "";
}

std::string ShownValue(const std::string& value) { return value.empty() ? "the launcher's built-in one" : value; }

bool DescribeLauncher(TFileReader& file, std::string& text) {
  TLauncherInspection inspection = InspectLauncherFile(file);
  if (inspection.Kind != TLauncherInspection::Launcher) {
    text = "not a QuellonInstaller launcher";
    return false;
  }
  bool sound = true;
  std::string payload, stored;
  if (!ResourceBytes(file, LauncherResources::PayloadName, payload)) {
    text = "payload: none (the launcher shows the extracting message)\n";
    sound = false;
  } else {
    const std::string digest = Sha256Of(payload);
    text = "payload: " + std::to_string(payload.size()) + " bytes, SHA-256 " + HexOf(digest) + "\n";
    if (inspection.HashLanguages.empty()) {
      text += "stored SHA-256: none (the launcher refuses to run the payload)\n";
      sound = false;
    } else if (!ResourceBytes(file, LauncherResources::HashName, stored) ||
               stored.size() != LauncherResources::HashBytes) {
      text += "stored SHA-256: damaged (the launcher refuses to run the payload)\n";
      sound = false;
    } else if (stored != digest) {
      text += "stored SHA-256: " + HexOf(stored) + ", does not match (the launcher refuses to run the payload)\n";
      sound = false;
    } else {
      text += "stored SHA-256: matches\n";
    }
  }
  text += "edition identifier: " + ShownValue(PackedValueOf(file, LauncherResources::EditionName)) + "\n";
  text += "key path: " + ShownValue(PackedValueOf(file, LauncherResources::KeyPathName)) + "\n";
  return sound;
}

bool CarriesSignature(TFileReader& file) {
  // The security directory is the fifth entry of the optional header's
  // data directories; its place is a file offset, and a signed program
  // has one with a size.
  uint8_t word[4];
  if (!file.ReadAt(0x3C, word, 4)) return false;
  // Little-endian, low byte first: F8 00 00 00 gives 0xF8, the offset of the PE header. The top
  // byte is cast first because shifting it as an int could reach the sign bit.
  uint32_t pe = word[0] | word[1] << 8 | word[2] << 16 | static_cast<uint32_t>(word[3]) << 24;
  uint8_t magic[2];
  // The optional header follows the 4-byte PE signature and the 20-byte file header, and opens
  // with its magic: 0x10B for 32-bit programs, 0x20B for 64-bit ones.
  if (!file.ReadAt(pe + 24, magic, 2)) return false;
  uint32_t magicValue = magic[0] | magic[1] << 8;
  if (magicValue != 0x10B && magicValue != 0x20B) return false;
  // The directory count sits in the four bytes before the table. With pe at 248 in a 32-bit
  // program the table starts at 248 + 24 + 96 = 368, the count at 364 and the fifth 8-byte entry
  // at 368 + 32 = 400.
  uint32_t directories = pe + 24 + (magicValue == 0x20B ? 112 : 96);
  uint8_t count[4], entry[8];
  if (!file.ReadAt(directories - 4, count, 4) || count[0] + (count[1] << 8) < 5 ||
      !file.ReadAt(directories + 4 * 8, entry, 8)) {
    return false;
  }
  // One non-zero byte in the entry's offset or size is enough to count as signed.
  for (uint8_t byte : entry) {
    if (byte != 0) return true;
  }
  return false;
}
