#pragma once
// The form's window on Win32 (win32/Forms.cpp), as the peers of
// win32/Controls.cpp use it: the window classes of forms and panels, whose
// procedures hand the system's notifications to the portable controls, and
// the modal loop.
#include <windows.h>

#include "platform/Forms.h"

namespace Win32Forms {

// The classes of forms' windows, and of panels' and frames'.
extern const wchar_t FormClassName[];
extern const wchar_t PanelClassName[];
// The control a window of ours belongs to; null for another window, or
// one whose control is being destroyed.
TWinControl* ControlOf(HWND window);
// Registers both window classes, once.
void RegisterWindowClasses();

// Shows the form's window and handles messages until the form has a modal
// result (TFormPeer::RunModal).
void RunModal(TCustomForm& form, HWND window);

}  // namespace Win32Forms
