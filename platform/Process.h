#pragma once
// Starting programs and waiting for them: thin wrappers of the Win32 calls
// the process runner makes, with the same results and special values.
#include <cstdint>
#include <string>
#include <utility>

namespace Platform {

// The special results of the waits, as Win32 returns them.
constexpr uint32_t Infinite = 0xFFFFFFFFu;
constexpr uint32_t WaitObject0 = 0x0u;
constexpr uint32_t WaitTimeout = 0x102u;
constexpr uint32_t WaitFailed = 0xFFFFFFFFu;

bool CloseHandle(void* handle);

// Owns one handle of a kernel object (a process or a thread) and closes it
// when dropped, unless closed before.
class THandle {
 public:
  THandle() = default;
  explicit THandle(void* handle) : FHandle(handle) {}
  ~THandle() { Close(); }
  THandle(THandle&& other) noexcept : FHandle(std::exchange(other.FHandle, nullptr)) {}
  THandle& operator=(THandle&& other) noexcept {
    if (this != &other) {
      Close();
      FHandle = std::exchange(other.FHandle, nullptr);
    }
    return *this;
  }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;

  void* Get() const { return FHandle; }
  void Close() {
    if (FHandle) CloseHandle(std::exchange(FHandle, nullptr));
  }

 private:
  void* FHandle = nullptr;
};

// What a started program comes with: its process and its first thread (a
// start through the shell gives no thread handle). After a failed start,
// Error holds the system's error code.
struct TProcessInformation {
  THandle Process;
  THandle Thread;
  uint32_t Error = 0;
};

// ERROR_ELEVATION_REQUIRED: the program asks for administrator rights, which
// CreateProcess cannot give; only the shell can ask the user for consent.
constexpr uint32_t ErrorElevationRequired = 740;
// ERROR_CANCELLED: the user refused consent.
constexpr uint32_t ErrorCancelled = 1223;

// CreateProcessA with no application name (the system takes the program
// from the command line's first token), the command line as given, no
// security attributes, no handle inheritance, a console of its own for a
// console program and normal priority, no environment block (the program
// inherits ours), no current directory (it inherits ours), and a start-up
// record that is all zeros except its size and the show command, which
// applies to the program's first window. True when the system created the
// process; info then owns both handles.
bool StartProcess(const std::string& commandLine, uint16_t showCommand, TProcessInformation& info);

// The same program started through the shell (ShellExecuteExA with the
// default verb, no error UI of its own, the process handle kept, our current
// folder), so that the system asks the user for consent to run it with
// administrator rights. True when the process was created; info then owns
// the process handle. A refused prompt is a failed start (ErrorCancelled).
bool StartProcessWithConsent(const std::string& exePath, const std::string& params, uint16_t showCommand,
                             TProcessInformation& info);

uint32_t WaitForSingleObject(void* handle, uint32_t milliseconds);
// Waits until the process waits for user input with no input pending.
uint32_t WaitForInputIdle(void* process, uint32_t milliseconds);
// The result of GetExitCodeProcess; exitCode is written only on success.
bool GetExitCodeProcess(void* process, uint32_t& exitCode);

}  // namespace Platform
