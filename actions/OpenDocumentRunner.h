#pragma once
// Opening a document or an address on a worker thread, with the main
// thread's messages flowing meanwhile, as the process runner waits for a
// program (actions/ThreadExec.h).
#include <string>

// Opens target with the shell (Platform::OpenWithShell) on a worker thread.
// With wait, returns once the process that opened it has ended, when
// Windows handed one back, and at once otherwise; without, once the shell
// has opened it. A target of TOpenKind::Refused is never handed to the
// shell. Returns whether it was opened; raises EThread when the worker
// cannot be created.
bool OpenDocument(const std::string& target, bool wait);
