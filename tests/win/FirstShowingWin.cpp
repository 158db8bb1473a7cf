// The demo medium's two installation menus, loaded and shown as the menu
// program does it: no window of theirs is moved, sized or invalidated before
// its form first shows, and the form's window is made where it shows. And
// a window refused there, where windows are made now, is still reported.
//
// The calls are counted where our code makes them. This test program holds
// the whole form layer, and every call it makes into user32 goes through its
// import table; the test points those entries at counting functions. So what
// the system does inside a control of its own (a combo box sizing itself to
// a new font) is not counted, and nothing in the shipped program needs to
// know about the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LoadLimits.h"
#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "engine/StringPool.h"
#include "menus/InstallDialogActions.h"
#include "menus/InstallerGroups.h"
#include "platform/Exceptions.h"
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
  // Windows of this class the system refuses, as when its quota is used up.
  std::string RefusedClass;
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
decltype(&CreateWindowExA) RealCreateWindowExA;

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
HWND WINAPI CountCreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y, int cx,
                                 int cy, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  if (HIWORD(reinterpret_cast<ULONG_PTR>(className)) && lstrcmpiA(className, Counted.RefusedClass.c_str()) == 0) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return nullptr;
  }
  HWND window = RealCreateWindowExA(exStyle, className, text, style, x, y, cx, cy, parent, menu, instance, param);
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
    Patch("CreateWindowExA", &CountCreateWindowExA, RealCreateWindowExA);
  }
  ~TCountingImports() {
    for (const TPatched& patched : FPatched) Write(patched.Slot, patched.Original);
  }
  // The functions the form layer calls are imported, so they are counted.
  bool Counts(const char* name) const {
    for (const TPatched& patched : FPatched)
      if (patched.Name == name) return true;
    return false;
  }

 private:
  struct TPatched {
    std::string Name;
    ULONG_PTR* Slot;
    ULONG_PTR Original;
  };

  template <class F>
  void Patch(const char* name, F replacement, F& real) {
    // Before any patching: a function that is not imported is never called.
    real = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
    if (ULONG_PTR* slot = ImportSlot(name)) {
      FPatched.push_back({name, slot, *slot});
      Write(slot, reinterpret_cast<ULONG_PTR>(replacement));
    }
  }

  static void Write(ULONG_PTR* slot, ULONG_PTR value) {
    DWORD old;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
  }

  // The import table's entry of user32's function of that name, or null.
  static ULONG_PTR* ImportSlot(const char* name) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* dll = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); dll->Name; ++dll) {
      if (lstrcmpiA(reinterpret_cast<const char*>(base + dll->Name), "user32.dll") != 0) continue;
      auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->OriginalFirstThunk);
      auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + dll->FirstThunk);
      for (; names->u1.AddressOfData; ++names, ++slots) {
        if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
        const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), name) == 0) return &slots->u1.Function;
      }
    }
    return nullptr;
  }

  std::vector<TPatched> FPatched;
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
    // Freeing the action repository forgets the registered kinds.
    SavedClasses = TPelmoraActionRepository::Instance()->ActionClasses;
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    SavedFolder = folder;
    // The script's icon paths are relative to the medium's folder, where
    // the build draws them.
    SetCurrentDirectoryA(WindowsPath(PELMORA_DEMO_BUILD_DIR).c_str());
  }
  void TearDown() override {
    FreeAll();
    TPelmoraActionRepository::Instance()->ActionClasses = SavedClasses;
    SetCurrentDirectoryA(SavedFolder.c_str());
    FormsDriver::TearDown();
  }
  static void FreeAll() {
    TPelmora::FreeInstance();
    TPelmoraActionRepository::FreeInstance();
    TInstallerGroupRepository::FreeInstance();
    TStringPool::FreeInstance();
  }

  std::vector<TPelmoraActionRepository::TActionClassEntry> SavedClasses;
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
    FreeAll();
    TPelmoraActionRepository::Instance()->ActionClasses = SavedClasses;
    Counted = TCounted();
    TCountingImports counting;
    ASSERT_TRUE(counting.Counts("SetWindowPos") && counting.Counts("InvalidateRect") && counting.Counts("ShowWindow"))
        << "the form layer's calls go through the import table";

    Counted.Recording = true;
    // Loading builds both menus, as in the program.
    TPelmora::Instance()->Settings = TMemIniFile::Open(WindowsPath(PELMORA_DEMO_DIR "/Pelmora.ini"));
    TMemIniFile& ini = *TPelmora::Instance()->Settings;
    TLoadBudget::Reset();
    TStringPool::Instance()->LoadFromIni(ini);
    TInstallerGroupRepository::Instance()->LoadFromIni(ini);
    TPelmoraActionRepository::Instance()->LoadFromIni(ini);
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

// Keeps the first visible message box in *found. A named CALLBACK function,
// not a lambda: on i686 a WNDENUMPROC is stdcall, which no lambda converts to.
BOOL CALLBACK FindVisibleBox(HWND window, LPARAM found) {
  if (ClassOf(window) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Presses OK on this thread's message box once it shows, and keeps its text.
std::string ReportText;
void CALLBACK AnswerReport(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindVisibleBox, reinterpret_cast<LPARAM>(&box));
  if (!box) return;
  char text[512] = {};
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  ReportText = text;
  KillTimer(nullptr, timer);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
}

TEST_F(FirstShowingWin, AWindowRefusedAtTheFirstShowingIsReportedAndRaisedNamingTheControl) {
  // The windows are made as the form first shows, no longer while a menu
  // is built: a refused one still gets the report an error of the loading
  // got, and ends the showing with the same error.
  auto form = CreateForm<TForm>(nullptr);
  form->Name = "RefusingForm";
  auto* button = new TButton(form.get());
  button->Name = "OkBtn";
  button->SetParent(form.get());
  Counted = TCounted();
  Counted.RefusedClass = "BUTTON";
  TCountingImports counting;
  ReportText.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerReport);
  std::string raised;
  try {
    form->ShowModal();
  } catch (const EOSError& e) {
    raised = e.Message();
  }
  KillTimer(nullptr, timer);
  EXPECT_NE(raised.find("Cannot create the window of OkBtn of RefusingForm: "), std::string::npos)
      << "expected EOSError naming the button, got \"" << raised << "\"";
  EXPECT_NE(ReportText.find("EOSError"), std::string::npos) << "the report names the error's class: " << ReportText;
  EXPECT_NE(ReportText.find("OkBtn of RefusingForm"), std::string::npos)
      << "the report names the control: " << ReportText;
  EXPECT_FALSE(form->Modal()) << "the showing has ended";
}

}  // namespace
