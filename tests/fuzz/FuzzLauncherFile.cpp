// Fuzzes the reading of launcher files: the bytes are a launcher as the
// packer is given one and as the launcher reads its own file. Every reading
// must end with an answer, never read outside the file or crash, and the
// packer and the launcher must agree: what the packer lists as the payload
// is what the launcher extracts, and the values it reads back are the
// values the launcher writes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/LauncherPacking.h"
#include "launcher/LauncherResources.h"
#include "launcher/LauncherSettings.h"
#include "launcher/PayloadLocator.h"

namespace {

class TMemoryFile : public TFileReader {
 public:
  TMemoryFile(const uint8_t* data, size_t size) : Data(data), Size(size) {}
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    if (offset > Size || count > Size - offset) return false;
    std::memcpy(buffer, Data + offset, count);
    return true;
  }

 private:
  const uint8_t* Data;
  size_t Size;
};

// A broken promise of the reading code: stop with the input kept, saying
// which promise.
#define Require(condition) Check(condition, #condition)
void Check(bool condition, const char* text) {
  if (condition) return;
  std::fprintf(stderr, "broken: %s\n", text);
  std::abort();
}

bool SoundValue(const char* text) {
  return CheckPackedValue(text, static_cast<uint32_t>(std::strlen(text))) == TPackedValueCheck::Sound;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryFile file(data, size);

  // The launcher: its payload lies whole in the file (an empty one, which
  // the launcher reads nothing of, may lie anywhere).
  uint32_t offset = 0, payloadSize = 0;
  bool found = FindRawDataResource(file, LauncherResources::PayloadName, offset, payloadSize);
  if (found && payloadSize > 0) Require(uint64_t{offset} + payloadSize <= size);

  // The launcher's values: the built-in ones or sound packed ones.
  const TLauncherSettings builtIn = {"SOFTWARE\\\"Quellonsoft\\Lexivane\"\\System",
                                     "Lexivane_Standard_ENU_Quellonsoft"};
  TPackedSettings settings(builtIn);
  settings.Load(file);
  Require(SoundValue(settings.Settings.StoredKeyPath) && SoundValue(settings.Settings.EditionIdentifier));

  // A value is read into a buffer of the documented size only (on the heap,
  // where the sanitizer sees a write past it).
  TResourceDirectory directory(file);
  if (directory.Open()) {
    std::vector<char> buffer(MaxPackedValueLength + 1);
    if (ReadPackedValue(directory, file, LauncherResources::EditionName, buffer.data()) == TPackedValueState::Sound) {
      Require(SoundValue(buffer.data()));
    }
  }

  // The packer: a launcher it accepts is one the launcher can use.
  TLauncherInspection inspection = InspectLauncherFile(file);
  if (inspection.Kind == TLauncherInspection::Launcher) {
    Require(found == !inspection.PayloadLanguages.empty());
    std::string edition = PackedValueOf(file, LauncherResources::EditionName);
    std::string keyPath = PackedValueOf(file, LauncherResources::KeyPathName);
    Require(
        edition ==
        (settings.Settings.EditionIdentifier == builtIn.EditionIdentifier ? "" : settings.Settings.EditionIdentifier));
    Require(keyPath ==
            (settings.Settings.StoredKeyPath == builtIn.StoredKeyPath ? "" : settings.Settings.StoredKeyPath));
    // The check of a written file, on this one as it is, with the digest
    // it carries.
    std::string digest;
    uint32_t digestOffset = 0, digestSize = 0;
    if (FindRawDataResource(file, LauncherResources::HashName, digestOffset, digestSize)) {
      digest.assign(digestSize, '\0');
      Require(digestSize == 0 || file.ReadAt(digestOffset, &digest[0], digestSize));
    }
    std::string wrong = CheckPackedLauncher(file, payloadSize, digest, edition, keyPath);
    Require(wrong.empty() == (inspection.PayloadLanguages.size() == 1 && inspection.HashLanguages.size() == 1));
  }
  // What --show says, and the signature test, read any file safely.
  std::string text;
  Require(!DescribeLauncher(file, text) || inspection.Kind == TLauncherInspection::Launcher);
  CarriesSignature(file);
  return 0;
}
