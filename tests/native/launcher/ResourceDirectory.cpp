// The walk through a program file's resource directory: every language of
// a resource where it lies in the file, 32-bit and 64-bit programs, and
// damaged directories.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "LauncherFiles.h"
#include "ProgramImage.h"
#include "launcher/PayloadLocator.h"

namespace {

using namespace ImageBytes;

std::string Languages(const std::vector<TResourceData>& found, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(found.size()); ++i) {
    text += (i ? "," : "") + std::to_string(found[i].Language);
  }
  return text;
}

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
      for (const TImageResource& resource : row.Resources) {
        std::string name = resource.Name;
        for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        if (resource.Type != 10 || name != row.Name || resource.Language != found[i].Language) continue;
        EXPECT_EQ(resource.Data, image.Bytes.substr(found[i].Offset, found[i].Size));
      }
    }
    // A list shorter than the count is filled as far as it goes.
    TResourceData first = {0xFFFF, 0, 0};
    EXPECT_EQ(row.ExpectedCount, directory.List(10, row.Name, &first, 1));
    if (count > 0) EXPECT_EQ(found[0].Language, first.Language);
  }
}

TEST(ResourceDirectory, RefusesAProgramOrADirectoryThatIsDamaged) {
  const int32_t NotAProgram = -2;  // Open refuses the file
  const int32_t Damaged = TResourceDirectory::Damaged;
  struct TRow {
    const char* Comment;
    std::function<void(TProgramImage&)> Damage;
    int32_t Expected;  // count of "APPDATA" languages, Damaged or NotAProgram
  };
  auto put = [](const char* key, uint32_t delta, uint32_t value) {
    return [=](TProgramImage& i) { Put32(i.Bytes, i.At.at(key) + delta, value); };
  };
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
         const uint32_t second = i.At["section"] + 40;
         Put32(i.Bytes, second + 12, 0x2000);       // its address
         Put32(i.Bytes, second + 16, 0x100);        // its file data's size
         Put32(i.Bytes, second + 20, 0xFFFFFF80u);  // and place
         Put32(i.Bytes, i.At["data:10/APPDATA/1033"], 0x2010);
         Put32(i.Bytes, i.At["data:10/APPDATA/1033"] + 4, 0x80);
       },
       Damaged},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TProgramImage image = ProgramImage(Launcher({{10, "APPDATA", 1033, "MZ en"}}));
    if (row.Damage) row.Damage(image);
    TStringFile file(image.Bytes);
    TResourceDirectory directory(file);
    TResourceData found[2];
    int32_t result = directory.Open() ? directory.List(10, "APPDATA", found, 2) : NotAProgram;
    EXPECT_EQ(row.Expected, result);
    uint32_t offset = 0, size = 0;
    EXPECT_EQ(row.Expected > 0, FindRawDataResource(file, "APPDATA", offset, size));
  }
}

TEST(ResourceDirectory, DataThatTheFileDoesNotHoldWholeIsDamaged) {
  // The section's header claims more file data than the file holds: the
  // directory is there, the payload's last byte is not.
  TProgramImage image = ProgramImage(Launcher({{10, "APPDATA", 1033, std::string(100, 'x')}}));
  std::string cut = image.Bytes.substr(0, image.At["bytes:10/APPDATA/1033"] + 99);
  TStringFile file(cut);
  TResourceDirectory directory(file);
  ASSERT_TRUE(directory.Open());
  EXPECT_EQ(1, directory.List(10, "QUELLONLAUNCHER", nullptr, 0));
  EXPECT_EQ(TResourceDirectory::Damaged, directory.List(10, "APPDATA", nullptr, 0));
  cut.push_back('x');
  EXPECT_EQ(2, directory.List(10, "APPDATA", nullptr, 0));
}

// Counts the reads, to show how much work a damaged directory costs.
class TCountingFile : public TStringFile {
 public:
  using TStringFile::TStringFile;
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
  const uint32_t pe = image.At["pe"], table = static_cast<uint32_t>(bytes.size());
  std::string resourceSection = bytes.substr(image.At["section"], 40);
  for (int i = 0; i < 95; ++i) {
    std::string other(40, '\0');
    Put32(other, 12, 0x100000 + 0x1000 * i);  // elsewhere in memory, no file data
    bytes += other;
  }
  bytes += resourceSection;
  Put16(bytes, pe + 6, 96);
  Put16(bytes, pe + 20, table - (pe + 24));
  TCountingFile file(bytes);
  TResourceDirectory directory(file);
  ASSERT_TRUE(directory.Open());
  file.Reads = 0;
  TResourceData found[4];
  ASSERT_EQ(4, directory.List(10, "APPDATA", found, 4));
  EXPECT_EQ("MZ fr", bytes.substr(found[3].Offset, found[3].Size));
  EXPECT_GE(60, file.Reads) << "reads for four languages";
}

}  // namespace
