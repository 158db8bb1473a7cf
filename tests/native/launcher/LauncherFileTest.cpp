// Reading launcher files: the resource directory walk (every language of a
// resource, 32-bit and 64-bit programs, damaged directories), the packer's
// inspection of the launcher it is given and its check of the file it
// wrote, and the edition identifier and key path a packed launcher carries.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FakeLauncherSystem.h"
#include "ProgramImage.h"
#include "launcher/LauncherPacking.h"
#include "launcher/LauncherSettings.h"
#include "launcher/QuellonInstaller.h"

namespace {

using namespace ImageBytes;

// Serves a string in memory as the file that the code under test reads. A read is all or nothing:
// one that ends exactly at the string's last byte succeeds, one that reaches a byte further
// returns false and leaves the buffer untouched, so a damaged offset shows up as a failed read.
class TStringFile : public TFileReader {
 public:
  explicit TStringFile(const std::string& bytes) : Bytes(bytes) {}
  virtual ~TStringFile() = default;
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    // The sum is widened to 64 bits because two 32-bit values can wrap. Offset 0xFFFFFF90 with
    // count 0x80 ends at 0x100000010; cut to 32 bits that would be 0x10, which would pass the
    // check and let memcpy read far outside the string.
    if (static_cast<uint64_t>(offset) + count > Bytes.size()) return false;
    std::memcpy(buffer, Bytes.data() + offset, count);
    return true;
  }

 private:
  // A reference, not a copy: the string must outlive the reader, so the tests keep it in a named
  // variable. Later changes to the string are seen by the next read, which the test of the cut
  // file relies on.
  const std::string& Bytes;
};

const std::string Marker = "QuellonInstaller launcher";
// Its 20 bytes matter as a number too: the check of a packed file is given this size, and a row
// with another payload must differ from it.
const std::string SetupProgram = "MZ the setup program";
// A value as the packer stores it: the text and its NUL.
std::string Stored(const std::string& text) { return text + std::string(1, '\0'); }

// The built launcher's resources (marker, manifest, payload), with more.
std::vector<TImageResource> Launcher(std::vector<TImageResource> more = {}, bool payload = true) {
  // The extra resources follow the standard ones, and one with the same type and name becomes a
  // further language of it. Adding APPDATA in 1033 therefore gives two payload languages, 0 and
  // then 1033; a row that wants to replace the payload must pass false for it.
  std::vector<TImageResource> resources = {{10, "QUELLONLAUNCHER", 0, Marker}, {24, "1", 1033, "<assembly/>"}};
  if (payload) resources.push_back({10, "APPDATA", 0, SetupProgram});
  resources.insert(resources.end(), more.begin(), more.end());
  return resources;
}

// Joins the language numbers with commas, as in "1031,1033,0". The count may be larger than the
// list, since List reports all languages even when it stores fewer, so the loop stops at whichever
// ends first. A count of zero or below gives an empty text.
std::string Languages(const std::vector<TResourceData>& found, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(found.size()); ++i) {
    text += (i ? "," : "") + std::to_string(found[i].Language);
  }
  return text;
}

