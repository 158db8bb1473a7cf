// The XP-style menu drawn by the Win32 layer under a high-contrast theme.
// Wine cannot turn the theme on (it always reports it off and refuses to
// set it), so the test stands in for the system: this program's imports of
// SystemParametersInfoA and GetSysColor are pointed at functions that
// report the theme on and give a high-contrast black scheme. Everything
// from the setting's read to the pixels on the screen is the program's own
// path; the system's own controls (the lists, the buttons) draw with the
// real scheme, as the patch does not reach inside them.
//
// With PELMORA_SCREENSHOT_DIR set, the menu as drawn is written there as
// xp-high-contrast.bmp, for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/PelmoraActions.h"
#include "engine/PelmoraMain.h"
#include "menus/InstallDialogActions.h"
#include "tests/contract/FormsContractDriver.h"

// Last: its macros (CreateDialog) would rename the menus' members.
#include <windows.h>

namespace {

const char Script[] =
    "[Strings_All]\nCapX=Product X\nPathX=x.exe\nTitleA=Products\nT=Menu\nH=Welcome\nC=Choose a product:\nI=&Install\n"
    "X=Exit\n"
    "[InstallerGroupsList]\nG1=A\n"
    "[InstallerGroup_A]\nName=A\nCount=1\nTitle=TitleA\nInstaller0_Caption=CapX\nInstaller0_ExePath=PathX\n"
    "[PelmoraActionsList]\nA=Menu\n[PelmoraAction_Menu]\nType=InstallDialogXP\nName=Menu\nGroupCount=1\n"
    "Group0=A\nTitle=T\nHeaderCaption=H\nCaption=C\nInstallButtonCaption=I\nExitButtonCaption=X\n";

// The scheme of the stand-in theme: white text on black, yellow links.
COLORREF SchemeColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
    case COLOR_BTNFACE:
      return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
      return RGB(255, 255, 255);
    case COLOR_HOTLIGHT:
      return RGB(255, 255, 0);
    default:
      return RGB(0, 255, 255);
  }
}

bool ThemeOn = false;
decltype(&SystemParametersInfoA) RealSystemParametersInfoA;
decltype(&GetSysColor) RealGetSysColor;

BOOL WINAPI FakeSystemParametersInfoA(UINT action, UINT size, PVOID value, UINT flags) {
  if (action != SPI_GETHIGHCONTRAST || !value) return RealSystemParametersInfoA(action, size, value, flags);
  auto* setting = static_cast<HIGHCONTRASTA*>(value);
  setting->dwFlags = ThemeOn ? HCF_HIGHCONTRASTON | HCF_AVAILABLE : HCF_AVAILABLE;
  setting->lpszDefaultScheme = nullptr;
  return TRUE;
}
DWORD WINAPI FakeGetSysColor(int index) { return ThemeOn ? SchemeColor(index) : RealGetSysColor(index); }

// The screen's pixels of the window, row by row.
struct TShot {
  RECT Rect = {};
  std::vector<COLORREF> Pixels;
  COLORREF At(int x, int y) const {
    return Pixels[static_cast<size_t>((y - Rect.top) * (Rect.right - Rect.left) + (x - Rect.left))];
  }
};
TShot Shoot(HWND window) {
  TShot shot;
  GetWindowRect(window, &shot.Rect);
  const int width = shot.Rect.right - shot.Rect.left, height = shot.Rect.bottom - shot.Rect.top;
  // One copy of the screen into a top-down 32-bit bitmap: a pixel read at
  // a time would ask the server for each.
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, shot.Rect.left, shot.Rect.top, SRCCOPY);
  GdiFlush();
  const auto* quads = static_cast<const RGBQUAD*>(bits);
  for (int i = 0; i < width * height; ++i)
    shot.Pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return shot;
}

// A 24-bit bitmap file of the shot.
void WriteBitmap(const TShot& shot, const std::string& path) {
  const int width = shot.Rect.right - shot.Rect.left, height = shot.Rect.bottom - shot.Rect.top;
  const int stride = (width * 3 + 3) & ~3;
  BITMAPFILEHEADER file = {};
  BITMAPINFOHEADER info = {};
  info.biSize = sizeof info;
  info.biWidth = width;
  info.biHeight = height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info;
  file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  std::vector<unsigned char> row(static_cast<size_t>(stride));
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = shot.At(shot.Rect.left + x, shot.Rect.top + y);
      row[static_cast<size_t>(x * 3)] = GetBValue(c);
      row[static_cast<size_t>(x * 3 + 1)] = GetGValue(c);
      row[static_cast<size_t>(x * 3 + 2)] = GetRValue(c);
    }
    out.write(reinterpret_cast<const char*>(row.data()), stride);
  }
}

bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

