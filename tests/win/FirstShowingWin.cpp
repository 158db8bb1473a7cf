// The demo medium's two installation menus, loaded and shown as the menu
// program does it: no window of theirs is moved, sized or invalidated before
// its form first shows, and the form's window is made where it shows (a
// window refused there: FormsContractWindows).
//
// The calls are counted where our code makes them. This test program holds
// the whole form layer, and every call it makes into user32 goes through its
// import table; the test points those entries at counting functions. So what
// the system does inside a control of its own (a combo box sizing itself to
// a new font) is not counted, and nothing in the shipped program needs to
// know about the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "menus/InstallDialogActions.h"
#include "menus/InstallerGroups.h"
#include "tests/contract/FormsContractDriver.h"

// Last: its macros (CreateDialog) would rename the menus' members.
#include <windows.h>

namespace {

std::string ClassOf(HWND window) {
  char name[64] = {};
  if (window) GetClassNameA(window, name, sizeof name);
  return name;
}

// What the counting functions saw: one entry per call, "Function Class".
struct TCounted {
  bool Recording = false;
  std::vector<std::string> Calls;
  // Taken when a form's window is first shown.
  bool Shown = false;
  std::vector<std::string> BeforeShowing;
  RECT MadeAt = {}, ShownAt = {};
};
TCounted Counted;

void Note(const char* function, HWND window) {
  if (Counted.Recording) Counted.Calls.push_back(std::string(function) + " " + ClassOf(window));
}

// The system's functions, as the import table held them.
decltype(&SetWindowPos) RealSetWindowPos;
decltype(&MoveWindow) RealMoveWindow;
decltype(&InvalidateRect) RealInvalidateRect;
decltype(&InvalidateRgn) RealInvalidateRgn;
decltype(&RedrawWindow) RealRedrawWindow;
decltype(&ShowWindow) RealShowWindow;
decltype(&CreateWindowExW) RealCreateWindowExW;

BOOL WINAPI CountSetWindowPos(HWND window, HWND after, int x, int y, int cx, int cy, UINT flags) {
  Note("SetWindowPos", window);
  return RealSetWindowPos(window, after, x, y, cx, cy, flags);
}
BOOL WINAPI CountMoveWindow(HWND window, int x, int y, int cx, int cy, BOOL repaint) {
  Note("MoveWindow", window);
  return RealMoveWindow(window, x, y, cx, cy, repaint);
}
BOOL WINAPI CountInvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  Note("InvalidateRect", window);
  return RealInvalidateRect(window, rect, erase);
}
BOOL WINAPI CountInvalidateRgn(HWND window, HRGN region, BOOL erase) {
  Note("InvalidateRgn", window);
  return RealInvalidateRgn(window, region, erase);
}
BOOL WINAPI CountRedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
  Note("RedrawWindow", window);
  return RealRedrawWindow(window, rect, region, flags);
}
HWND WINAPI CountCreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR text, DWORD style, int x, int y, int cx,
                                 int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  HWND window = RealCreateWindowExW(exStyle, className, text, style, x, y, cx, cy, parent, menu, instance, param);
  if (Counted.Recording && ClassOf(window) == "PelmoraForm") Counted.MadeAt = RECT{x, y, x + cx, y + cy};
  return window;
}
BOOL WINAPI CountShowWindow(HWND window, int command) {
  if (Counted.Recording && !Counted.Shown && command != SW_HIDE && ClassOf(window) == "PelmoraForm") {
    Counted.Shown = true;
    Counted.BeforeShowing = Counted.Calls;
    GetWindowRect(window, &Counted.ShownAt);
    // Seen: the menu may close again.
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  return RealShowWindow(window, command);
}

// Points this program's imports of user32 at the counting functions while
// it lives, and back at the system's after.
class TCountingImports {
 public:
  TCountingImports() {
    Patch("SetWindowPos", &CountSetWindowPos, RealSetWindowPos);
    Patch("MoveWindow", &CountMoveWindow, RealMoveWindow);
    Patch("InvalidateRect", &CountInvalidateRect, RealInvalidateRect);
    Patch("InvalidateRgn", &CountInvalidateRgn, RealInvalidateRgn);
    Patch("RedrawWindow", &CountRedrawWindow, RealRedrawWindow);
    Patch("ShowWindow", &CountShowWindow, RealShowWindow);
    Patch("CreateWindowExW", &CountCreateWindowExW, RealCreateWindowExW);
  }
  // The functions the form layer calls are imported, so they are counted.
  bool Counts(const char* name) const {
    for (const auto& patched : FPatched)
      if (patched.first == name && patched.second->Patched()) return true;
    return false;
  }

 private:
  template <class F>
  void Patch(const char* name, F replacement, F& real) {
    FPatched.emplace_back(name,
                          std::make_unique<FormsDriver::TUser32Import>(name, reinterpret_cast<void*>(replacement)));
    real = reinterpret_cast<F>(FPatched.back().second->Original());
  }

  std::vector<std::pair<std::string, std::unique_ptr<FormsDriver::TUser32Import>>> FPatched;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// The Windows path of a Linux path, under Wine's drive Z:.
std::string WindowsPath(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return "Z:" + path;
}

class FirstShowingWin : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsDriver::SetUp();
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    SavedFolder = folder;
    // The script's icon paths are relative to the medium's folder, where
    // the build draws them.
    SetCurrentDirectoryA(WindowsPath(PELMORA_DEMO_BUILD_DIR).c_str());
  }
  void TearDown() override {
    TPelmora::FreeAll();
    SetCurrentDirectoryA(SavedFolder.c_str());
    FormsDriver::TearDown();
  }
  std::string SavedFolder;
};

