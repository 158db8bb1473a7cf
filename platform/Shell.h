#pragma once
// Opening a document or a web address with the program Windows associates
// with it, as a double-click in Explorer does.
#include <cstdint>
#include <string>

#include "platform/Process.h"

namespace Platform {

// ERROR_NO_ASSOCIATION: no program is registered for the file's kind.
constexpr uint32_t ErrorNoAssociation = 1155;
// ERROR_FILE_NOT_FOUND: no such file.
constexpr uint32_t ErrorFileNotFound = 2;

// ShellExecuteExW with the default verb, the target as given (a UTF-8 path,
// relative to our current folder or absolute, or an address), no
// parameters, our current folder, the process handle kept, and the shell's
// own messages allowed: where no program is associated the user gets the
// shell's "Open with" choice, where the associated program asks for
// administrator rights the shell asks for consent. Call it on a worker
// thread: it prepares the thread for the shell's components and blocks
// while the shell shows a dialog. True when the shell opened the target;
// info.Process then owns the process that opened it when Windows handed
// one back, and is empty when it did not (a program already running took
// the document). On failure info.Error holds the system's code
// (ErrorCancelled for a refused consent prompt).
bool OpenWithShell(const std::string& target, TProcessInformation& info);

}  // namespace Platform
