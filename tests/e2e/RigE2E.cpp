// The rig against a window of another process with the controls of the
// installation dialogs (RigTarget.cpp): what it reads must be what the
// window shows, and what it presses must arrive as a person's input.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/rig/Rig.h"

namespace {

// Checks the rig against a target program whose window layout and event log are known in advance.
// SetUp starts a target with the log's path as its argument, and Logged polls that file while the
// target runs. The tests act on Window through the rig, then compare control states or the next
// log line, so an input counts once the target itself has noted it. Seen carries the log position
// from check to check, so the checks must follow the order of the actions. The last test provokes
// two failures on purpose and examines their reports.
class RigE2E : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }

  void Start() {
    Medium = std::make_unique<Rig::ScratchMedium>("rig");
    LogPath = Medium->Path("events.log");
    // The position belongs to one target's log; kept over a restart, it would make Logged skip the
    // first lines of the new one.
    Seen = 0;
    Target = std::make_unique<Rig::Process>(Rig::TestProgram("rig_target"), Medium->Dir(), Rig::Quoted(LogPath));
    Window = Rig::WaitForWindow(Target->Pid(), "RigTarget", "Rig target");
    ASSERT_NE(Window, nullptr);
  }

  // Waits until the target has logged the line after the lines seen so
  // far, so that events are checked in order and none counts twice.
  bool Logged(const std::string& line, Rig::Here at = {}) {
    return Rig::WaitUntil(
        "\"" + line + "\" in the target's log after " + std::to_string(Seen) + " bytes",
        [&] {
          // The added newline lets the first line match the same pattern as later ones. Matching
          // whole lines keeps "click 5,100" from being found inside "panel click 5,100", and a
          // line still being written does not count before its newline is there.
          const std::string log = "\n" + Rig::ReadWholeFile(LogPath);
          const size_t found = log.find("\n" + line + "\n", Seen);
          if (found == std::string::npos) return false;
          // Seen stops on the closing newline, not after it, because that newline also opens the
          // next line. With "click 5,100" (11 characters) found at 0, Seen becomes 12, the index
          // of its closing newline.
          Seen = found + line.size() + 1;
          return true;
        },
        Rig::DefaultWait, at);
  }

  // Declared before Target and so destroyed after it: the process is gone before its folder is
  // removed.
  std::unique_ptr<Rig::ScratchMedium> Medium;
  std::string LogPath;
  size_t Seen = 0;  // in the log with a newline in front
  std::unique_ptr<Rig::Process> Target;
  HWND Window = nullptr;
};

TEST_F(RigE2E, ReadsLayoutTextsAndStatesOfAnotherProcesssWindow) {
  const SIZE client = Rig::ClientSize(Window);
  EXPECT_EQ(374, client.cx);
  EXPECT_EQ(200, client.cy);
  struct Row {
    Rig::ControlKind Kind;
    const char* Text;
    RECT Rect;  // in the window's client coordinates
    bool Enabled;
    bool Checked;
  };
  using K = Rig::ControlKind;
  const Row rows[] = {
      {K::Icon, "", {10, 10, 42, 42}, true, false},
      {K::Label, "Choose a product:", {53, 10, 253, 23}, true, false},
      {K::RadioButton, "&First", {53, 40, 281, 57}, true, true},
      {K::RadioButton, "&Second", {53, 60, 281, 77}, true, false},
      {K::RadioButton, "Third (off)", {53, 80, 281, 97}, false, false},
      {K::PushButton, "&Install", {159, 116, 259, 139}, true, false},
      {K::PushButton, "E&xit", {264, 116, 364, 139}, true, false},
      // on the panel, which starts at 0,140
      {K::Picture, "", {200, 150, 260, 170}, true, false},
      {K::Label, "Leave", {280, 150, 360, 170}, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(Rig::KindName(row.Kind)) + " \"" + row.Text + "\"");
    HWND control = Rig::FindControl(Window, row.Kind, row.Text);
    // Fatal, because the reads below need a real handle.
    ASSERT_NE(control, nullptr);
    const RECT rect = Rig::RectIn(control, Window);
    EXPECT_EQ(row.Rect.left, rect.left);
    EXPECT_EQ(row.Rect.top, rect.top);
    EXPECT_EQ(row.Rect.right, rect.right);
    EXPECT_EQ(row.Rect.bottom, rect.bottom);
    EXPECT_EQ(row.Enabled, Rig::IsEnabled(control));
    // Checked is compared for radio buttons alone; in the other rows its false is a filler.
    if (row.Kind == K::RadioButton) {
      EXPECT_EQ(row.Checked, Rig::IsChecked(control));
    }
  }
  // The search text lacks the '&' of "&Install", and the button found must also hold the focus
  // when the window opens.
  EXPECT_EQ(Rig::FindControl(Window, K::PushButton, "Install"), Rig::Focused(Window)) << "'&' is ignored in the search";

  const std::vector<Rig::Control> combos = Rig::ControlsOfKind(Window, K::ComboBox);
  ASSERT_EQ(1u, combos.size());
  HWND combo = combos[0].Handle;
  // The low two bits of a combo box's style hold its type, and CBS_DROPDOWNLIST is 3, with both
  // bits set.
  EXPECT_EQ(CBS_DROPDOWNLIST, combos[0].Style & 3);
  EXPECT_EQ(4, Rig::ComboCount(combo));
  // Read wide and given in the ANSI code page, as the configuration holds it.
  EXPECT_EQ((std::vector<std::string>{"English",
                                      "Fran\xe7"
                                      "ais",
                                      "-", "Deutsch"}),
            Rig::ComboItems(combo));
  // The same item as the byte E7 above, this time as the wide character U+00E7, before any
  // conversion to the code page.
  EXPECT_EQ(L"Fran\u00e7ais", Rig::ComboItemWide(combo, 1));
  EXPECT_EQ(0, Rig::ComboSelection(combo));
  EXPECT_EQ("English", Rig::Text(combo)) << "WM_GETTEXT of a drop-down list gives the selected item";
  const RECT comboRect = Rig::RectIn(combo, Window);
  EXPECT_EQ(10, comboRect.left);
  EXPECT_EQ(150, comboRect.top);

  // The picture as painted on the screen.
  COLORREF seen = 0;
  // The target paints in its own time, so the middle of the picture is polled first; seen outlives
  // the wait to give the last colour in the failure text.
  EXPECT_TRUE(Rig::WaitUntil("the picture to be painted",
                             [&] {
                               seen = Rig::PixelAt(Window, 230, 160);
                               return seen == RGB(90, 126, 220);
                             }))
      << std::hex << "seen 0x" << seen;
  // The right and bottom edges are exclusive: 260 - 200 by 170 - 150 gives 60 * 20 = 1200 pixels,
  // all in the one colour.
  EXPECT_EQ(std::vector<COLORREF>(60 * 20, RGB(90, 126, 220)), Rig::Pixels(Window, RECT{200, 150, 260, 170}));
}