// Builds an image for each row, lists the resource and then compares three things: the count, the
// order of the languages, and the bytes found at each reported offset. The row with 1031, 1033 and
// 0 shows that the order is the directory's own and not sorted by number.
TEST(ResourceDirectory, ListsEveryLanguageOfAResourceWhereItLiesInTheFile) {
  struct TRow {
    const char* Comment;
    std::vector<TImageResource> Resources;
    bool Pe32Plus;
    const char* Name;
    int32_t ExpectedCount;
    const char* ExpectedLanguages;
  };
  const TRow rows[] = {
      {"one language, 32-bit", Launcher(), false, "APPDATA", 1, "0"},
      {"one language, 64-bit", Launcher(), true, "APPDATA", 1, "0"},
      {"three languages in directory order",
       {{10, "APPDATA", 1031, "MZ de"}, {10, "APPDATA", 1033, "MZ en"}, {10, "APPDATA", 0, "MZ neutral"}},
       true,
       "APPDATA",
       3,
       "1031,1033,0"},
      {"stored in small letters", {{10, "AppData", 7, "MZ"}}, false, "APPDATA", 1, "7"},
      {"a longer name that begins the same", {{10, "APPDATAX", 0, "MZ"}}, false, "APPDATA", 0, ""},
      {"another type of the same name", {{23, "APPDATA", 0, "<html/>"}}, false, "APPDATA", 0, ""},
      {"no such name", Launcher({}, false), false, "APPDATA", 0, ""},
      {"a program without resources", {}, false, "APPDATA", 0, ""},
      {"an empty resource", {{10, "APPDATA", 0, ""}}, false, "APPDATA", 1, "0"},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TProgramImage image = ProgramImage(row.Resources, row.Pe32Plus);
    TStringFile file(image.Bytes);
    TResourceDirectory directory(file);
    ASSERT_TRUE(directory.Open());
    std::vector<TResourceData> found(4);
    int32_t count = directory.List(10, row.Name, found.data(), 4);
    EXPECT_EQ(row.ExpectedCount, count);
    EXPECT_EQ(row.ExpectedLanguages, Languages(found, count));
    // Each language's bytes are where the directory says.
    for (int32_t i = 0; i < count; ++i) {
      // Looks up the resource that the image was built from, to compare its data with the bytes at
      // the reported place. Offset is used directly as a position in the file, so a result left as
      // a memory address would fail here.
      for (const TImageResource& resource : row.Resources) {
        std::string name = resource.Name;
        // The rows may store a name in small letters, while the search name is in capitals.
        // Without this step "AppData" would match nothing and its bytes would go unchecked.
        for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (resource.Type != 10 || name != row.Name || resource.Language != found[i].Language) continue;
        EXPECT_EQ(resource.Data, image.Bytes.substr(found[i].Offset, found[i].Size));
      }
    }
    // A list shorter than the count is filled as far as it goes.
    TResourceData first = {0xFFFF, 0, 0};
    // With room for one entry, List must still return the full count, 3 for the row with three
    // languages, and store only the first, 1031. A caller can thus tell that its list was too
    // short.
    EXPECT_EQ(row.ExpectedCount, directory.List(10, row.Name, &first, 1));
    if (count > 0) EXPECT_EQ(found[0].Language, first.Language);
  }
}

