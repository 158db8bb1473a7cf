#pragma once
// How Headless::Reset (Headless.h) puts the whole headless machine back to
// a fresh one: each part of the machine forgets its own state, and Reset
// calls them all. Internal to the headless machines: tests call Reset.
//
// The load-only machine (platform/loadonly/) has no threads or processes;
// it defines their resets as nothing, so the same Reset serves both.
namespace Headless {

// Files, folders, the current folder, the program's path and the language.
void ResetFiles();
// Keys, values, rights and the record of opens.
void ResetRegistry();
// Refused threads and priorities.
void ResetThreads();
// Started programs, held ones and their failures.
void ResetProcesses();
// The modal hook and modal errors; windows still alive stay counted.
void ResetForms();
// The screen, text measurement and the program's bitmap resources.
void ResetGraphics();

}  // namespace Headless
