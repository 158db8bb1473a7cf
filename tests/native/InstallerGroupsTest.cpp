// Installer groups: loading entries through the string pool, separators,
// counts and lookups.
#include "tests/native/SpineFixture.h"

namespace {

// The tests load ini text and compare what the repository holds. Entries turns a group into one
// string per entry, so that a single comparison covers the number, the order and the fields of the
// entries.
class InstallerGroupsTest : public SpineTest {
 protected:
  // Asked for at every use, so no test keeps a reference across TPelmora::FreeAll.
  TInstallerGroupRepository& Repo() { return *TInstallerGroupRepository::Instance(); }
  // "caption|path|params" for each entry of a group.
  static std::vector<std::string> Entries(const TInstallerGroup& group) {
    std::vector<std::string> out;
    for (int i = 0; i < group.Count(); ++i) {
      // The group owns the entry; its strings are copied into the result.
      const TInstallerExe* e = group.Installer(i);
      out.push_back(e->Caption + "|" + e->ExePath + "|" + e->ExeParams);
    }
    return out;
  }
};

const char Pool[] =
    "[Strings_All]\nCapA=Product A\nPathA=setup\\a.exe\nParA=/quiet\nTitleT=Tools\nDash=-\n"
    "CapB=Product B\nPathB=b.exe\n";

// Captions, paths and parameters are names of strings: Installer0 gives CapA, PathA and ParA,
// which become "Product A", "setup\a.exe" and "/quiet". Names the pool lacks, here "a-b" and
// "NotInPool", become empty text. Installer3 is complete, but with Count=3 only the indexes 0 to 2
// are read.
TEST_F(InstallerGroupsTest, EntriesResolveThroughThePool) {
  LoadAll(std::string(Pool) +
          "[InstallerGroupsList]\nG=Tools\n"
          "[InstallerGroup_Tools]\nName=Tools\nCount=3\nActionAfter=Done\nTitle=TitleT\n"
          "IconFilePath=tools.ico\nIcon16FilePath=tools16.ico\n"
          "Installer0_Caption=CapA\nInstaller0_ExePath=PathA\nInstaller0_ExeParams=ParA\n"
          "Installer1_Caption=-\n"
          "Installer2_Caption=a-b\nInstaller2_ExePath=NotInPool\n"
          "Installer3_Caption=CapB\nInstaller3_ExePath=PathB\n");
  ASSERT_EQ(Repo().Groups.size(), 1u);
  const TInstallerGroup& g = *Repo().Groups[0];
  EXPECT_EQ(g.Name, "Tools");
  EXPECT_EQ(g.ActionAfter, "Done");
  EXPECT_EQ(g.Title, "Tools");
  EXPECT_EQ(g.IconFilePath, "tools.ico") << "icon paths are plain text";
  EXPECT_EQ(g.Icon16FilePath, "tools16.ico");
  EXPECT_EQ(Entries(g), (std::vector<std::string>{
                            "Product A|setup\\a.exe|/quiet",  // all three through the pool
                            "-||",                            // "-" is a separator, no lookup
                            "||",  // a caption merely containing "-" is a string name; unknown path is empty
                        }))
      << "entries at or beyond Count are ignored";
}

// A count that is negative, missing or not a number loads as 0, while "$2" is read as hexadecimal.
// The text has keys for entries 0 and 2 only, so Count=3 has a hole at index 1.
TEST_F(InstallerGroupsTest, CountRules) {
  struct Row {
    const char* what;
    const char* count;  // nullptr: no Count key
    int expected;
  } rows[] = {
      {"zero", "0", 0},        {"negative", "-3", 0},    {"text", "three", 0},
      {"missing", nullptr, 0}, {"hexadecimal", "$2", 2}, {"gap in the numbering gives an empty entry", "3", 3},
  };
  for (const Row& r : rows) {
    // Without this the groups of the previous row could still be there, and the check for exactly
    // one group would not speak for this row.
    TPelmora::FreeAll();
    std::string ini = "[InstallerGroupsList]\nG=X\n[InstallerGroup_X]\nName=X\n";
    if (r.count) ini += std::string("Count=") + r.count + "\n";
    ini += "Installer0_Caption=-\nInstaller2_Caption=-\n";
    LoadAll(ini);
    ASSERT_EQ(Repo().Groups.size(), 1u) << r.what;
    EXPECT_EQ(Repo().Groups[0]->Count(), r.expected) << r.what;
  }
  // This looks at what the last row left loaded, so the row with Count=3 has to stay last in the
  // table.
  EXPECT_EQ(Entries(*Repo().Groups[0]), (std::vector<std::string>{"-||", "||", "-||"}));
}

// 2147483647 is the largest 32-bit signed integer. The load has to refuse it before creating
// entries, and the message has to name the number; 10000 must still load, even though no entry has
// a key.
TEST_F(InstallerGroupsTest, AHugeCountIsALoadingErrorNotAnEndlessLoad) {
  TMemIniFile ini("[InstallerGroupsList]\nG=X\n[InstallerGroup_X]\nName=X\nCount=2147483647\n");
  try {
    Repo().LoadFromIni(ini);
    // Reached only when nothing was thrown. FAIL records the failure and returns from the test, so
    // the catch below does not see it.
    FAIL() << "expected a loading error";
  } catch (const EConfigError& e) {
    EXPECT_NE(e.Message().find("2147483647"), std::string::npos) << e.Message();
  }
  TMemIniFile atLimit("[InstallerGroupsList]\nG=X\n[InstallerGroup_X]\nName=X\nCount=10000\n");
  EXPECT_NO_THROW(Repo().LoadFromIni(atLimit));
}

TEST_F(InstallerGroupsTest, ListSectionRulesAndLookups) {
  // Five list lines give five groups in the order of the list. [InstallerGroup_Two] is never read,
  // because the second A takes the value of the first, and so the lookup of "Two" finds nothing.
  LoadAll(
      "[InstallerGroupsList]\nA=One\nA=Two\nB=Case\nbare\nC=Missing\n"
      "[InstallerGroup_One]\nName=Same\nActionAfter=first\n"
      "[InstallerGroup_Two]\nName=Two\n"
      "[InstallerGroup_Case]\nName=same\n"
      "[InstallerGroup_]\nName=Prefix\n");
  std::vector<std::string> names;
  for (const auto& g : Repo().Groups) names.push_back(g->Name);
  // A=Two reuses the first A's value; the bare line reads the bare prefix
  // section; a missing section gives an empty group.
  EXPECT_EQ(names, (std::vector<std::string>{"Same", "Same", "same", "Prefix", ""}));
  ASSERT_NE(Repo().FindByName("Same"), nullptr);
  // Groups 0 and 1 are both named "Same", so only the address tells which of them was found.
  EXPECT_EQ(Repo().FindByName("Same"), Repo().Groups[0].get()) << "the first loaded wins";
  EXPECT_EQ(Repo().FindByName("same"), Repo().Groups[2].get()) << "names are case-sensitive";
  EXPECT_EQ(Repo().FindByName("Two"), nullptr);
  EXPECT_EQ(Repo().Groups[4]->Count(), 0);
}

// The bare prefix section exists, but it is read only when a list line leads to it, and here the
// list has no lines.
TEST_F(InstallerGroupsTest, AnEmptyListSectionLoadsNothing) {
  LoadAll("[InstallerGroupsList]\n[InstallerGroup_]\nName=X\n");
  EXPECT_TRUE(Repo().Groups.empty());
}

TEST_F(InstallerGroupsTest, InstallerIndexOutOfBoundsRaisesTheListError) {
  TInstallerGroup group;
  group.Add(std::unique_ptr<TInstallerExe>(new TInstallerExe("a", "b", "c")));
  EXPECT_EQ(group.Installer(0)->Caption, "a");
  // With one entry only index 0 is valid: -1 lies below the range, 1 is the first index past the
  // end and 7 is well beyond it.
  for (int bad : {-1, 1, 7}) {
    try {
      group.Installer(bad);
      FAIL() << "index " << bad;
    } catch (const EListError& e) {
      EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(bad) + ")");
    }
  }
}

// The line "=NotThis" gives the empty name a value. Count=1 without an Installer0_Caption key
// makes the caption that empty name, which is looked up; the empty Title skips the lookup.
TEST_F(InstallerGroupsTest, EmptyTitleNeedsNoPoolEntry) {
  // An empty Title stays empty even when the pool defines the empty name.
  LoadAll("[Strings_All]\n=NotThis\n[InstallerGroupsList]\nG=X\n[InstallerGroup_X]\nName=X\nTitle=\nCount=1\n");
  EXPECT_EQ(Repo().Groups[0]->Title, "");
  EXPECT_EQ(Repo().Groups[0]->Installer(0)->Caption, "NotThis") << "captions are always looked up";
}

}  // namespace
