#pragma once
// The system's text for an error code: the one place that asks
// FormatMessage. Free of the C++ runtime, so the setup launcher uses it too.
#include <windows.h>

// Writes the system's text for code into buffer (always terminated, cut to
// fit), without the line break the system ends it with; "System error N."
// when the system has no text for the code. Returns the length written.
DWORD SystemErrorMessage(DWORD code, char* buffer, DWORD size);
