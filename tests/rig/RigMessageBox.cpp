// Message boxes of another process: what they say and show, and answering
// them.
#include <gtest/gtest.h>

#include "tests/rig/Rig.h"

namespace Rig {

namespace {
// The id of a message box's text: the same in Wine and Windows.
const int MessageBoxTextId = 0xFFFF;
// How long a box may take to paint its icon.
const DWORD IconPaintWait = 2000;

// A picture of width x height pixels in 32-bit colour, to draw into and
// compare.
class Picture {
 public:
  Picture(int width, int height)
      : Width(width),
        Height(height),
        FDC(CreateCompatibleDC(nullptr)),
        FBitmap(MakeBitmap(FDC.Get(), width, height, &FBits)),
        FSelect(FDC.Get(), FBitmap.Get()) {}

  HDC DC() const { return FDC.Get(); }
  int Count() const { return FBits ? Width * Height : 0; }
  DWORD Pixel(int i) const { return FBits[i] & 0xFFFFFF; }
  void Fill(DWORD colour) {
    for (int i = 0; i < Count(); ++i) FBits[i] = colour;
  }
  bool SameAs(const Picture& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
      if (Pixel(i) != other.Pixel(i)) return false;
    return true;
  }

  const int Width, Height;

 private:
  static HBITMAP MakeBitmap(HDC dc, int width, int height, DWORD** bits) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
  }

  // In this order: the bits are set while the bitmap is made, and the
  // bitmap leaves the context before either is deleted.
  DWORD* FBits = nullptr;
  TOwned<MemoryDC> FDC;
  TOwned<GdiObject> FBitmap;
  TSelectObject FSelect;
};

// Which standard icon a box's icon control shows. The icon handle of
// another process cannot be drawn here (Wine keeps icons per process), so
// the control is read back from the screen and compared, pixel for pixel,
// with each standard icon drawn on the same background.
std::string IconShown(HWND control) {
  RECT rect = {};
  GetWindowRect(control, &rect);
  Picture shot(rect.right - rect.left, rect.bottom - rect.top);
  {
    TWindowDC screen(nullptr);
    BitBlt(shot.DC(), 0, 0, shot.Width, shot.Height, screen.Get(), rect.left, rect.top, SRCCOPY);
  }
  GdiFlush();
  if (shot.Count() == 0) return "";
  const struct {
    const char* Name;
    int Id;
  } icons[] = {{"error", 32513}, {"warning", 32515}, {"information", 32516}, {"question", 32514}};
  for (const auto& icon : icons) {
    Picture drawn(shot.Width, shot.Height);
    drawn.Fill(shot.Pixel(0));  // the corner is background
    DrawIconEx(drawn.DC(), 0, 0, LoadIconA(nullptr, MAKEINTRESOURCEA(icon.Id)), 0, 0, 0, nullptr, DI_NORMAL);
    GdiFlush();
    if (drawn.SameAs(shot)) return icon.Name;
  }
  return "";
}
}  // namespace

bool IsMessageBox(HWND window) {
  return ClassOf(window) == "#32770" && GetDlgItem(window, MessageBoxTextId) != nullptr;
}

MessageBoxView ReadMessageBox(HWND box) {
  MessageBoxView view;
  view.Caption = Text(box);
  view.Owner = GetWindow(box, GW_OWNER);
  for (const Control& c : Controls(box)) {
    if (c.Kind == ControlKind::PushButton && c.Visible) view.Buttons.push_back(WithoutAmpersands(c.Text));
    if (c.Kind == ControlKind::Icon && c.Visible) {
      view.HasIcon = true;
      // The box may not be painted yet.
      Poll([&] { return !(view.Icon = IconShown(c.Handle)).empty(); }, IconPaintWait);
    }
    if (c.Id == MessageBoxTextId) view.Text = c.Text;
  }
  return view;
}

HWND WaitForMessageBox(DWORD pid, DWORD timeoutMs, Here at) {
  HWND box = nullptr;
  const bool found = WaitUntil(
      "a message box of process " + std::to_string(pid),
      [&] {
        box = nullptr;
        for (HWND window : TopLevelWindows(pid))
          if (IsMessageBox(window) && Settled(window)) box = window;
        return box != nullptr;
      },
      timeoutMs, at);
  return found ? box : nullptr;
}

MessageBoxView AnswerMessageBox(DWORD pid, const std::string& button, Here at) {
  HWND box = WaitForMessageBox(pid, DefaultWait, at);
  if (!box) return MessageBoxView();
  const MessageBoxView view = ReadMessageBox(box);
  PressButtonAndWait(box, button, at);
  return view;
}

}  // namespace Rig
