#pragma once
// The operating system's services in one include, for code that drives a
// whole run rather than one service: the run controller, and the tests and
// tools that run it. The application object and message boxes, exceptions,
// files, processes, the registry and threads; forms, controls and the
// display have headers of their own.
//
// Declared here, defined by the implementation each program links (see
// platform/CMakeLists.txt): the Win32 API (platform/win32/), the in-memory
// machine of the native tests (platform/headless/), or the medium
// checker's machine that loads and never runs (platform/loadonly/).
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