// Every row starts from the same sound image with two payload languages and changes at most one
// part of it. Where only language 1033 is damaged, the expected result is Damaged and not 1: one
// bad language spoils the whole list.
TEST(ResourceDirectory, RefusesAProgramOrADirectoryThatIsDamaged) {
  // Stands for a refusal by Open, after which List is not called and there is no count to compare.
  const int32_t NotAProgram = -2;  // Open refuses the file
  const int32_t Damaged = TResourceDirectory::Damaged;
  struct TRow {
    const char* Comment;
    std::function<void(TProgramImage&)> Damage;
    int32_t Expected;  // count of "APPDATA" languages, Damaged or NotAProgram
  };
  // Makes a damage function that overwrites 32 bits at a named place of the image. The values are
  // captured by copy because the function runs long after this call has returned. A misspelled
  // place makes at() throw, where [] would quietly add it as offset 0.
  auto put = [](const char* key, uint32_t delta, uint32_t value) {
    return [=](TProgramImage& i) { Put32(i.Bytes, i.At.at(key) + delta, value); };
  };
  // How some numbers arise: in a 32-bit program the data directories begin 96 bytes into the
  // optional header, 8 bytes each, with resources third, at 96 + 16. A header of that length ends
  // just before the entry, which means no resources (0), not damage. The entry's size field is at
  // 96 + 20, and 15 is one less than a directory's 16-byte header. In a directory, offset 12 holds
  // the number of named entries and 14 the number of numbered ones, so 0xFFFF0000 written at 12
  // claims 65535 numbered entries.
  const TRow rows[] = {
      {"sound (two languages)", nullptr, 2},
      {"no PE signature", [](TProgramImage& i) { i.Bytes[i.At["pe"]] = 'X'; }, NotAProgram},
      {"more sections than a program can have", [](TProgramImage& i) { Put16(i.Bytes, i.At["pe"] + 6, 97); },
       NotAProgram},
      {"optional header too short for the resource entry",
       [](TProgramImage& i) { Put16(i.Bytes, i.At["pe"] + 20, 96 + 16); }, 0},
      {"resource directory smaller than its header", put("optional", 96 + 20, 15), Damaged},
      {"a language entry that is a subdirectory", put("entry:10/APPDATA/1033", 4, 0x80000000u), Damaged},
      {"a named language entry", [](TProgramImage& i) { Put16(i.Bytes, i.At["names:10/APPDATA"] + 12, 1); }, Damaged},
      {"a language number above 16 bits", put("entry:10/APPDATA/1033", 0, 0x10000), Damaged},
      {"a data entry outside the directory", put("entry:10/APPDATA/1033", 4, 0x7FFFFFF0), Damaged},
      {"the second language's data outside its section", put("data:10/APPDATA/1033", 4, 0x10000), Damaged},
      {"a name directory that is no subdirectory",
       [](TProgramImage& i) { Put32(i.Bytes, i.At["type:10"] + 16 + 8 + 4, i.InDirectory("names:10/APPDATA")); },
       Damaged},
      {"more language entries than the directory holds", put("names:10/APPDATA", 12, 0xFFFF0000u), Damaged},
      {"more types than the root holds", [](TProgramImage& i) { Put32(i.Bytes, i.At["rsrc"] + 12, 0xFFFFFFFFu); },
       Damaged},
      {"data in a second section whose file data would run past 4 GB",
       [](TProgramImage& i) {
         Put16(i.Bytes, i.At["pe"] + 6, 2);
         // Section headers are 40 bytes long, so the second one starts right behind the first. The
         // section count has to be raised to 2 as well, or this header would not belong to the
         // table.
         const uint32_t second = i.At["section"] + 40;
         Put32(i.Bytes, second + 12, 0x2000);       // its address
         Put32(i.Bytes, second + 16, 0x100);        // its file data's size
         Put32(i.Bytes, second + 20, 0xFFFFFF80u);  // and place
         // The data now lies 0x10 into the second section and, with 0x80 bytes, inside its 0x100.
         // In the file it would run from 0xFFFFFF90 to 0x100000010, so only the 4 GB limit is
         // broken; an end calculated in 32 bits would come out as 0x10 and look harmless.
         Put32(i.Bytes, i.At["data:10/APPDATA/1033"], 0x2010);
         Put32(i.Bytes, i.At["data:10/APPDATA/1033"] + 4, 0x80);
       },
       Damaged},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    // Language 0 comes from Launcher and 1033 is added here, which gives the count of 2 in the
    // sound row and the "10/APPDATA/1033" places that the damage functions name.
    TProgramImage image = ProgramImage(Launcher({{10, "APPDATA", 1033, "MZ en"}}));
    if (row.Damage) row.Damage(image);
    TStringFile file(image.Bytes);
    TResourceDirectory directory(file);
    TResourceData found[2];
    int32_t result = directory.Open() ? directory.List(10, "APPDATA", found, 2) : NotAProgram;
    EXPECT_EQ(row.Expected, result);
    uint32_t offset = 0, size = 0;
    // The launcher's simple search must agree with the list: it finds the payload in the sound
    // image, and reports failure alike for no resource, a damaged directory and a file that is no
    // program.
    EXPECT_EQ(row.Expected > 0, FindRawDataResource(file, "APPDATA", offset, size));
  }
}

