#pragma once
// Test controls of the headless thread class: make the system refuse a
// thread or a priority, and watch workers and their queued handlers.
namespace Headless {

// The next TThread constructors raise EThread, as when the system cannot
// create another thread.
void SetThreadCreationFails(bool fails);
// SetPriority raises EThread, as when the system refuses the priority.
void SetThreadPriorityFails(bool fails);

// Threads that were resumed and have not yet returned from their thread
// function (a worker held until its handler has run counts as live).
int LiveThreadCount();
// Completion handlers queued for the main thread and not yet run.
int PendingSynchronizeCount();
// Blocks the calling thread, without running anything, until at least count
// handlers are queued; false after timeoutMs.
bool WaitForPendingSynchronize(int count, int timeoutMs = 10000);

}  // namespace Headless
