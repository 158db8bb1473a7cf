#pragma once
// The system's text for an error code, written into the caller's buffer:
// the one place that asks FormatMessage. It needs no C++ library (no
// string, no allocation), so the setup launcher, which links no runtime,
// reports its failures with it, and so does the packer. The menu program's
// exceptions take the text as a string (ExceptionErrorText.h), made here.
#include <windows.h>

// Writes the system's text for code into buffer (always terminated, cut to
// fit), without the line break the system ends it with; "System error N."
// when the system has no text for the code. Returns the length written.
DWORD SystemErrorMessage(DWORD code, char* buffer, DWORD size);
