// Both installation menus on screens of 120, 144 and 192 dpi (the prefix's
// LogPixels, which Wine gives every new program, DPI-aware or not): each
// window of the menu in the place and size of its 96-dpi layout scaled,
// within a pixel, and no text that fits at 96 dpi cut off at the larger
// scale: measured in the control's font at that scale (8-point MS Sans
// Serif), and for the rows also as the screen shows them. The XP-style menu
// ends by a click on its exit link where it is drawn.
#include <windows.h>

#include <cstdlib>

#include "tests/e2e/ActionsE2E.h"
#include "tests/e2e/MenuSteps.h"
#include "tests/shared/PictureFiles.h"

namespace {

using namespace ActionsE2E;

const char ClassicTitle[] = "E2E Scaled Menu";
const char XPTitle[] = "E2E Scaled XP Menu";

// One group with a long row (the one a fixed 96-dpi width cut off), a
// separator and a short row; the XP-style menu shows it and one more group.
std::string MenuIni(bool xp) {
  std::string ini = "[PelmoraMain]\nFirstAction=Menu\n[PelmoraActionsList]\nA1=Menu\n[PelmoraAction_Menu]\n";
  ini += xp ? "Type=InstallDialogXP\nHeaderCaption=H\n" : "Type=InstallDialog\n";
  ini += "Name=Menu\nTitle=T\nCaption=C\nInstallButtonCaption=I\nExitButtonCaption=X\n";
  ini += xp ? "GroupCount=2\nGroup0=A\nGroup1=B\n" : "GroupCount=1\nGroup0=A\n";
  return ini +
         "[InstallerGroupsList]\nG1=A\nG2=B\n"
         "[InstallerGroup_A]\nName=A\nTitle=TA\nIconFilePath=icons\\a.ico\nCount=3\n"
         "Installer0_Caption=CapX\nInstaller0_ExePath=x.exe\nInstaller1_Caption=-\n"
         "Installer2_Caption=CapY\nInstaller2_ExePath=y.exe\n"
         "[InstallerGroup_B]\nName=B\nTitle=TB\nCount=1\nInstaller0_Caption=CapY\nInstaller0_ExePath=y.exe\n"
         "[Strings_All]\nT=" +
         (xp ? XPTitle : ClassicTitle) +
         "\nH=Welcome\nC=Choose a product to install:\nI=&Install\nX=E&xit\nTA=Products\n"
         "TB=Documents\nCapX=Demo product (with the setup launcher)\nCapY=Viewer\n";
}

// The screen's resolution as new programs see it.
class LogPixels {
 public:
  explicit LogPixels(DWORD value) {
    RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, FKey.Receive(),
                    nullptr);
    DWORD size = sizeof FSaved;
    FHadValue = RegQueryValueExA(FKey.Get(), "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&FSaved), &size) ==
                ERROR_SUCCESS;
    RegSetValueExA(FKey.Get(), "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  ~LogPixels() {
    if (FHadValue)
      RegSetValueExA(FKey.Get(), "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&FSaved), sizeof FSaved);
    else
      RegDeleteValueA(FKey.Get(), "LogPixels");
  }
  LogPixels(const LogPixels&) = delete;
  LogPixels& operator=(const LogPixels&) = delete;

 private:
  TOwned<RegistryKey> FKey;
  DWORD FSaved = 0;
  bool FHadValue = false;
};

struct Window {
  std::string ClassName, Text;
  Rig::ControlKind Kind;
  RECT Rect;  // in the menu's client area
  // A radio button's text runs into its right edge, as the screen shows
  // it: dark pixels (the text's) in its last column.
  bool InkAtRightEdge = false;
};

bool InkAtRightEdge(HWND control) {
  const SIZE size = Rig::ClientSize(control);
  for (const COLORREF p : Rig::Pixels(control, RECT{size.cx - 1, 0, size.cx, size.cy}))
    if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 96) return true;
  return false;
}

struct Tree {
  SIZE Client = {};
  std::vector<Window> Windows;
};

Tree ReadTree(HWND menu) {
  Tree tree;
  tree.Client = Rig::ClientSize(menu);
  for (const Rig::Control& c : Rig::Controls(menu))
    tree.Windows.push_back(Window{c.ClassName, c.Text, c.Kind, Rig::RectIn(c.Handle, menu),
                                  c.Kind == Rig::ControlKind::RadioButton && InkAtRightEdge(c.Handle)});
  return tree;
}

// Starts the menu on a screen of that resolution and reads its windows
// once it is ready for a choice.
Tree ShownTree(bool xp, DWORD pixelsPerInch) {
  Medium medium(std::string(xp ? "xp" : "classic") + " at " + std::to_string(pixelsPerInch));
  medium.MakeDir("icons");
  medium.WriteFile("icons\\a.ico", PictureFiles::Icon(32, 8));
  medium.WriteFile("Pelmora.ini", MenuIni(xp));
  LogPixels dpi(pixelsPerInch);
  Rig::Process program(medium.Exe, medium.Dir());
  HWND menu =
      MenuSteps::WaitForMenu(program, xp ? XPTitle : ClassicTitle, "its lists or rows to be set", [xp](HWND window) {
        for (const Rig::Control& c : Rig::Controls(window))
          if (xp ? c.Kind == Rig::ControlKind::ComboBox && Rig::ComboSelection(c.Handle) == 0
                 : c.Kind == Rig::ControlKind::RadioButton && Rig::IsChecked(c.Handle))
            return true;
        return false;
      });
  Tree tree;
  if (!menu) return tree;
  tree = ReadTree(menu);
  if (!xp) {
    Rig::Close(menu);
  } else {
    // The exit link is drawn at the right end of its panel: a click there,
    // at the scale, must reach it.
    for (const Rig::Control& c : Rig::Controls(menu))
      if (c.ClassName == "PelmoraPanel" && c.Rect.right - c.Rect.left < tree.Client.cx / 3) {
        const SIZE panel = Rig::ClientSize(c.Handle);
        Rig::ClickAt(c.Handle, panel.cx - MulDiv(6, static_cast<int>(pixelsPerInch), 96), panel.cy / 2);
      }
  }
  MenuSteps::ExpectEndsWithZero(program);
  return tree;
}

int Scaled(int value, int pixelsPerInch) { return MulDiv(value, pixelsPerInch, 96); }

// The width a control's text needs in the menu's dialog font (8-point
// MS Sans Serif) at that resolution, with the room the control keeps
// beside it: a radio button's circle, a list's arrow, a button's edges.
int WidthNeeded(const Window& window, int pixelsPerInch) {
  HDC screen = GetDC(nullptr);
  HFONT font = CreateFontA(-MulDiv(8, pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0,
                           0, 0, 0, "MS Sans Serif");
  HGDIOBJ old = SelectObject(screen, font);
  RECT r = {0, 0, 0, 0};
  DrawTextA(screen, window.Text.data(), static_cast<int>(window.Text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  const int room = window.Kind == Rig::ControlKind::PushButton ? 4 : 18;
  return r.right - r.left + Scaled(room, pixelsPerInch);
}

bool Cut(const Window& window, int pixelsPerInch) {
  if (window.Text.empty() || window.Kind == Rig::ControlKind::Other) return false;
  return WidthNeeded(window, pixelsPerInch) > window.Rect.right - window.Rect.left;
}

TEST(ScaledMenusE2E, EveryWindowIsItsLayoutScaledAndNoTextIsCut) {
  for (const bool xp : {false, true}) {
    const Tree design = ShownTree(xp, 96);
    ASSERT_FALSE(design.Windows.empty()) << (xp ? "XP-style" : "classic");
    for (const int dpi : {120, 144, 192}) {
      const std::string what = std::string(xp ? "XP-style" : "classic") + " menu at " + std::to_string(dpi) + " dpi";
      const Tree tree = ShownTree(xp, static_cast<DWORD>(dpi));
      if (tree.Client.cx == design.Client.cx)
        GTEST_SKIP() << "this Wine does not give new programs the prefix's LogPixels";
      EXPECT_LE(std::abs(tree.Client.cx - Scaled(design.Client.cx, dpi)), 1) << what;
      EXPECT_LE(std::abs(tree.Client.cy - Scaled(design.Client.cy, dpi)), 1) << what;
      ASSERT_EQ(tree.Windows.size(), design.Windows.size()) << what;
      for (size_t i = 0; i < tree.Windows.size(); ++i) {
        const Window& at96 = design.Windows[i];
        const Window& seen = tree.Windows[i];
        const std::string which = what + ": " + at96.ClassName + " \"" + at96.Text + "\"";
        EXPECT_EQ(seen.Text, at96.Text) << which;
        const RECT& r = at96.Rect;
        const RECT expected = {Scaled(r.left, dpi), Scaled(r.top, dpi), Scaled(r.right, dpi), Scaled(r.bottom, dpi)};
        EXPECT_LE(std::abs(seen.Rect.left - expected.left), 1) << which << " " << Rig::Describe(seen.Rect);
        EXPECT_LE(std::abs(seen.Rect.top - expected.top), 1) << which << " " << Rig::Describe(seen.Rect);
        EXPECT_LE(std::abs(seen.Rect.right - expected.right), 1) << which << " " << Rig::Describe(seen.Rect);
        // A drop-down list's field is as high as the system makes it for
        // its font: at least the scaled height less a pixel.
        if (seen.Kind == Rig::ControlKind::ComboBox)
          EXPECT_GE(seen.Rect.bottom, expected.bottom - 1) << which << " " << Rig::Describe(seen.Rect);
        else
          EXPECT_LE(std::abs(seen.Rect.bottom - expected.bottom), 1) << which << " " << Rig::Describe(seen.Rect);
        if (!Cut(at96, 96)) EXPECT_FALSE(Cut(seen, dpi)) << which << ": its text does not fit";
        if (!at96.InkAtRightEdge) EXPECT_FALSE(seen.InkAtRightEdge) << which << ": its text is cut off";
      }
    }
  }
}

}  // namespace
