// Documents and addresses in the real menu program, with associations
// registered in the test's prefix: a file kind and the http protocol
// pointing at copies of the recording program. "OpenDocument" opens both,
// waits for the program that opened each and goes on; a menu entry naming
// a document opens it; "ExecuteProgram" on the same document starts
// nothing; a scheme of another kind reaches no handler.
#include "tests/e2e/ActionsE2E.h"
#include "tests/e2e/MenuSteps.h"

namespace {

using namespace ActionsE2E;

// The default value of a key below HKEY_CLASSES_ROOT, set for the test's
// life and put back after (or the key removed, when it was not there).
class ScopedClassValue {
 public:
  // Notes the state of the registry before anything is written, as the destructor restores from
  // these notes. Root is the first part of the key: "PelmoraE2E.Document" for the document's
  // command key. For ".pelmoradoc" the search finds no backslash, so substr takes the whole string
  // and Root equals Key.
  ScopedClassValue(const std::string& key, const std::string& value) : Key(key), Root(key.substr(0, key.find('\\'))) {
    HKEY handle;
    // This look must come before Set, because RegCreateKeyExA also makes the missing parents of a
    // key; afterwards the root would exist in every case.
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, Root.c_str(), 0, KEY_QUERY_VALUE, &handle) == ERROR_SUCCESS) {
      RootExisted = true;
      RegCloseKey(handle);
    }
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_QUERY_VALUE, &handle) == ERROR_SUCCESS) {
      char old[2048];
      DWORD size = sizeof old, type = 0;
      Existed = true;
      // The size returned counts the terminator when one was stored: "abc" gives 4 and the last
      // byte is cut, leaving 3 characters in Old. Set adds the terminator again when it writes the
      // text back.
      if (RegQueryValueExA(handle, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(old), &size) == ERROR_SUCCESS &&
          type == REG_SZ)
        Old.assign(old, size && old[size - 1] == '\0' ? size - 1 : size), HadValue = true;
      RegCloseKey(handle);
    }
    Set(value);
  }
  // Undoes the widest change first: a root that was not there goes with all below it, a key that
  // was not there goes under its surviving root, and a key that was there gets its old text back.
  ~ScopedClassValue() {
    // The keys made for the test go, from the first one made down.
    if (!RootExisted) {
      RegDeleteTreeA(HKEY_CLASSES_ROOT, Root.c_str());
      RegDeleteKeyA(HKEY_CLASSES_ROOT, Root.c_str());
    } else if (!Existed) {
      RegDeleteTreeA(HKEY_CLASSES_ROOT, Key.c_str());
      RegDeleteKeyA(HKEY_CLASSES_ROOT, Key.c_str());
    } else if (HadValue) {
      Set(Old);
    }
  }
  // A copy would carry the same notes, and its destructor would undo the registration while the
  // first object still needs it.
  ScopedClassValue(const ScopedClassValue&) = delete;
  ScopedClassValue& operator=(const ScopedClassValue&) = delete;

 private:
  // Shared by the constructor and the destructor. ASSERT_EQ returns from the function it stands
  // in, which GoogleTest allows in a void method but not in a constructor or destructor. When the
  // key cannot be made, the failure is recorded, the handle is left unused and the caller carries
  // on.
  void Set(const std::string& value) {
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, Key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr),
              ERROR_SUCCESS)
        << Key;
    // The null name means the key's default value; the added 1 stores the terminator that belongs
    // to a REG_SZ.
    RegSetValueExA(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(handle);
  }
  std::string Key, Root, Old;
  // RootExisted speaks of the first part of the key, Existed of the full key, and HadValue says
  // that Old holds text to put back, which may be empty.
  bool RootExisted = false, Existed = false, HadValue = false;
};

// A medium whose ".pelmoradoc" files open with "doc opener.exe" and whose
// http addresses with "web opener.exe": both record their runs and take
// their time, so a wait for them shows.
class DocumentMedium : public Medium {
 public:
  // A document takes two steps: the extension's default value names "PelmoraE2E.Document", and the
  // open command below that key names the opener. An http address needs just the command. The
  // quotes around %1 keep a path with spaces in one argument.
  explicit DocumentMedium(const std::string& name)
      : Medium(name),
        DocOpener(AddRecorder("doc opener.exe", "delay=700\n", "testprog_record_gui")),
        WebOpener(AddRecorder("web opener.exe", "delay=700\n", "testprog_record_gui")),
        Extension(".pelmoradoc", "PelmoraE2E.Document"),
        DocCommand("PelmoraE2E.Document\\shell\\open\\command", "\"" + DocOpener + "\" \"%1\""),
        WebCommand("http\\shell\\open\\command", "\"" + WebOpener + "\" \"%1\"") {
    MakeDir("Docs");
    WriteFile("Docs\\Manual.pelmoradoc", "the manual");
    AddRecorder("after.exe");
  }
  // Must stay declared ahead of the ScopedClassValue members: members are initialised in the order
  // of declaration, and both commands are built from these paths. On destruction the registrations
  // go first, then these strings, then the medium itself.
  const std::string DocOpener, WebOpener;