TEST_F(FirstShowingWin, NoWindowOfAMenuMovesOrRepaintsBeforeItsFormShows) {
  const struct {
    const char* Action;
    const char* Shows;
  } rows[] = {
      // Rows added one at a time under the caption, a gap between the
      // groups, the buttons anchored to the bottom right, a wider form for
      // a long caption line.
      {"Menu", "the classic menu"},
      // Panels stacked under the caption, each with a list and a button,
      // and the exit link's panel anchored to the bottom.
      {"MenuXP", "the XP-style menu"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Shows);
    TPelmora::FreeAll();
    Counted = TCounted();
    TCountingImports counting;
    ASSERT_TRUE(counting.Counts("SetWindowPos") && counting.Counts("InvalidateRect") && counting.Counts("ShowWindow"))
        << "the form layer's calls go through the import table";

    Counted.Recording = true;
    // Loading builds both menus, as in the program.
    TPelmora::Instance()->LoadScript(TMemIniFile::Open(WindowsPath(PELMORA_DEMO_DIR "/Pelmora.ini")));
    TPelmoraAction* action = TPelmoraActionRepository::Instance()->FindByName(row.Action);
    ASSERT_NE(action, nullptr);
    std::string next = row.Action;
    action->Execute(next);
    EXPECT_EQ(next, "Exit") << "the menu was closed";

    ASSERT_TRUE(Counted.Shown) << "the menu's form was shown";
    EXPECT_TRUE(Counted.BeforeShowing.empty())
        << "expected no moves, sizes or repaints before the form first shows, got " << Counted.BeforeShowing.size()
        << ":" << Joined(Counted.BeforeShowing);
    EXPECT_TRUE(EqualRect(&Counted.MadeAt, &Counted.ShownAt))
        << "the form's window is made where it shows: expected " << Counted.ShownAt.left << "," << Counted.ShownAt.top
        << "," << Counted.ShownAt.right << "," << Counted.ShownAt.bottom << ", made at " << Counted.MadeAt.left << ","
        << Counted.MadeAt.top << "," << Counted.MadeAt.right << "," << Counted.MadeAt.bottom;

    // The counting sees the form layer's moves: the shown form, made taller.
    const size_t calls = Counted.Calls.size();
    auto* classic = dynamic_cast<TInstallDlgAction*>(action);
    auto* xp = dynamic_cast<TXPInstallDlgAction*>(action);
    TCustomForm* form = xp ? static_cast<TCustomForm*>(xp->XPDialog.get()) : classic->Dialog.get();
    form->SetHeight(form->Height() + 1);
    EXPECT_GT(Counted.Calls.size(), calls) << "a move after the showing is counted";
    Counted.Recording = false;
  }
}

}  // namespace
