// Clicks, keys and closing, posted to the windows of another process as
// the system would deliver them.
#include <gtest/gtest.h>

#include "tests/rig/Rig.h"

namespace Rig {

void Press(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void PressButton(HWND window, const std::string& text, Here at) {
  if (HWND button = FindControl(window, ControlKind::PushButton, text, at)) Press(button);
}

void PressButtonAndWait(HWND window, const std::string& text, Here at) {
  HWND button = FindControl(window, ControlKind::PushButton, text, at);
  if (!button) return;
  Press(button);
  WaitGone(window, DefaultWait, at);
}

void PressKey(HWND window, UINT virtualKey) {
  HWND focused = Focused(window);
  HWND target = focused && (focused == window || IsChild(window, focused)) ? focused : window;
  const LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(target, WM_KEYDOWN, virtualKey, scanCode | 1);
  // Bit 30: the key was down; bit 31: it is being released.
  PostMessageW(target, WM_KEYUP, virtualKey, scanCode | 1 | (1L << 30) | static_cast<LPARAM>(1UL << 31));
}

void PressAltLetter(HWND window, char letter) {
  HWND focused = Focused(window);
  HWND target = focused && (focused == window || IsChild(window, focused)) ? focused : window;
  // Bit 29: Alt is down.
  PostMessageW(target, WM_SYSCHAR, static_cast<WPARAM>(letter), 1 | (1L << 29));
}

void Close(HWND window) { PostMessageW(window, WM_CLOSE, 0, 0); }

void CloseBox(HWND window) { PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void ClickAt(HWND window, int x, int y, Here at) {
  const SIZE client = ClientSize(window);
  if (x < 0 || y < 0 || x >= client.cx || y >= client.cy) {
    ADD_FAILURE_AT(at.File, at.Line) << "the point " << x << "," << y << " lies outside the client area (" << client.cx
                                     << "x" << client.cy << ") of \"" << Text(window) << "\"";
    return;
  }
  POINT screen{x, y};
  ClientToScreen(window, &screen);
  // The deepest visible, enabled control under the point, as the mouse
  // finds it.
  HWND target = window;
  for (;;) {
    POINT inTarget = screen;
    ScreenToClient(target, &inTarget);
    HWND child = ChildWindowFromPointEx(target, inTarget, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
    if (!child || child == target) break;
    target = child;
  }
  // Labels, pictures and group boxes answer HTTRANSPARENT: the click goes
  // to the window beneath them, their parent.
  while (target != window) {
    DWORD_PTR hit = HTCLIENT;
    SendMessageTimeoutW(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y), SMTO_ABORTIFHUNG, 5000, &hit);
    if (static_cast<LONG_PTR>(hit) != HTTRANSPARENT) break;
    target = GetAncestor(target, GA_PARENT);
  }
  POINT point = screen;
  ScreenToClient(target, &point);
  const LPARAM position = MAKELPARAM(point.x, point.y);
  PostMessageW(target, WM_MOUSEMOVE, 0, position);
  PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, position);
  PostMessageW(target, WM_LBUTTONUP, 0, position);
}

}  // namespace Rig
