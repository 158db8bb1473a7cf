// The load-only machine: the headless platform without threads and
// processes, for tools that load a medium to examine it and never run it.
// Such a tool builds with every compiler of the project, the shipped build's
// too, which has no std::thread; anything that would start a program or a
// thread fails as the system fails when it refuses one.
#include "platform/Exceptions.h"
#include "platform/Process.h"
#include "platform/Thread.h"
#include "platform/headless/MachineReset.h"

namespace Headless {
// Nothing to forget: no thread or program is ever started.
void ResetThreads() {}
void ResetProcesses() {}
}  // namespace Headless

namespace {
const char NoThreads[] = "Thread error: this tool loads a medium and starts no thread";
}  // namespace

struct TThread::TState {};

TThread::TThread() { throw EThread(NoThreads); }
TThread::~TThread() = default;
void TThread::Resume() { throw EThread(NoThreads); }
uint32_t TThread::WaitFor() { throw EThread(NoThreads); }
void TThread::SetPriority(int) { throw EThread(NoThreads); }
int TThread::Priority() const { return ThreadPriority::Normal; }
bool TThread::Finished() const { return false; }
std::exception_ptr TThread::FatalException() const { return nullptr; }

namespace Platform {

bool CheckSynchronize() { return false; }

// ERROR_NOT_SUPPORTED: the request is not supported.
constexpr uint32_t NotSupported = 50;

bool CloseHandle(void*) { return false; }
bool StartProcess(const std::string&, uint16_t, TProcessInformation& info) {
  info.Error = NotSupported;
  return false;
}
bool StartProcessWithConsent(const std::string&, const std::string&, uint16_t, TProcessInformation& info) {
  info.Error = NotSupported;
  return false;
}
uint32_t WaitForSingleObject(void*, uint32_t) { return WaitFailed; }
uint32_t WaitForInputIdle(void*, uint32_t) { return WaitFailed; }
bool GetExitCodeProcess(void*, uint32_t&) { return false; }

}  // namespace Platform
