// Opening documents and addresses: which names are documents, programs,
// addresses or refused; "OpenDocument" opening through the shell on the
// worker, waiting only for a process Windows hands back and always going
// on; and menu entries that open documents while programs start as before.
#include "actions/ExecuteProgramActions.h"
#include "actions/OpenDocumentActions.h"
#include "actions/OpenDocumentTarget.h"
#include "menus/InstallerGroups.h"
#include "platform/headless/ProcessControls.h"
#include "platform/headless/ThreadControls.h"
#include "tests/native/SpineFixture.h"

namespace {

// Only the last part of a path and its last extension count, in any case of letters:
// "Docs.v2\Setup" has no extension and is a program, "Setup.exe.txt" is a document. One letter
// before a colon is a drive, so "E:Readme.txt" passes while "1:\x.txt" is refused, as is a second
// colon in "C:\a:stream". A web address needs its "//", which "http:example.com" lacks.
TEST(OpenKindTest, NamesAreTakenByTheirExtensionAndSchemesByTheirStart) {
  const struct {
    const char* target;
    TOpenKind kind;
  } rows[] = {
      {"Setup\\Setup.exe", TOpenKind::Program},
      {"SETUP.EXE", TOpenKind::Program},
      {"Tools\\run.bat", TOpenKind::Program},
      {"Tools\\run.CMD", TOpenKind::Program},
      {"old.com", TOpenKind::Program},
      {"Saver.scr", TOpenKind::Program},
      {"Dos.pif", TOpenKind::Program},
      {"Setup\\Setup", TOpenKind::Program},  // the system starts Setup.exe
      {"", TOpenKind::Program},
      {"C:\\Program Files\\Tool\\tool.exe", TOpenKind::Program},
      {"Docs.v2\\Setup", TOpenKind::Program},  // a dot in a folder's name only
      {"Docs\\Manual.pdf", TOpenKind::Document},
      {"Readme.txt", TOpenKind::Document},
      {"D:\\Docs\\Manual.PDF", TOpenKind::Document},
      {"E:Readme.txt", TOpenKind::Document},
      {"Setup\\Product.msi", TOpenKind::Document},
      {"Start.lnk", TOpenKind::Document},
      {"Setup.exe.txt", TOpenKind::Document},
      {"\\\\server\\share\\Manual.pdf", TOpenKind::Document},
      {"https://support.example.com/", TOpenKind::Address},
      {"HTTP://example.com/a?b=c", TOpenKind::Address},
      {"mailto:support@example.com", TOpenKind::Address},
      {"file:///C:/Windows/notepad.exe", TOpenKind::Refused},
      {"ms-settings:", TOpenKind::Refused},
      {"javascript:alert(1)", TOpenKind::Refused},
      {"ftp://example.com/", TOpenKind::Refused},
      {"http:example.com", TOpenKind::Refused},
      {"Docs\\a:b.txt", TOpenKind::Refused},
      {"C:\\a:stream", TOpenKind::Refused},
      {"1:\\x.txt", TOpenKind::Refused},
  };
  // EXPECT and not ASSERT, so one wrong row does not hide the others; the kinds are compared as
  // plain numbers.
  for (const auto& row : rows)
    EXPECT_EQ(static_cast<int>(OpenKindOf(row.target)), static_cast<int>(row.kind)) << row.target;
}

class OpenDocumentActionTest : public SpineTest {
 protected:
  // The given lines continue the action's section, so keys have to come first; a new section may
  // follow them, as the test of the literal document does with [Strings_All].
  static TOpenDocumentAction& Load(const std::string& lines) {
    LoadAll("[PelmoraActionsList]\nA=Open\n[PelmoraAction_Open]\nType=OpenDocument\nName=Open\n" + lines);
    auto* action = dynamic_cast<TOpenDocumentAction*>(TPelmoraActionRepository::Instance()->FindByName("Open"));
    // The cast gives null for a missing action as well as for one of another type. Throwing here
    // reports that clearly, before a test uses the pointer.
    if (!action) throw std::runtime_error("\"OpenDocument\" did not create a TOpenDocumentAction");
    return *action;
  }
};

// Each row sets up how the shell answers, runs one Execute and checks three things: whether the
// shell was asked, whether the action waited, and that it went on to "Next" in every case,
// failures included.
TEST_F(OpenDocumentActionTest, OpensOnTheWorkerWaitsForAHandedBackProcessAndAlwaysGoesOn) {
  // The answers of the simulated shell. Both consent values demand elevation for the document, and
  // only ConsentRefused turns it down as well.
  enum Setup { Plain, NoProcess, NoProgram, Missing, ConsentRefused, ConsentGiven };
  const struct Row {
    const char* what;
    const char* document;
    Setup setup;
    bool opened;  // the shell was asked
    bool waits;   // the action returns only once the process has ended
  } rows[] = {
      {"a document with its program's process", "Docs\\Manual.pdf", Plain, true, true},
      {"an address", "https://support.example.com/", Plain, true, true},
      {"a mail address", "mailto:support@example.com", Plain, true, true},
      {"a program already running took it: no process, on at once", "https://example.com/", NoProcess, true, false},
      {"no program for the kind", "Data.xyz", NoProgram, true, false},
      {"a missing file", "Missing.pdf", Missing, true, false},
      {"consent refused for a program that needs rights", "Admin.cfg", ConsentRefused, true, false},
      {"consent given", "Admin.cfg", ConsentGiven, true, true},
      {"a scheme of its own is never handed over", "ms-settings:windowsupdate", Plain, false, false},
      {"a file address is never handed over", "file:///C:/Windows/notepad.exe", Plain, false, false},
      {"a path with a stream's colon is refused", "Readme.txt:hidden", Plain, false, false},
  };
  for (const Row& row : rows) {
    // Starts are counted per row and read at index 0, so the record of the previous row has to be
    // gone first.
    Restart();
    switch (row.setup) {
      case Plain:
        break;
      case NoProcess:
        Headless::OpenWithoutProcess(row.document);
        break;
      case NoProgram:
        Headless::NoProgramFor(row.document);
        break;
      case Missing:
        Headless::FailProcessStartOf(row.document);
        break;
      case ConsentRefused:
        Headless::RequireElevationFor(row.document);
        Headless::RefuseConsent(true);
        break;
      case ConsentGiven:
        Headless::RequireElevationFor(row.document);
        break;
    }
    // A held process does not end by itself. If the action waits, only the hook below can let it
    // go on.
    Headless::HoldProcesses(true);
    bool exited = false;
    // The program ends after a few passes of the waiting loop, once the
    // worker waits on it: the windows were served meanwhile.
    Headless::OnProcessMessages = [&] {
      // The pass number is tested first and row.waits before the waiters, so rows without a
      // process to wait for never ask about one. The process is ended only when the worker is
      // known to be waiting on it, not merely about to.
      if (Headless::ProcessMessagesCount() == 3 && row.waits && Headless::WaitForProcessWaiters(0)) {
        Headless::ExitProcess(0, 0);
        exited = true;
      }
    };
    TOpenDocumentAction& action = Load(std::string("Document=") + row.document + "\nActionAfter=Next\n");
    std::string next = action.Name;
    action.Execute(next);
    EXPECT_EQ(next, "Next") << row.what;
    // "exited" is set only in the hook, so true means that Execute was still serving messages when
    // the process ended. In the other rows it stays false, and coming this far shows that Execute
    // returned without any process ending.
    EXPECT_EQ(exited, row.waits) << row.what;
    const auto starts = Headless::ProcessStarts();
    // Zero starts for a refused name means that it was turned down before the shell was asked; a
    // failed opening still counts as one start.
    ASSERT_EQ(starts.size(), row.opened ? 1u : 0u) << row.what;
    if (row.opened) {
      EXPECT_TRUE(starts[0].Opened) << row.what;
      EXPECT_EQ(starts[0].CommandLine, row.document) << row.what << ": the document as written";
      // Opening through the shell can take long, so it has to happen on the worker and not on the
      // thread that serves the windows.
      EXPECT_FALSE(starts[0].OnMainThread) << row.what;
    }
    // A process handle that the shell hands back must be closed on every path.
    EXPECT_EQ(Headless::OpenProcessHandleCount(), 0) << row.what;
    // A document that cannot be opened is passed over without a message to the user.
    EXPECT_TRUE(Headless::MessageBoxes().empty()) << row.what;
    // The hook refers to "row" and "exited", which end with this pass of the loop.
    Headless::OnProcessMessages = nullptr;
  }
}

// The pool does define ReadmePath as "Readme.txt", so a lookup would show: the shell must receive
// "ReadmePath" itself, unlike the path of an installer entry loaded from a group.
TEST_F(OpenDocumentActionTest, TheDocumentIsUsedLiterallyAndAMissingOneOpensNothing) {
  TOpenDocumentAction& action = Load("Document=ReadmePath\nActionAfter=Next\n[Strings_All]\nReadmePath=Readme.txt\n");
  std::string next = action.Name;
  action.Execute(next);
  EXPECT_EQ(Headless::ProcessStarts().at(0).CommandLine, "ReadmePath");
  EXPECT_EQ(next, "Next");

  Restart();
  TOpenDocumentAction& empty = Load("ActionAfter=Next\n");
  // "next" still holds "Next" from the first half. Without this line the check below would pass
  // even if Execute did nothing.
  next = empty.Name;
  empty.Execute(next);
  EXPECT_EQ(next, "Next");
  ASSERT_EQ(Headless::ProcessStarts().size(), 1u);
  // A missing Document is not skipped: the attempt is recorded, but no process comes of it.
  EXPECT_FALSE(Headless::ProcessStarts()[0].Created);
}

// The error reaches the caller, and "next" keeps the action's own name. The following action may
// therefore be stored only after the worker has been created.
TEST_F(OpenDocumentActionTest, ARunnerThatCannotBeCreatedLeavesTheNextActionAlone) {
  TOpenDocumentAction& action = Load("Document=Readme.txt\nActionAfter=Next\n");
  // Set after the load, so that the failure falls on the thread that Execute needs.
  Headless::SetThreadCreationFails(true);
  std::string next = action.Name;
  EXPECT_THROW(action.Execute(next), EThread);
  EXPECT_EQ(next, "Open");
}

// The same paths go two ways. A menu entry chooses by the kind of its name, while ExecuteProgram
// starts everything as a program. A refused scheme such as "ms-settings:" is still started by a
// menu entry, although OpenDocument never hands it over.
TEST_F(OpenDocumentActionTest, MenuEntriesOpenDocumentsAndStartProgramsAsBeforeWhileExecuteProgramOnlyStarts) {
  const struct Row {
    const char* what;
    const char* path;
    bool opened;
    // A started program is recorded with its path in quotes, a space and the parameters: "run.cmd"
    // with /lang. An opened target is recorded bare, and its /lang is dropped.
    const char* recorded;  // the command line or the target as the fake saw it
  } rows[] = {
      {"a program with its parameters", "Setup\\Setup.exe", false, "\"Setup\\Setup.exe\" /lang"},
      {"a batch file", "run.cmd", false, "\"run.cmd\" /lang"},
      {"a name without extension is a program", "Setup\\Setup", false, "\"Setup\\Setup\" /lang"},
      {"a document: opened, without parameters", "Docs\\Manual.pdf", true, "Docs\\Manual.pdf"},
      {"an installer package", "Setup\\Product.msi", true, "Setup\\Product.msi"},
      {"an address", "https://support.example.com/", true, "https://support.example.com/"},
      {"another scheme starts as a program, as before", "ms-settings:", false, "\"ms-settings:\" /lang"},
  };
  for (const Row& row : rows) {
    // Waiting or not must make no difference to what is started. Processes are not held here, so
    // the waiting run needs no hook to end it.
    for (const bool wait : {true, false}) {
      Restart();
      // Built directly and not loaded from a group, so the path is used as given, without a lookup
      // in the pool.
      TInstallerExe entry("Caption", row.path, "/lang");
      entry.Execute(wait);
      const auto starts = Headless::ProcessStarts();
      ASSERT_EQ(starts.size(), 1u) << row.what;
      EXPECT_EQ(starts[0].Opened, row.opened) << row.what;
      EXPECT_EQ(starts[0].CommandLine, row.recorded) << row.what;
    }
    // ExecuteProgram stays a start of a program, documents included.
    Restart();
    LoadAll(std::string("[PelmoraActionsList]\nA=Run\n[PelmoraAction_Run]\nType=ExecuteProgram\nName=Run\nExePath=") +
            row.path + "\nActionAfter=Next\n");
    std::string next = "Run";
    TPelmoraActionRepository::Instance()->FindByName("Run")->Execute(next);
    const auto starts = Headless::ProcessStarts();
    ASSERT_EQ(starts.size(), 1u) << row.what;
    EXPECT_FALSE(starts[0].Opened) << row.what;
    // Without parameters the command line is the quoted path alone, with no space after it;
    // documents and addresses are quoted in the same way.
    EXPECT_EQ(starts[0].CommandLine, std::string("\"") + row.path + "\"") << row.what;
  }
}

}  // namespace