TEST(ResourceDirectory, DataThatTheFileDoesNotHoldWholeIsDamaged) {
  // The section's header claims more file data than the file holds: the
  // directory is there, the payload's last byte is not.
  TProgramImage image = ProgramImage(Launcher({{10, "APPDATA", 1033, std::string(100, 'x')}}));
  // Keeps 99 of the 100 bytes of the second payload language, so exactly one byte is lacking.
  std::string cut = image.Bytes.substr(0, image.At["bytes:10/APPDATA/1033"] + 99);
  TStringFile file(cut);
  TResourceDirectory directory(file);
  ASSERT_TRUE(directory.Open());
  // A null list with room for 0 entries asks for the count alone. The marker's data lies whole in
  // the file, so the lost byte elsewhere does not affect it.
  EXPECT_EQ(1, directory.List(10, "QUELLONLAUNCHER", nullptr, 0));
  EXPECT_EQ(TResourceDirectory::Damaged, directory.List(10, "APPDATA", nullptr, 0));
  cut.push_back('x');
  // The reader sees the byte just added to the string, and the same opened directory now counts
  // both languages. The end of the file is thus checked at each List, and exactly 100 bytes are
  // enough.
  EXPECT_EQ(2, directory.List(10, "APPDATA", nullptr, 0));
}

// Counts the reads, to show how much work a damaged directory costs.
class TCountingFile : public TStringFile {
 public:
  using TStringFile::TStringFile;
  // Counts before reading, so a read that fails is counted as well.
  bool ReadAt(uint32_t offset, void* buffer, uint32_t count) override {
    ++Reads;
    return TStringFile::ReadAt(offset, buffer, count);
  }
  int Reads = 0;
};

TEST(ResourceDirectory, ReadsTheSectionTableOnceHoweverManyLanguagesThereAre) {
  // 95 sections before the resource section, whose table moves to the end
  // of the file (the optional header's size says where it begins). Each
  // language's data is placed through the section table: read from the
  // disc every time, that is a hundred reads per language.
  TProgramImage image = ProgramImage(
      Launcher({{10, "APPDATA", 1031, "MZ de"}, {10, "APPDATA", 1033, "MZ en"}, {10, "APPDATA", 1036, "MZ fr"}}));
  std::string& bytes = image.Bytes;
  // The size is taken before anything is appended, because the new section table begins at the old
  // end of the file.
  const uint32_t pe = image.At["pe"], table = static_cast<uint32_t>(bytes.size());
  // Copied out first, since the string grows below and the header must come last, behind the 95
  // others.
  std::string resourceSection = bytes.substr(image.At["section"], 40);
  for (int i = 0; i < 95; ++i) {
    std::string other(40, '\0');
    Put32(other, 12, 0x100000 + 0x1000 * i);  // elsewhere in memory, no file data
    bytes += other;
  }
  bytes += resourceSection;
  // 96 sections, one below the 97 that the damage test expects Open to refuse.
  Put16(bytes, pe + 6, 96);
  // The section table is found at the PE signature + 24 + the optional header's size, so this size
  // makes it begin at the old end of the file. The field has 16 bits, so the image before the
  // table must stay below 64 KB.
  Put16(bytes, pe + 20, table - (pe + 24));
  TCountingFile file(bytes);
  TResourceDirectory directory(file);
  ASSERT_TRUE(directory.Open());
  // Reset after Open, so that reading the table there is not counted and only the work of List is
  // measured.
  file.Reads = 0;
  TResourceData found[4];
  ASSERT_EQ(4, directory.List(10, "APPDATA", found, 4));
  EXPECT_EQ("MZ fr", bytes.substr(found[3].Offset, found[3].Size));
  // At most 60 reads, 15 for each language. Going through 96 headers again for each of the four
  // languages would take 384.
  EXPECT_GE(60, file.Reads) << "reads for four languages";
}

TEST(PackerInspection, TellsALauncherFromOtherFilesAndListsWhatItReplaces) {
  struct TRow {
    const char* Comment;
    std::string Bytes;
    TLauncherInspection::TKind Kind;
    std::vector<uint16_t> Payload, Edition, KeyPath;
  };
  TProgramImage damagedEdition = ProgramImage(Launcher({{10, "EDITIONID", 0, Stored("X")}}));
  // Raises the size in the data entry to 1 MB, far beyond the two bytes stored. The marker stays
  // sound, yet the row expects NotALauncher: a file whose values cannot be listed is not accepted
  // for packing.
  Put32(damagedEdition.Bytes, damagedEdition.At["data:10/EDITIONID/0"] + 4, 0x100000);
  // The expected languages are in directory order. In the packed launcher the payload's 0 comes
  // from the Launcher helper and its 1031 from the row.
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
    // The language lists are compared only for a launcher; for the other kinds the test says
    // nothing about them.
    if (row.Kind != TLauncherInspection::Launcher) continue;
    EXPECT_EQ(row.Payload, inspection.PayloadLanguages);
    EXPECT_EQ(row.Edition, inspection.EditionLanguages);
    EXPECT_EQ(row.KeyPath, inspection.KeyPathLanguages);
  }
}