RECT ScreenRectOf(const TControl& control, const TWinControl& parent) {
  POINT origin = {control.Left(), control.Top()};
  ClientToScreen(static_cast<HWND>(parent.Handle()), &origin);
  return RECT{origin.x, origin.y, origin.x + control.Width(), origin.y + control.Height()};
}

class XPHighContrastWin : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsDriver::SetUp();
    Patches.emplace_back(
        new FormsDriver::TUser32Import("SystemParametersInfoA", reinterpret_cast<void*>(&FakeSystemParametersInfoA)));
    RealSystemParametersInfoA = reinterpret_cast<decltype(RealSystemParametersInfoA)>(Patches.back()->Original());
    Patches.emplace_back(new FormsDriver::TUser32Import("GetSysColor", reinterpret_cast<void*>(&FakeGetSysColor)));
    RealGetSysColor = reinterpret_cast<decltype(RealGetSysColor)>(Patches.back()->Original());
  }
  void TearDown() override {
    ThemeOn = false;
    TPelmora::FreeAll();
    Patches.clear();
    FormsDriver::TearDown();
  }
  std::vector<std::unique_ptr<FormsDriver::TUser32Import>> Patches;
};

TEST_F(XPHighContrastWin, TheMenuIsDrawnInTheThemesColoursAndInItsOwnWithoutIt) {
  ASSERT_TRUE(Patches[0]->Patched() && Patches[1]->Patched()) << "the program reads both through its imports";
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "high contrast" : "normal contrast");
    TPelmora::FreeAll();
    ThemeOn = on;
    TPelmora::Instance()->LoadScript(std::unique_ptr<TMemIniFile>(new TMemIniFile(Script)));
    auto* action = dynamic_cast<TXPInstallDlgAction*>(TPelmoraActionRepository::Instance()->FindByName("Menu"));
    ASSERT_NE(action, nullptr);
    TXPInstallationDialogForm& d = *action->XPDialog;
    TShot shot;
    FormsDriver::ShowModal(d, {[&] {
                             // In front of every window of the tests that run beside this one:
                             // the pixels are read from the screen.
                             SetWindowPos(static_cast<HWND>(d.Handle()), HWND_TOPMOST, 0, 0, 0, 0,
                                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
                             RedrawWindow(static_cast<HWND>(d.Handle()), nullptr, nullptr,
                                          RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                             shot = Shoot(static_cast<HWND>(d.Handle()));
                             FormsDriver::CloseBox(d);
                           }});
    ASSERT_FALSE(shot.Pixels.empty());
    const char* folder = std::getenv("PELMORA_SCREENSHOT_DIR");
    if (folder && on) WriteBitmap(shot, std::string(folder) + "\\xp-high-contrast.bmp");

    // The client area without the system's own controls (the list and the
    // button), which draw themselves.
    TXPInstallationGroupFrame& panel = *d.GroupFrames[0];
    const RECT list = ScreenRectOf(*panel.InstallersCbx, panel), button = ScreenRectOf(*panel.InstallBtn, panel);
    POINT origin = {0, 0};
    ClientToScreen(static_cast<HWND>(d.Handle()), &origin);
    const RECT client = {origin.x, origin.y, origin.x + d.ClientWidth(), origin.y + d.ClientHeight()};
    int blue = 0, foreign = 0, white = 0, yellow = 0;
    for (int y = client.top; y < client.bottom; ++y)
      for (int x = client.left; x < client.right; ++x) {
        if (Inside(list, x, y) || Inside(button, x, y)) continue;
        const COLORREF c = shot.At(x, y);
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        blue += c == RGB(90, 126, 220);
        // The scheme's colours and the blends of its text on its black.
        foreign += !(r == g && g == b) && !(r == g && b < r / 4 + 8);
        white += c == RGB(255, 255, 255);
        yellow += c == RGB(255, 255, 0);
      }
    const RECT link = ScreenRectOf(*d.ExitBtn, *d.ExitBtnPanel);
    int linkYellow = 0;
    for (int y = link.top; y < link.bottom; ++y)
      for (int x = link.left; x < link.right; ++x) linkYellow += shot.At(x, y) == RGB(255, 255, 0);
    if (on) {
      EXPECT_EQ(blue, 0) << "none of the menu's blue";
      EXPECT_EQ(foreign, 0) << "pixels that are neither the scheme's colours nor its text on black";
      EXPECT_GT(white, 0) << "the texts in the scheme's text colour";
      EXPECT_GT(linkYellow, 0) << "the exit link in the scheme's link colour";
      EXPECT_EQ(shot.At(client.left + 5, client.bottom - 5), RGB(0, 0, 0)) << "the scheme's window colour";
    } else {
      EXPECT_GT(blue, 0) << "the menu's own blue";
      EXPECT_EQ(yellow, 0);
    }
  }
}

}  // namespace
