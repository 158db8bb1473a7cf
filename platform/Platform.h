#pragma once
// Everything the system's own code may use of the operating system. Two
// implementations: platform/win32 (Win32 API) and platform/headless
// (in-memory, for native tests), chosen at link time.
#include "platform/Application.h"
#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Thread.h"
