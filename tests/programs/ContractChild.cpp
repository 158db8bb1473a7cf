// The program the process contract tests start. It runs until the test
// sets the event named on its command line, then exits with the code given
// there:
//   contract_child[_gui].exe <event name> <exit code> [busy]
// Built as a console program (contract_child) and as a GUI program
// (contract_child_gui). The GUI one takes input while it waits (it pumps
// messages, so the system counts it idle) unless "busy" is given.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

// Exit code when the test's event cannot be found.
constexpr UINT NoEvent = 0xBADu;

int Run(int argc, char** argv) {
  if (argc < 3) return static_cast<int>(NoEvent);
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, argv[1]);
  if (!release) return static_cast<int>(NoEvent);
  const UINT code = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
#ifdef CONTRACT_CHILD_GUI
  const bool takesInput = !(argc > 3 && std::strcmp(argv[3], "busy") == 0);
#else
  const bool takesInput = false;
#endif
  if (takesInput) {
    // A message loop that also wakes for the event.
    for (;;) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
      if (MsgWaitForMultipleObjects(1, &release, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0) break;
    }
  } else {
    WaitForSingleObject(release, INFINITE);
  }
  CloseHandle(release);
  // ExitProcess, not a return: the code is the full 32-bit value.
  ExitProcess(code);
}

}  // namespace

#ifdef CONTRACT_CHILD_GUI
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return Run(__argc, __argv); }
#else
int main(int argc, char** argv) { return Run(argc, argv); }
#endif
