// The thread class on Win32. No C++ threading library here: the shipped
// programs are built with the win32 thread model, which has none. Threads
// come from CreateThread, the queue of main-thread calls is guarded by a
// critical section, and each thread owns an event that the main thread sets
// once the thread's handler has run.
#include "platform/Thread.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "platform/win32/ExceptionErrorText.h"
#include "platform/win32/Owned.h"

namespace {

// The thread that ran the static initializers is the program's main thread.
const DWORD MainThreadId = GetCurrentThreadId();

// One queued call of a thread's completion handler.
struct TSyncCall {
  TThread* Thread;
  HANDLE Done;                // set by the main thread after the call
  std::exception_ptr* Error;  // receives what the handler raised
};

// The queue of calls for the main thread.
struct TSyncQueue {
  CRITICAL_SECTION Lock;
  std::vector<TSyncCall> Calls;
  // Set whenever a call is queued; lets WaitFor on the main thread wake for
  // a handler as well as for the thread's end.
  HANDLE Queued;
  TSyncQueue() {
    InitializeCriticalSection(&Lock);
    Queued = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  }
};
// Built by the first TThread constructor, before any worker can use it.
TSyncQueue& SyncQueue() {
  // Built at first use: its storage needs no bytes in the file (.bss by
  // name, see KeysAside in Forms.cpp).
  __attribute__((section(".bss"))) static TSyncQueue queue;
  return queue;
}

[[noreturn]] void RaiseThreadError(const char* what) {
  const DWORD code = GetLastError();
  throw EThread(Concat({"Thread error: ", what, ": ", SystemErrorText(code), " (", IntToStr(code), ")"}));
}

// Wakes the main thread if it is blocked waiting for messages, so that it
// comes round to processing them (TApplication::ProcessMessages runs the
// queue after the messages). The application window receives the post;
// without one, the main thread's own queue does.
void WakeMainThread() {
  HWND window = Application ? static_cast<HWND>(Application->Handle()) : nullptr;
  if (!window || !PostMessageA(window, WM_NULL, 0, 0)) PostThreadMessageA(MainThreadId, WM_NULL, 0, 0);
}

}  // namespace

struct TThread::TState {
  TOwned<KernelHandle> Handle;
  DWORD Id = 0;
  TOwned<KernelHandle> Handled;  // manual-reset: the handler has run
  bool Resumed = false;
  bool Cancelled = false;  // released without ever running
  volatile LONG Finished = 0;
  std::exception_ptr Fatal;
};

struct TThreadRunner {
  static DWORD WINAPI Run(void* parameter) {
    TThread* thread = static_cast<TThread*>(parameter);
    TThread::TState& state = *thread->FState;
    // A thread released before it was resumed must not touch the object,
    // which is already being torn down.
    if (state.Cancelled) return 0;
    try {
      thread->Execute();
    } catch (...) {
      state.Fatal = std::current_exception();
    }
    InterlockedExchange(&state.Finished, 1);
    if (thread->OnTerminate) {
      // Hand the handler to the main thread and stay alive until it ran:
      // the owner may free this object right after the handler, and it
      // must find the thread ended or ending, never still using it.
      {
        TLock lock(SyncQueue().Lock);
        SyncQueue().Calls.push_back(TSyncCall{thread, state.Handled.Get(), &state.Fatal});
      }
      SetEvent(SyncQueue().Queued);
      WakeMainThread();
      WaitForSingleObject(state.Handled.Get(), INFINITE);
    }
    return 0;
  }
};

TThread::TThread() : FState(new TState) {
  SyncQueue();
  FState->Handled.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!FState->Handled) RaiseThreadError("cannot create the thread's event");
  FState->Handle.Reset(CreateThread(nullptr, 0, &TThreadRunner::Run, this, CREATE_SUSPENDED, &FState->Id));
  if (!FState->Handle) RaiseThreadError("cannot create the thread");
}

TThread::~TThread() {
  if (!FState->Resumed) {
    FState->Cancelled = true;
    ResumeThread(FState->Handle.Get());
    WaitForSingleObject(FState->Handle.Get(), INFINITE);
  } else {
    // A destructor must not throw; should the waiting itself fail, block
    // on the handle alone rather than free an object the thread still uses.
    try {
      WaitFor();
    } catch (...) {
      WaitForSingleObject(FState->Handle.Get(), INFINITE);
    }
  }
}

void TThread::Resume() {
  if (FState->Resumed) throw EThread("Thread error: the thread runs already");
  if (ResumeThread(FState->Handle.Get()) == static_cast<DWORD>(-1)) RaiseThreadError("cannot resume the thread");
  FState->Resumed = true;
}

uint32_t TThread::WaitFor() {
  // A suspended thread never ends: waiting for it would hang for good.
  if (!FState->Resumed) throw EThread("Thread error: waiting for a thread that was never resumed");
  if (GetCurrentThreadId() == MainThreadId) {
    HANDLE handles[2] = {FState->Handle.Get(), SyncQueue().Queued};
    for (;;) {
      const DWORD result = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
      if (result == WAIT_OBJECT_0) break;
      if (result == WAIT_OBJECT_0 + 1) {
        Platform::CheckSynchronize();
        continue;
      }
      RaiseThreadError("cannot wait for the thread");
    }
  } else if (WaitForSingleObject(FState->Handle.Get(), INFINITE) == WAIT_FAILED) {
    RaiseThreadError("cannot wait for the thread");
  }
  DWORD code = 0;
  GetExitCodeThread(FState->Handle.Get(), &code);
  return code;
}

void TThread::SetPriority(int priority) {
  if (!SetThreadPriority(FState->Handle.Get(), priority)) RaiseThreadError("cannot set the thread's priority");
}

int TThread::Priority() const { return GetThreadPriority(FState->Handle.Get()); }

bool TThread::Finished() const { return InterlockedCompareExchange(&FState->Finished, 0, 0) != 0; }

std::exception_ptr TThread::FatalException() const { return Finished() ? FState->Fatal : nullptr; }

namespace Platform {

bool CheckSynchronize() {
  if (GetCurrentThreadId() != MainThreadId) return false;
  std::vector<TSyncCall> calls;
  {
    TLock lock(SyncQueue().Lock);
    calls.swap(SyncQueue().Calls);
  }
  for (const TSyncCall& call : calls) {
    // The worker waits for Done, so an error in the handler must not skip
    // the SetEvent; it is kept as the thread's fatal error instead.
    try {
      call.Thread->OnTerminate(call.Thread);
    } catch (...) {
      if (!*call.Error) *call.Error = std::current_exception();
    }
    SetEvent(call.Done);
  }
  return !calls.empty();
}

}  // namespace Platform