TEST_F(RigE2E, ClicksKeysAndPicksArriveAsAPersonsInput) {
  HWND second = Rig::FindControl(Window, Rig::ControlKind::RadioButton, "Second");
  HWND first = Rig::FindControl(Window, Rig::ControlKind::RadioButton, "First");
  Rig::Press(second);
  // First has the id 101 and Second 102. First starts out checked, so the checks below also show
  // that the press cleared it.
  EXPECT_TRUE(Logged("command 102 0"));
  EXPECT_TRUE(Rig::IsChecked(second));
  EXPECT_FALSE(Rig::IsChecked(first));

  HWND combo = Rig::ControlsOfKind(Window, Rig::ControlKind::ComboBox).at(0).Handle;
  Rig::SelectComboItem(combo, 1);
  EXPECT_TRUE(Logged("selchange 1"));
  EXPECT_EQ(1, Rig::ComboSelection(combo));
  // The literal is split after \xe7 because a hex escape takes in every hex digit that follows,
  // and the "a" of "ais" is one.
  EXPECT_EQ(
      "Fran\xe7"
      "ais",
      Rig::Text(combo));

  struct Click {
    const char* What;
    POINT At;  // in the window's client coordinates
    const char* Expected;
  };
  // The panel starts at 0,140 and logs its own coordinates, so a click at 210,155 in the window
  // arrives as 210,15. The point 5,100 lies above the panel and left of the controls.
  const Click clicks[] = {
      {"a picture lets the click through to the panel beneath", {210, 155}, "panel click 210,15"},
      {"a text that notifies takes the click", {300, 155}, "clicked 112"},
      {"the window's own surface", {5, 100}, "click 5,100"},
      {"a push button", {200, 125}, "command 1 0"},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.What);
    Rig::ClickAt(Window, click.At.x, click.At.y);
    EXPECT_TRUE(Logged(click.Expected));
  }

  // Enter presses the default button, Esc the cancel button.
  Rig::PressKey(Window, VK_RETURN);
  // The click on the push button has logged this same line already; since Seen is past it, only a
  // new line from the Enter key can match.
  EXPECT_TRUE(Logged("command 1 0"));
  Rig::PressKey(Window, VK_ESCAPE);
  EXPECT_TRUE(Logged("command 2 0"));
}

TEST_F(RigE2E, TheCloseBoxAndWmCloseEndTheWindow) {
  struct Row {
    const char* What;
    void (*Act)(HWND);
    const char* Expected;
  };
  const Row rows[] = {
      {"the close box", Rig::CloseBox, "syscommand close"},
      {"WM_CLOSE", Rig::Close, "close"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    // The first row uses the target from SetUp. The end of each row clears Window, so the next one
    // starts a target of its own.
    if (!Window) Start();
    row.Act(Window);
    EXPECT_TRUE(Logged(row.Expected));
    EXPECT_TRUE(Rig::WaitGone(Window));
    EXPECT_TRUE(Target->WaitExit(Rig::DefaultWait));
    Window = nullptr;
  }
}

TEST_F(RigE2E, AFailureIsReportedAtTheCallersLineWithTheWindowsSeen) {
  ::testing::TestPartResultArray failures;
  int lines[2];
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // Must stay directly above the call it refers to, as the line number is counted from here; the
    // same holds for lines[1].
    lines[0] = __LINE__ + 1;
    // This wait is meant to fail, so its limit is 100 ms instead of the default.
    Rig::WaitForWindow(Target->Pid(), nullptr, "No such title", 100);
    lines[1] = __LINE__ + 1;
    Rig::PressButton(Window, "No such button");
  }
  // Checked after the reporter's scope has ended, so that this failure counts for the test itself.
  // It also guards the indexing below.
  ASSERT_EQ(2, failures.size());
  for (int i = 0; i < 2; ++i) {
    const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
    const std::string message = failure.message();
    SCOPED_TRACE(message);
    EXPECT_STREQ(__FILE__, failure.file_name());
    EXPECT_EQ(lines[i], failure.line_number());
    // What was awaited or sought, and what was there instead.
    EXPECT_NE(std::string::npos, message.find(i == 0 ? "\"No such title\"" : "\"No such button\""));
    // Both reports must list the target's window and its controls, although neither was what the
    // call looked for.
    EXPECT_NE(std::string::npos, message.find("RigTarget \"Rig target\""));
    EXPECT_NE(std::string::npos, message.find("radio button (Button) id 101 \"&First\""));
  }
}

}  // namespace
