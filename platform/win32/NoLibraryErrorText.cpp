#include "platform/win32/NoLibraryErrorText.h"

DWORD SystemErrorMessage(DWORD code, char* buffer, DWORD size) {
  if (size == 0) return 0;
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buffer,
                                size, nullptr);
  while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r' || buffer[length - 1] == ' '))
    --length;
  if (length == 0) {
    // wsprintf writes at most 1024 characters; ours is far shorter.
    char text[32];
    wsprintfA(text, "System error %lu.", static_cast<unsigned long>(code));
    lstrcpynA(buffer, text, static_cast<int>(size));
    return static_cast<DWORD>(lstrlenA(buffer));
  }
  buffer[length] = '\0';
  return length;
}