// A written file passes only with the marker, exactly one payload language of the right size, and
// both values as requested. A second language is refused even when it holds the same bytes and
// language 0 is correct.
TEST(PackerCheck, AcceptsOnlyAFileWhereTheLauncherFindsWhatWasPacked) {
  struct TRow {
    const char* Comment;
    std::vector<TImageResource> Resources;
    const char* Expected;  // "" when the written file is right
  };
  const char* const NoSetup = "the written file does not hold the setup program";
  const char* const NoValues = "the written file does not hold the edition identifier and key path";
  // The values that the check is asked for. Rows reuse them by index and replace or drop one, so
  // that each row has a single reason to fail.
  const std::vector<TImageResource> values = {{10, "EDITIONID", 0, Stored("P_E_DEU_D")},
                                              {10, "KEYPATH", 0, Stored("SOFTWARE\\P")}};
  const TRow rows[] = {
      {"as packed", Launcher(values), ""},
      {"no marker", {{10, "APPDATA", 0, SetupProgram}}, "the written file is no launcher"},
      {"no payload", Launcher(values, false), NoSetup},
      {"a payload of another size", Launcher({values[0], values[1], {10, "APPDATA", 0, "MZ"}}, false), NoSetup},
      {"a second payload language left", Launcher({values[0], values[1], {10, "APPDATA", 1033, SetupProgram}}),
       NoSetup},
      {"another edition identifier", Launcher({{10, "EDITIONID", 0, Stored("P_E_ENU_D")}, values[1]}), NoValues},
      {"no key path", Launcher({values[0]}), NoValues},
      {"a key path without its NUL", Launcher({values[0], {10, "KEYPATH", 0, "SOFTWARE\\P"}}), NoValues},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    std::string bytes = ProgramImage(row.Resources).Bytes;
    TStringFile file(bytes);
    EXPECT_EQ(row.Expected,
              CheckPackedLauncher(file, static_cast<uint32_t>(SetupProgram.size()), "P_E_DEU_D", "SOFTWARE\\P"));
  }
}

