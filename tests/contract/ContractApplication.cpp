// The application object and its message boxes, as both platforms must
// behave: the title, the window, and the reports as the user sees them
// (caption, text, icon, buttons, which window they block).
#include <functional>
#include <stdexcept>

#include "platform/Paths.h"
#include "platform/Platform.h"
#include "tests/contract/ContractFixture.h"

namespace {

using ContractApplication = ContractTest;

TEST_F(ContractApplication, TheTitleIsTheProgramsNameAndInitializeMakesOneWindow) {
  // A second application object beside the global one that SetUp already initialized, so the state
  // before Initialize can still be seen here.
  TApplication app;
  // For a module such as C:\Tests\contract.exe this gives "contract": both the folder and the
  // extension are dropped.
  EXPECT_EQ(app.Title, Paths::ChangeFileExt(Paths::ExtractFileName(Platform::ModuleFileName()), ""));
  EXPECT_FALSE(app.Title.empty());
  EXPECT_EQ(app.Handle(), nullptr) << "no window before Initialize";
  app.Initialize();
  const WindowHandle window = app.Handle();
  EXPECT_NE(window, nullptr);
  app.Initialize();
  EXPECT_EQ(app.Handle(), window) << "a second Initialize keeps the window";
  app.ProcessMessages();  // nothing pending: returns at once
}

TEST_F(ContractApplication, ReportsLookAsTheUserExpects) {
  // A title set by hand, so that a box showing the title can be told from one showing the module
  // name, which only the report of an uncaught error contains.
  Application->Title = "Contract Menu";
  const std::string module = Paths::ExtractFileName(Platform::ModuleFileName());
  // Not null, because SetUp has called Initialize. FreshMachine replaces the machine but leaves
  // Application alone, so one handle serves as the expected owner for the whole table.
  const WindowHandle app = Application->Handle();
  struct Case {
    const char* what;
    // Stored here and run only after FreshMachine, so that the box is recorded by the row's own
    // machine.
    std::function<void()> show;
    // The program's one taskbar entry carries the application's title; a
    // box without an owner is an entry of its own.
    TSeenBox expected;
  };
  // TSeenBox puts the caption before the text, while Platform::MessageBox takes the text first:
  // the last row passes "Note", "Plain" and expects "Plain", "Note".
  const Case cases[] = {
      {"the standard report adds a full stop",
       [] { Application->ShowException(EFOpenError("Cannot open file \"x.ini\". Access is denied")); },
       {app, "Contract Menu", "Cannot open file \"x.ini\". Access is denied.", "error", "OK", true, {"Contract Menu"}}},
      {"the standard report of any exception, already ending with one",
       [] { Application->ShowException(std::runtime_error("Stopped.")); },
       {app, "Contract Menu", "Stopped.", "error", "OK", true, {"Contract Menu"}}},
      {"the report of an uncaught error: task-modal, under the program's entry",
       [] { Application->ShowUnhandledException(EOSError("Out of handles")); },
       {app,
        "Application Error",
        "Exception EOSError in module " + module + ".\nOut of handles.",
        "error",
        "OK",
        true,
        {"Contract Menu"}}},
      {"the error dialog",
       [] { ShowErrorMessageDialog("INI file not found."); },
       {app, "Error", "INI file not found.", "error", "OK", true, {"Contract Menu"}}},
      {"a plain box without owner blocks nothing",
       [] { Platform::MessageBox(nullptr, "Note", "Plain", MessageBoxStyle::Ok); },
       {nullptr, "Plain", "Note", "", "OK", false, {"Plain"}}},
  };
  for (const Case& c : cases) {
    FreshMachine();
    c.show();
    const std::vector<TSeenBox> seen = Machine->SeenBoxes();
    // Ends the test on failure, because seen[0] below would be out of range if no box had been
    // recorded.
    ASSERT_EQ(seen.size(), 1u) << c.what;
    const TSeenBox& box = seen[0];
    EXPECT_EQ(box.Owner, c.expected.Owner) << c.what << " (application window " << app << ")";
    EXPECT_EQ(box.Caption, c.expected.Caption) << c.what;
    EXPECT_EQ(box.Text, c.expected.Text) << c.what;
    EXPECT_EQ(box.Icon, c.expected.Icon) << c.what;
    EXPECT_EQ(box.Buttons, c.expected.Buttons) << c.what;
    EXPECT_EQ(box.AppWindowDisabled, c.expected.AppWindowDisabled) << c.what;
    EXPECT_EQ(box.TaskbarEntries, c.expected.TaskbarEntries) << c.what;
    EXPECT_TRUE(FormsDriver::TaskbarEntries().empty()) << c.what << ": no entry once the box has gone";
  }
}

TEST_F(ContractApplication, EAbortShowsNothing) {
  // The message is not empty, so it is the exception's type that keeps the box away, not a lack of
  // text.
  Application->ShowException(EAbort("silent"));
  EXPECT_TRUE(Machine->SeenBoxes().empty());
}

TEST_F(ContractApplication, AQuestionReturnsTheButtonPressed) {
  const struct Case {
    const char* what;
    // The No row is the telling one: with nothing queued both machines answer a Yes/No box with
    // Yes, so only No shows that the queued answer reaches the caller.
    int button;
  } cases[] = {
      {"Yes", MessageBoxResult::Yes},
      {"No", MessageBoxResult::No},
  };
  for (const Case& c : cases) {
    FreshMachine();
    // Has to come before the call below, which returns only once the box has been answered.
    Machine->QueueAnswer(c.button);
    EXPECT_EQ(Platform::MessageBox(Application->Handle(), "Install now?", "Setup",
                                   MessageBoxStyle::YesNo | MessageBoxStyle::IconQuestion),
              c.button)
        << c.what;
    const std::vector<TSeenBox> seen = Machine->SeenBoxes();
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].Icon, "question") << c.what;
    EXPECT_EQ(seen[0].Buttons, "Yes No") << c.what;
    EXPECT_EQ(seen[0].Text, "Install now?") << c.what;
  }
}

}  // namespace
