// The packer's check of the file it wrote: the launcher must find there
// exactly what was packed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherFiles.h"
#include "ProgramImage.h"
#include "launcher/LauncherPacking.h"
#include "launcher/Sha256.h"

namespace {

// Gives CheckPackedLauncher written files that are right or spoiled in some way, always with the
// same expected payload size, digest and values, and compares the message it returns. The check
// covers the launcher marker, the payload, its digest and the two texts, with one message for each
// of these four groups. A right entry is not enough if a second language of the payload or digest
// remains beside it.
TEST(PackerCheck, AcceptsOnlyAFileWhereTheLauncherFindsWhatWasPacked) {
  struct TRow {
    const char* Comment;
    std::vector<TImageResource> Resources;
    const char* Expected;  // "" when the written file is right
  };
  const char* const NoSetup = "the written file does not hold the setup program";
  const char* const NoValues = "the written file does not hold the edition identifier and key path";
  const char* const NoDigest = "the written file does not hold the setup program's digest";
  // Stored as it comes from Sha256Of, without the Stored wrapper that the two texts get.
  const std::string digest = Sha256Of(SetupProgram);
  const TImageResource stored = {10, "PAYLOADSHA256", 0, digest};
  // The rows pick from this list by index, so the order matters: 0 is the edition identifier, 1
  // the key path.
  const std::vector<TImageResource> values = {
      {10, "EDITIONID", 0, Stored("P_E_DEU_D")}, {10, "KEYPATH", 0, Stored("SOFTWARE\\P")}, stored};
  // Passing false to Launcher leaves out its own payload. The row with another size needs that, so
  // that the two bytes "MZ" are the only payload; the row with a second language keeps the default
  // one and adds 1033. The key path without its NUL has the right characters and is still refused.
  const TRow rows[] = {
      {"as packed", Launcher(values), ""},
      {"no marker", {{10, "APPDATA", 0, SetupProgram}}, "the written file is no launcher"},
      {"no payload", Launcher(values, false), NoSetup},
      {"a payload of another size", Launcher({values[0], values[1], stored, {10, "APPDATA", 0, "MZ"}}, false), NoSetup},
      {"a second payload language left", Launcher({values[0], values[1], stored, {10, "APPDATA", 1033, SetupProgram}}),
       NoSetup},
      {"no digest", Launcher({values[0], values[1]}), NoDigest},
      {"the digest of something else", Launcher({values[0], values[1], {10, "PAYLOADSHA256", 0, Sha256Of("MZ")}}),
       NoDigest},
      {"a second digest language left", Launcher({values[0], values[1], stored, {10, "PAYLOADSHA256", 1033, digest}}),
       NoDigest},
      {"another edition identifier", Launcher({{10, "EDITIONID", 0, Stored("P_E_ENU_D")}, values[1], stored}),
       NoValues},
      {"no key path", Launcher({values[0], stored}), NoValues},
      {"a key path without its NUL", Launcher({values[0], {10, "KEYPATH", 0, "SOFTWARE\\P"}, stored}), NoValues},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    std::string bytes = ProgramImage(row.Resources).Bytes;
    TStringFile file(bytes);
    EXPECT_EQ(row.Expected, CheckPackedLauncher(file, static_cast<uint32_t>(SetupProgram.size()), digest, "P_E_DEU_D",
                                                "SOFTWARE\\P"));
  }
}

}  // namespace