 private:
  ScopedClassValue Extension, DocCommand, WebCommand;
};

// The size check comes first because the subtraction would wrap round for a shorter text. With a
// text of 40 characters and an end of 23 the comparison starts at 17.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ActionsOpenDocumentE2E, ADocumentAndAnAddressOpenWithTheirProgramsOneAfterTheOther) {
  DocumentMedium medium("open document");
  medium.WriteFile("Pelmora.ini",
                   "[PelmoraMain]\r\nFirstAction=Manual\r\n"
                   "[PelmoraActionsList]\r\nA=Manual\r\nB=Web\r\nC=Refused\r\nD=After\r\n"
                   "[PelmoraAction_Manual]\r\nType=OpenDocument\r\nName=Manual\r\nDocument=Docs\\Manual.pelmoradoc\r\n"
                   "ActionAfter=Web\r\n"
                   "[PelmoraAction_Web]\r\nType=OpenDocument\r\nName=Web\r\n"
                   "Document=http://support.example.test/page?a=1\r\nActionAfter=Refused\r\n"
                   "[PelmoraAction_Refused]\r\nType=OpenDocument\r\nName=Refused\r\n"
                   "Document=pelmoraE2E:Docs\\Manual.pelmoradoc\r\nActionAfter=After\r\n"
                   "[PelmoraAction_After]\r\nType=ExecuteProgram\r\nName=After\r\nExePath=after.exe\r\n"
                   "ActionAfter=Exit\r\n");
  // The scheme of the refused address is registered too: it must still not run.
  ScopedClassValue scheme("pelmoraE2E\\shell\\open\\command", "\"" + medium.DocOpener + "\" \"%1\"");
  // The menu program starts in another folder, so the relative document is found only if it is
  // resolved against the medium.
  Rig::ScratchMedium elsewhere("open elsewhere");
  RunToEnd(medium, elsewhere.Dir());

  const auto doc = medium.Runs("doc opener.exe");
  const auto web = medium.Runs("web opener.exe");
  const auto after = medium.Runs("after.exe");
  // The refused scheme is registered with this same opener, so a run of its handler would show
  // here as a second record.
  ASSERT_EQ(doc.size(), 1u) << "the document was not opened once (or the refused scheme ran its handler)";
  ASSERT_EQ(web.size(), 1u) << "the address was not opened once";
  ASSERT_EQ(after.size(), 1u) << "the chain did not go on";
  EXPECT_TRUE(EndsWith(doc[0].CommandLine, "Docs\\Manual.pelmoradoc\"")) << doc[0].CommandLine;
  EXPECT_NE(doc[0].CommandLine.find(medium.Dir()), std::string::npos)
      << "the relative document is the medium's file: " << doc[0].CommandLine;
  // The opening quote is part of the expected text too: the address must arrive whole, query
  // included, as one argument.
  EXPECT_TRUE(EndsWith(web[0].CommandLine, "\"http://support.example.test/page?a=1\"")) << web[0].CommandLine;
  // Both programs had ended, each before the next action began.
  ASSERT_GE(doc[0].End, 0) << "the document's program was still running when the menu program ended";
  // End stays -1 until the log has its end line, and every real start time is greater than that.
  // Without these two checks the comparisons below would pass for a program that never ended.
  ASSERT_GE(web[0].End, 0) << "the address's program was still running when the menu program ended";
  EXPECT_GT(web[0].Start, doc[0].End) << "the address opened before the document's program had ended";
  EXPECT_GT(after[0].Start, web[0].End) << "the chain went on before the address's program had ended";
}

TEST(ActionsOpenDocumentE2E, AMenuEntryOpensTheDocumentWhileExecuteProgramStartsNothing) {
  DocumentMedium medium("open entry");
  // Replaces the menu program under the same file name with the build that knows
  // TestLaunchInstaller.
  medium.Exe = medium.AddProgram(Rig::TestProgram("testprog_pelmora_launch"), "Pelmora.exe");
  medium.WriteFile("Pelmora.ini",
                   "[PelmoraMain]\r\nFirstAction=Launch\r\n"
                   "[PelmoraActionsList]\r\nA=Launch\r\nB=Execute\r\nC=After\r\n"
                   "[PelmoraAction_Launch]\r\nType=TestLaunchInstaller\r\nName=Launch\r\n"
                   "ExePath=Docs\\Manual.pelmoradoc\r\nExeParams=/ignored\r\nWait=True\r\nNext=Execute\r\n"
                   "[PelmoraAction_Execute]\r\nType=ExecuteProgram\r\nName=Execute\r\n"
                   "ExePath=Docs\\Manual.pelmoradoc\r\nActionAfter=After\r\n"
                   "[PelmoraAction_After]\r\nType=ExecuteProgram\r\nName=After\r\nExePath=after.exe\r\n"
                   "ActionAfter=Exit\r\n");
  RunToEnd(medium, medium.Dir());

  const auto doc = medium.Runs("doc opener.exe");
  const auto after = medium.Runs("after.exe");
  // Launch and Execute name the same document, so the count tells them apart: 0 means the entry
  // failed to open it, 2 that ExecuteProgram opened it as well.
  ASSERT_EQ(doc.size(), 1u) << "the entry did not open the document, or ExecuteProgram opened it too";
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(EndsWith(doc[0].CommandLine, "Docs\\Manual.pelmoradoc\"")) << doc[0].CommandLine;
  // The entry has ExeParams set, yet a document's program gets the document alone.
  EXPECT_EQ(doc[0].CommandLine.find("/ignored"), std::string::npos) << doc[0].CommandLine;
  ASSERT_GE(doc[0].End, 0) << "the document's program was still running when the menu program ended";
  EXPECT_GT(after[0].Start, doc[0].End) << "the entry's wait did not hold the chain until the program had ended";
}

