#pragma once
// Screen readers on Win32 (win32/AccessibleWin32.cpp): the windows of a
// form that describes its controls (platform/Accessible.h) answer a screen
// reader's WM_GETOBJECT with the system's own accessible object for the
// window, wrapped so that the form's name, description and role win.
#include <windows.h>

class TWinControl;

namespace Win32Forms {

// Called once the control's window is made: when its form describes its
// controls, the window is watched for WM_GETOBJECT from now on (its window
// procedure replaced by a watch for its life); otherwise nothing happens. The system's
// accessibility library is loaded only when a screen reader first asks.
void WatchForScreenReaders(HWND window, const TWinControl& control);

}  // namespace Win32Forms