// The two values are judged separately: a missing or unsound one falls back to its built-in value,
// while the other may still come from the file.
TEST(PackedSettings, ReplaceTheBuiltInValuesOnlyWhenSound) {
  const TLauncherSettings builtIn = {"SOFTWARE\\\"Quellonsoft\\Lexivane\"\\System",
                                     "Lexivane_Standard_ENU_Quellonsoft"};
  struct TRow {
    const char* Comment;
    std::vector<TImageResource> Values;
    const char* ExpectedKeyPath;
    const char* ExpectedEdition;
  };
  // Kept in a variable of its own because a row stores its c_str(), which must stay valid until
  // the loop below has ended.
  const std::string longest(MaxPackedValueLength, 'k');
  // Of two languages the first in the directory counts, here 1031 and not 0. The row with a NUL
  // inside gives the length 9 explicitly, as the literal would otherwise end after "X_Y" and be a
  // sound value.
  const TRow rows[] = {
      {"none packed", {}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"both packed",
       {{10, "KEYPATH", 0, Stored("SOFTWARE\\\"Example\\Lexivane\"\\System")},
        {10, "EDITIONID", 0, Stored("Lexivane_Pro_DEU_Example")}},
       "SOFTWARE\\\"Example\\Lexivane\"\\System",
       "Lexivane_Pro_DEU_Example"},
      {"only the edition identifier", {{10, "EDITIONID", 0, Stored("X_Y_FRA_Z")}}, builtIn.StoredKeyPath, "X_Y_FRA_Z"},
      {"the longest value", {{10, "KEYPATH", 0, Stored(longest)}}, longest.c_str(), builtIn.EditionIdentifier},
      {"the first of two languages",
       {{10, "EDITIONID", 1031, Stored("First_E_DEU_D")}, {10, "EDITIONID", 0, Stored("Second_E_DEU_D")}},
       builtIn.StoredKeyPath,
       "First_E_DEU_D"},
      // Unsound ones: the built-in value.
      {"one character too long",
       {{10, "KEYPATH", 0, Stored(longest + "k")}},
       builtIn.StoredKeyPath,
       builtIn.EditionIdentifier},
      {"empty", {{10, "EDITIONID", 0, Stored("")}}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"no data at all", {{10, "EDITIONID", 0, ""}}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"without its NUL", {{10, "EDITIONID", 0, "X_Y_FRA_Z"}}, builtIn.StoredKeyPath, builtIn.EditionIdentifier},
      {"a NUL inside",
       {{10, "EDITIONID", 0, Stored(std::string("X_Y\0FRA_Z", 9))}},
       builtIn.StoredKeyPath,
       builtIn.EditionIdentifier},
      {"a line break inside",
       {{10, "KEYPATH", 0, Stored("SOFTWARE\\A\r\nB")}},
       builtIn.StoredKeyPath,
       builtIn.EditionIdentifier},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    std::string bytes = ProgramImage(Launcher(row.Values)).Bytes;
    TStringFile file(bytes);
    // A new object for each row, so that a value loaded for one row cannot pass for the fallback
    // of the next.
    TPackedSettings settings(builtIn);
    settings.Load(file);
    EXPECT_STREQ(row.ExpectedKeyPath, settings.Settings.StoredKeyPath);
    EXPECT_STREQ(row.ExpectedEdition, settings.Settings.EditionIdentifier);
  }
}

TEST(PackedSettings, AValueIsReadOnlyWhenItFitsTheBuffer) {
  // The buffer on the heap, of exactly the documented size, so that the
  // sanitizer sees a read past it.
  for (size_t length : {size_t{1}, size_t{MaxPackedValueLength}, size_t{MaxPackedValueLength} + 1}) {
    SCOPED_TRACE(std::to_string(length) + " characters");
    std::string bytes = ProgramImage(Launcher({{10, "KEYPATH", 0, Stored(std::string(length, 'k'))}})).Bytes;
    TStringFile file(bytes);
    TResourceDirectory directory(file);
    ASSERT_TRUE(directory.Open());
    // 255 characters and the NUL. The dashes make sure that a NUL found later was written by
    // ReadPackedValue and was not there from the start.
    std::vector<char> buffer(MaxPackedValueLength + 1, '-');
    TPackedValueState state = ReadPackedValue(directory, file, "KEYPATH", buffer.data());
    // Lengths 1 and 255 are sound. With 256 characters the stored value takes 257 bytes, one more
    // than the buffer, and must be refused.
    EXPECT_EQ(length <= MaxPackedValueLength ? TPackedValueState::Sound : TPackedValueState::Unsound, state);
    if (state == TPackedValueState::Sound) EXPECT_EQ(std::string(length, 'k'), buffer.data());
  }
}

// Runs the whole path: the values are loaded from the launcher's own file, handed to the installer
// and end up in the registry, and the payload from that file is what runs.
TEST(PackedSettings, ALauncherRunWritesThePackedValues) {
  const TLauncherSettings builtIn = {"SOFTWARE\\\"Quellonsoft\\Lexivane\"\\System",
                                     "Lexivane_Standard_ENU_Quellonsoft"};
  TFakeLauncherSystem system;
  system.Payload = SetupProgram;
  // Set before Load, and not empty, so the fake serves this image and does not build its own
  // without the two values.
  system.OwnFile = ProgramImage(Launcher({{10, "EDITIONID", 0, Stored("Lexivane_Pro_DEU_Example")},
                                          {10, "KEYPATH", 0, Stored("SOFTWARE\\\"Example\\Lexivane\"\\System")}}))
                       .Bytes;
  TPackedSettings settings(builtIn);
  settings.Load(system);
  TQuellonInstaller installer(system, settings.Settings);
  EXPECT_EQ(0, installer.Run());
  // Exactly one key is written, and without the quotes that the packed value still contains.
  EXPECT_EQ(std::vector<std::string>{"SOFTWARE\\Example\\Lexivane\\System"}, system.RegistryWrites);
  EXPECT_EQ("Lexivane_Pro_DEU_Example", system.Registry["SOFTWARE\\Example\\Lexivane\\System|VersionID"]);
  EXPECT_EQ(SetupProgram, system.InstallerContentAtRun);
}