// The XP-style menu's "Documentation" panel: the manual and the support
// page, each opened by the panel's button with its program, the group's
// ActionAfter once that program has ended.
TEST(ActionsOpenDocumentE2E, ADocumentationPanelOpensItsEntriesWithTheirPrograms) {
  // The entry is an index into the panel's list. The document is compared by the tail of its path,
  // the address as a complete quoted argument.
  const struct Row {
    int entry;
    const char* opener;
    const char* argument;
  } rows[] = {
      {0, "doc opener.exe", "Docs\\Manual.pelmoradoc\""},
      {1, "web opener.exe", "\"http://support.example.test/\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.opener);
    // A medium for each row starts with logs of its own, so one run is expected in each pass.
    DocumentMedium medium("open panel");
    medium.WriteFile("Pelmora.ini",
                     "[PelmoraMain]\r\nFirstAction=Menu\r\n[PelmoraActionsList]\r\nA1=Menu\r\nA2=After\r\n"
                     "[PelmoraAction_Menu]\r\nType=InstallDialogXP\r\nName=Menu\r\nTitle=T\r\nHeaderCaption=H\r\n"
                     "Caption=C\r\nInstallButtonCaption=I\r\nExitButtonCaption=X\r\nGroupCount=1\r\nGroup0=Docs\r\n"
                     "[PelmoraAction_After]\r\nType=ExecuteProgram\r\nName=After\r\nExePath=after.exe\r\n"
                     "ActionAfter=Exit\r\n"
                     "[InstallerGroupsList]\r\nG=Docs\r\n"
                     "[InstallerGroup_Docs]\r\nName=Docs\r\nTitle=TD\r\nCount=2\r\nActionAfter=After\r\n"
                     "Installer0_Caption=CapManual\r\nInstaller0_ExePath=PathManual\r\n"
                     "Installer1_Caption=CapSupport\r\nInstaller1_ExePath=PathSupport\r\n"
                     "[Strings_All]\r\nT=E2E Documentation\r\nH=Welcome\r\nC=Read:\r\nI=&Open\r\nX=Exit\r\n"
                     "TD=Documentation\r\nCapManual=Manual\r\nCapSupport=Support\r\n"
                     "PathManual=Docs\\Manual.pelmoradoc\r\nPathSupport=http://support.example.test/\r\n");
    Rig::Process program(medium.Exe, medium.Dir());
    HWND list = nullptr, button = nullptr;
    HWND dialog =
        MenuSteps::WaitForMenu(program, "E2E Documentation", "the list to show its first entry", [&](HWND menu) {
          // Fills both handles for use after the wait; they are looked up again at each try, since
          // the controls may not exist yet at the first.
          for (const Rig::Control& c : Rig::Controls(menu)) {
            if (c.ClassName == "ComboBox") list = c.Handle;
            if (c.ClassName == "Button") button = c.Handle;
          }
          return list && button && Rig::ComboSelection(list) == 0;
        });
    ASSERT_NE(dialog, nullptr);
    Rig::SelectComboItem(list, row.entry);
    // The button opens whatever is selected, so it must not be pressed before the choice has
    // arrived. For entry 0 this holds at once.
    ASSERT_TRUE(Rig::WaitUntil("the entry to be chosen", [&] { return Rig::ComboSelection(list) == row.entry; }));
    Rig::Press(button);
    EXPECT_TRUE(Rig::WaitGone(dialog)) << "the menu closes for the entry";
    MenuSteps::ExpectEndsWithZero(program);
    const auto opened = medium.Runs(row.opener);
    const auto after = medium.Runs("after.exe");
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(EndsWith(opened[0].CommandLine, row.argument)) << opened[0].CommandLine;
    // Checked before the comparison below, which an End of -1 would satisfy.
    ASSERT_GE(opened[0].End, 0) << "the program was still running when the menu program ended";
    EXPECT_GT(after[0].Start, opened[0].End) << "the group's ActionAfter ran before the program had ended";
  }
}

}  // namespace
