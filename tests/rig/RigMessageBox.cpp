// Message boxes of another process: what they say and show, and answering
// them.
#include <gtest/gtest.h>

#include "tests/rig/Rig.h"
#include "tests/rig/RigPicture.h"

namespace Rig {

namespace {
// The id of a message box's text: the same in Wine and Windows.
const int MessageBoxTextId = 0xFFFF;
// How long a box may take to paint its icon.
const DWORD IconPaintWait = 2000;

// Which standard icon a box's icon control shows. The icon handle of
// another process cannot be drawn here (Wine keeps icons per process), so
// the control is read back from the screen and compared, pixel for pixel,
// with each standard icon drawn on the same background.
std::string IconShown(HWND control) {
  RECT rect = {};
  GetWindowRect(control, &rect);
  Picture shot(rect.right - rect.left, rect.bottom - rect.top);
  shot.CopyFromScreen(rect.left, rect.top);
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
