// The action registry and repository: type words, loading from the list
// section, and lookup by name.
#include "tests/native/SpineFixture.h"
#include "tests/native/TestActions.h"

namespace {

// Looks straight into the repository's own lists, which live in a single shared instance. Tests
// that load several lists in a row therefore call Restart before each one.
class ActionRepositoryTest : public SpineTest {
 protected:
  TPelmoraActionRepository& Repo() { return *TPelmoraActionRepository::Instance(); }
  // "Kind:Name" of every loaded action, in order.
  std::vector<std::string> Loaded() {
    std::vector<std::string> out;
    for (const auto& action : Repo().Actions) {
      // The kind shows which class was really created: anything that is not a TRecordingAction
      // counts as "Plain", which is how the fallback for unknown type words becomes visible.
      const char* kind = dynamic_cast<TRecordingAction*>(action.get()) ? "Record" : "Plain";
      out.push_back(std::string(kind) + ":" + action->Name);
    }
    return out;
  }
};

TEST_F(ActionRepositoryTest, BuiltInKindsRegisterInTheirOrderBeforeAnyLoading) {
  // Our own test kinds come after the built-in ones; the built-in words stand
  // in this order whatever the link order was.
  std::vector<std::string> words;
  for (const auto& entry : Repo().ActionClasses()) words.push_back(entry.TypeWord);
  const std::vector<std::string> expected = {"DetectProgram", "ExecuteProgram", "YesNoQuestion"};
  std::vector<std::string> builtIn;
  for (const auto& word : words)
    if (word.rfind("Test", 0) != 0) builtIn.push_back(word);
  // Install dialogs register later; compare the prefix that exists.
  ASSERT_GE(builtIn.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(builtIn.begin(), builtIn.begin() + 3), expected);
}

TEST_F(ActionRepositoryTest, TypeWordsMatchInAnyCaseAndReRegistrationReplacesTheClass) {
  EXPECT_EQ(Repo().FindActionClass("testrecord"), Repo().FindActionClass("TestRecord"));
  EXPECT_NE(Repo().FindActionClass("TESTRECORD"), nullptr);
  EXPECT_EQ(Repo().FindActionClass("TestRecordX"), nullptr);
  EXPECT_EQ(Repo().FindActionClass(""), nullptr);

  const size_t before = Repo().ActionClasses().size();
  Repo().RegisterActionClass(&CreateAction<TFailingLoadAction>, "TESTrecord", TPelmoraAction::Keys);
  EXPECT_EQ(Repo().ActionClasses().size(), before) << "a second registration must not add an entry";
  EXPECT_EQ(Repo().FindActionClass("TestRecord"), &CreateAction<TFailingLoadAction>);
  bool keptFirstSpelling = false;
  for (const auto& entry : Repo().ActionClasses())
    if (entry.TypeWord == "TestRecord") {
      keptFirstSpelling = true;
      EXPECT_EQ(entry.Keys, &TPelmoraAction::Keys) << "the keys go with the class that replaced the first";
    }
  EXPECT_TRUE(keptFirstSpelling);
}

// One list to load and the actions it must give. The order counts, because the whole vectors are
// compared.
struct LoadCase {
  const char* what;
  const char* ini;
  std::vector<std::string> expected;  // "Kind:Name" per loaded action
};

// The cases pin down that a list line's value is looked up by the line's name. With "A=One" and
// "A=Two" both lookups of A give One, so section One is loaded twice and section Two not at all. A
// bare line has the empty name, so its lookup finds the "=One" line when there is one; otherwise
// the value is empty and the section read is "PelmoraAction_" itself.
TEST_F(ActionRepositoryTest, LoadsOneActionPerListLine) {
  const LoadCase cases[] = {
      {"type word in lower case creates the registered class",
       "[PelmoraActionsList]\nA=One\n[PelmoraAction_One]\nType=testrecord\nName=First\n",
       {"Record:First"}},
      {"unknown, misspelt or missing type gives a plain action",
       "[PelmoraActionsList]\nA=One\nB=Two\nC=Three\n[PelmoraAction_One]\nType=Nope\nName=N1\n"
       "[PelmoraAction_Two]\nName=N2\n[PelmoraAction_Three]\nType=\nName=N3\n",
       {"Plain:N1", "Plain:N2", "Plain:N3"}},
      {"a listed section that does not exist gives a plain action without a name",
       "[PelmoraActionsList]\nA=Missing\n",
       {"Plain:"}},
      {"two lines with the same value load the same section twice",
       "[PelmoraActionsList]\nA=One\nB=One\n[PelmoraAction_One]\nType=TestRecord\nName=Same\n",
       {"Record:Same", "Record:Same"}},
      {"two lines with the same name both use the first line's value",
       "[PelmoraActionsList]\nA=One\nA=Two\n[PelmoraAction_One]\nType=TestRecord\nName=First\n"
       "[PelmoraAction_Two]\nType=TestRecord\nName=Second\n",
       {"Record:First", "Record:First"}},
      {"a bare line reads the prefix alone, or the value of the first line starting with '='",
       "[PelmoraActionsList]\nbare\n=One\n[PelmoraAction_One]\nType=TestRecord\nName=ViaEmptyName\n",
       {"Record:ViaEmptyName", "Record:ViaEmptyName"}},
      {"a bare line without any '=' line loads the bare prefix section",
       "[PelmoraActionsList]\nbare\n[PelmoraAction_]\nType=TestRecord\nName=Prefix\n",
       {"Record:Prefix"}},
      {"the action's name is its Name key, not its section name",
       "[PelmoraActionsList]\nA=Section\n[PelmoraAction_Section]\nType=TestRecord\nName=Real\n",
       {"Record:Real"}},
      {"a missing list section loads nothing", "[PelmoraAction_One]\nType=TestRecord\nName=X\n", {}},
      {"the first Type line counts",
       "[PelmoraActionsList]\nA=One\n[PelmoraAction_One]\nType=TestRecord\nType=Nope\nName=X\n",
       {"Record:X"}},
  };
  for (const LoadCase& c : cases) {
    // Each case starts afresh; actions left from the case before would show up in Loaded() and
    // break the comparison.
    Restart();
    LoadAll(c.ini);
    EXPECT_EQ(Loaded(), c.expected) << c.what;
  }
}

// The second of three actions throws while it loads. One was already stored and must stay, Bad
// must not be stored, and Three must never be reached, although its section is valid.
TEST_F(ActionRepositoryTest, AnErrorWhileLoadingKeepsEarlierActionsAndStops) {
  TMemIniFile ini(
      "[PelmoraActionsList]\nA=One\nB=Bad\nC=Three\n"
      "[PelmoraAction_One]\nType=TestRecord\nName=One\n"
      "[PelmoraAction_Bad]\nType=TestFailOnLoad\nName=Bad\n"
      "[PelmoraAction_Three]\nType=TestRecord\nName=Three\n");
  // Calls LoadFromIni directly so that the exception itself can be checked.
  EXPECT_THROW(Repo().LoadFromIni(ini), EOSError);
  EXPECT_EQ(Loaded(), std::vector<std::string>{"Record:One"});
}

// Two actions share the name "Go" and differ only in Next, so Next tells which of them was found.
// The third has no Name key and serves the lookup by the empty name.
TEST_F(ActionRepositoryTest, FindByNameIsExactAndReturnsTheFirst) {
  LoadAll(
      "[PelmoraActionsList]\nA=One\nB=Two\nC=Three\n"
      "[PelmoraAction_One]\nType=TestRecord\nName=Go\nNext=1\n"
      "[PelmoraAction_Two]\nType=TestRecord\nName=Go\nNext=2\n"
      "[PelmoraAction_Three]\nType=TestRecord\n");
  auto* go = dynamic_cast<TRecordingAction*>(Repo().FindByName("Go"));
  // An ASSERT, because the next check dereferences the pointer; it is null both when no action is
  // found and when it has another class.
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->Next, "1") << "the first of two actions with the same name";
  EXPECT_EQ(Repo().FindByName("go"), nullptr) << "names are case-sensitive";
  // The trailing space must count too: the name is neither trimmed nor matched by its beginning.
  EXPECT_EQ(Repo().FindByName("Go "), nullptr);
  ASSERT_NE(Repo().FindByName(""), nullptr) << "an action without Name is found by the empty name";
  EXPECT_EQ(Repo().FindByName("")->Name, "");
}

}  // namespace