TEST(PackerArguments, TakeThreeFilesAndTheTwoValues) {
  struct TRow {
    const char* Comment;
    std::vector<std::string> Arguments;
    const char* ExpectedError;  // "" when accepted
    const char* ExpectedEdition;
    const char* ExpectedKeyPath;
  };
  const std::string longest(MaxPackedValueLength, 'e');
  const std::string tooLong = longest + "e";
  // Options may stand before or after the files. "--edition" is refused although "--edition-id"
  // begins with it, so names cannot be shortened; a single dash still makes a file name.
  const TRow rows[] = {
      {"three files", {"l.exe", "s.exe", "o.exe"}, "", "", ""},
      {"both values after the files",
       {"l.exe", "s.exe", "o.exe", "--edition-id", "P_E_DEU_D", "--key-path", "SOFTWARE\\\"X\\P\"\\S"},
       "",
       "P_E_DEU_D",
       "SOFTWARE\\\"X\\P\"\\S"},
      {"a value before the files", {"--key-path", "SOFTWARE\\K", "l.exe", "s.exe", "o.exe"}, "", "", "SOFTWARE\\K"},
      {"the longest value", {"l.exe", "s.exe", "o.exe", "--edition-id", longest}, "", longest.c_str(), ""},
      {"a file named with one dash", {"-l.exe", "s.exe", "o.exe"}, "", "", ""},
      {"no arguments", {}, "too few arguments", "", ""},
      {"two files", {"l.exe", "s.exe"}, "too few arguments", "", ""},
      {"four files", {"l.exe", "s.exe", "o.exe", "x.exe"}, "too many arguments", "", ""},
      {"an unknown option", {"l.exe", "s.exe", "o.exe", "--edition", "X"}, "unknown option --edition", "", ""},
      {"an option without its value", {"l.exe", "s.exe", "o.exe", "--key-path"}, "--key-path needs a value", "", ""},
      {"an empty value",
       {"l.exe", "s.exe", "o.exe", "--edition-id", ""},
       "--edition-id needs a value that is not empty",
       "",
       ""},
      {"a value too long",
       {"l.exe", "s.exe", "o.exe", "--key-path", tooLong},
       "--key-path is 256 characters long; the launcher takes at most 255",
       "",
       ""},
      {"a line break",
       {"l.exe", "s.exe", "o.exe", "--edition-id", "A\nB"},
       "--edition-id holds a control character (a line break, a tab, ...)",
       "",
       ""},
      {"an option given twice",
       {"l.exe", "s.exe", "o.exe", "--edition-id", "A", "--edition-id", "B"},
       "--edition-id is given twice",
       "",
       ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TPackRequest request;
    std::string error;
    bool accepted = ParsePackArguments(row.Arguments, request, error);
    EXPECT_EQ(std::string(row.ExpectedError), error);
    // The result and the error text must agree: accepted with an empty error, refused with a
    // message.
    EXPECT_EQ(error.empty(), accepted);
    if (!accepted) continue;
    // The files are taken in the order launcher, payload, output, with options and their values
    // left out of the count. The row that begins with --key-path therefore still expects l.exe
    // here.
    EXPECT_EQ(row.Arguments[0] == "-l.exe" ? "-l.exe" : "l.exe", request.Launcher);
    EXPECT_EQ("s.exe", request.Payload);
    EXPECT_EQ("o.exe", request.Output);
    // An option that was not given leaves its field empty, which cannot be confused with a given
    // value because an empty one is refused.
    EXPECT_EQ(row.ExpectedEdition, request.EditionIdentifier);
    EXPECT_EQ(row.ExpectedKeyPath, request.KeyPath);
  }
}

}  // namespace
