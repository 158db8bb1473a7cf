// The packer's look at the launcher it is given: a launcher told from other
// files, and the languages of what packing replaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherFiles.h"
#include "ProgramImage.h"
#include "launcher/LauncherPacking.h"

namespace {

using namespace ImageBytes;

// Classifies files with InspectLauncherFile as no program, a program that is no launcher, or a
// launcher, and for launchers compares the languages found for the payload and the two values. The
// marker decides, not the payload: a launcher without payload is still one, and a program with a
// payload but no marker is not.
TEST(PackerInspection, TellsALauncherFromOtherFilesAndListsWhatItReplaces) {
  struct TRow {
    const char* Comment;
    std::string Bytes;
    TLauncherInspection::TKind Kind;
    std::vector<uint16_t> Payload, Edition, KeyPath;
  };
  TProgramImage damagedEdition = ProgramImage(Launcher({{10, "EDITIONID", 0, Stored("X")}}));
  // In a PE resource data entry the size follows the four bytes of the data's address, so this
  // claims 1,048,576 bytes for a one-letter identifier. The patch has to come before the table,
  // whose row copies the bytes.
  Put32(damagedEdition.Bytes, damagedEdition.At["data:10/EDITIONID/0"] + 4, 0x100000);
  // In the packed row, payload language 0 comes from Launcher itself and 1031 from the added
  // entry. The damaged identifier costs the file its launcher status although nothing else in it
  // was changed.
  const TRow rows[] = {
      {"a text file", "not a program", TLauncherInspection::NotAProgram, {}, {}, {}},
      {"a program without resources", ProgramImage({}).Bytes, TLauncherInspection::NotALauncher, {}, {}, {}},
      {"a program without the marker",
       ProgramImage({{10, "APPDATA", 0, SetupProgram}}).Bytes,
       TLauncherInspection::NotALauncher,
       {},
       {},
       {}},
      {"a launcher without payload",
       ProgramImage(Launcher({}, false)).Bytes,
       TLauncherInspection::Launcher,
       {},
       {},
       {}},
      {"the built launcher", ProgramImage(Launcher()).Bytes, TLauncherInspection::Launcher, {0}, {}, {}},
      {"a packed launcher, payload and values in several languages",
       ProgramImage(Launcher({{10, "APPDATA", 1031, SetupProgram},
                              {10, "EDITIONID", 1033, Stored("A_B_ENU_C")},
                              {10, "KEYPATH", 0, Stored("SOFTWARE\\K")},
                              {10, "KEYPATH", 1031, Stored("SOFTWARE\\L")}}),
                    true)
           .Bytes,
       TLauncherInspection::Launcher,
       {0, 1031},
       {1033},
       {0, 1031}},
      {"a damaged edition identifier", damagedEdition.Bytes, TLauncherInspection::NotALauncher, {}, {}, {}},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TStringFile file(row.Bytes);
    TLauncherInspection inspection = InspectLauncherFile(file);
    EXPECT_EQ(row.Kind, inspection.Kind);
    if (row.Kind != TLauncherInspection::Launcher) continue;
    // Comparing whole vectors checks order and number too, so a language listed twice or left out
    // fails.
    EXPECT_EQ(row.Payload, inspection.PayloadLanguages);
    EXPECT_EQ(row.Edition, inspection.EditionLanguages);
    EXPECT_EQ(row.KeyPath, inspection.KeyPathLanguages);
  }
}

}  // namespace
