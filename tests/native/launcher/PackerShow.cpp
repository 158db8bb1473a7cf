// What the packer tells an author about a launcher: --show's description
// (payload, digest, values) and the signature that packing would break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherFiles.h"
#include "ProgramImage.h"
#include "launcher/LauncherPacking.h"
#include "launcher/Sha256.h"

namespace {

using namespace ImageBytes;

TEST(PackerShow, DescribesWhatALauncherCarriesAndWhetherItsPayloadWouldRun) {
  const std::string digest = Sha256Of(SetupProgram);
  const std::string hex = HexOf(digest);
  const std::string payloadLine = "payload: " + std::to_string(SetupProgram.size()) + " bytes, SHA-256 " + hex + "\n";
  const std::string builtIn =
      "edition identifier: the launcher's built-in one\nkey path: the launcher's built-in one\n";
  struct TRow {
    const char* Comment;
    std::string Bytes;
    bool Sound;
    std::string Expected;
  };
  const TRow rows[] = {
      // 1: as the packer writes it
      {"packed, with values",
       ProgramImage(Launcher({{10, "PAYLOADSHA256", 0, digest},
                              {10, "EDITIONID", 0, Stored("P_E_DEU_D")},
                              {10, "KEYPATH", 0, Stored("SOFTWARE\\P")}}))
           .Bytes,
       true, payloadLine + "stored SHA-256: matches\nedition identifier: P_E_DEU_D\nkey path: SOFTWARE\\P\n"},
      // 2: as the build makes it: with the built-in payload's digest and
      // the built-in values
      {"built", ProgramImage(Launcher({{10, "PAYLOADSHA256", 0, digest}})).Bytes, true,
       payloadLine + "stored SHA-256: matches\n" + builtIn},
      // 3: no digest at all: damaged, the launcher would refuse
      {"no digest", ProgramImage(Launcher()).Bytes, false,
       payloadLine + "stored SHA-256: none (the launcher refuses to run the payload)\n" + builtIn},
      // 3: a digest of other bytes: the launcher would refuse
      {"another digest", ProgramImage(Launcher({{10, "PAYLOADSHA256", 0, Sha256Of("MZ")}})).Bytes, false,
       payloadLine + "stored SHA-256: " + HexOf(Sha256Of("MZ")) +
           ", does not match (the launcher refuses to run the payload)\n" + builtIn},
      // 4: a digest of the wrong size
      {"a short digest", ProgramImage(Launcher({{10, "PAYLOADSHA256", 0, digest.substr(1)}})).Bytes, false,
       payloadLine + "stored SHA-256: damaged (the launcher refuses to run the payload)\n" + builtIn},
      // 5: nothing to run
      {"no payload", ProgramImage(Launcher({}, false)).Bytes, false,
       "payload: none (the launcher shows the extracting message)\n" + builtIn},
      // 6: not a launcher at all
      {"no marker", ProgramImage({{10, "APPDATA", 0, SetupProgram}}).Bytes, false, "not a QuellonInstaller launcher"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TStringFile file(row.Bytes);
    std::string text;
    EXPECT_EQ(row.Sound, DescribeLauncher(file, text));
    EXPECT_EQ(row.Expected, text);
  }
}

TEST(PackerShow, ASignatureIsTheSecurityDirectoryEntry) {
  struct TRow {
    const char* Comment;
    bool Pe32Plus;
    uint32_t Offset, Size;  // the security directory entry
    uint32_t DirectoryCount;
    bool Signed;
  };
  const TRow rows[] = {
      {"unsigned", false, 0, 0, 16, false},
      {"signed, 32-bit", false, 0x2000, 0x1A8, 16, true},
      {"signed, 64-bit", true, 0x2000, 0x1A8, 16, true},
      // the entry lies past the directories the header counts: none
      {"only four directories", false, 0x2000, 0x1A8, 4, false},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TProgramImage image = ProgramImage(Launcher(), row.Pe32Plus);
    const uint32_t directories = image.At.at("optional") + (row.Pe32Plus ? 112 : 96);
    Put32(image.Bytes, directories - 4, row.DirectoryCount);
    Put32(image.Bytes, directories + 4 * 8, row.Offset);
    Put32(image.Bytes, directories + 4 * 8 + 4, row.Size);
    TStringFile file(image.Bytes);
    EXPECT_EQ(row.Signed, CarriesSignature(file));
  }
  std::string text = "not a program at all";
  TStringFile file(text);
  EXPECT_FALSE(CarriesSignature(file));
}

}  // namespace
