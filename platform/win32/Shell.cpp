// Opening documents and addresses through the Win32 shell.
#include "platform/Shell.h"

#include <windows.h>
// After windows.h: ShellExecuteExW.
#include <shellapi.h>

#include "platform/win32/WideText.h"

namespace {
// The shell and COM libraries are loaded only when a document is opened:
// both are large, and the menu program starts faster without them.
template <class TFunction>
TFunction Function(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  return module ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE, as the shell asks of a
// thread that calls it: handlers it activates may be COM objects.
constexpr DWORD ShellApartment = 0x2 | 0x4;
}  // namespace

namespace Platform {

bool OpenWithShell(const std::string& target, TProcessInformation& info) {
  typedef BOOL(WINAPI * TShellExecuteExW)(SHELLEXECUTEINFOW*);
  typedef HRESULT(WINAPI * TCoInitializeEx)(void*, DWORD);
  typedef void(WINAPI * TCoUninitialize)();
  const auto shellExecuteEx = Function<TShellExecuteExW>(L"shell32.dll", "ShellExecuteExW");
  if (!shellExecuteEx) {
    info.Error = GetLastError();
    return false;
  }
  const auto coInitializeEx = Function<TCoInitializeEx>(L"ole32.dll", "CoInitializeEx");
  const auto coUninitialize = Function<TCoUninitialize>(L"ole32.dll", "CoUninitialize");
  // Without COM the shell still opens plain associations; only handlers
  // that are COM objects would fail, so a refusal is no reason to stop.
  const bool com = coInitializeEx && coUninitialize && SUCCEEDED(coInitializeEx(nullptr, ShellApartment));
  const std::vector<wchar_t> file = Utf8ToWide(target);
  SHELLEXECUTEINFOW execute;
  ZeroMemory(&execute, sizeof execute);
  execute.cbSize = sizeof execute;
  // NOCLOSEPROCESS: the process that opened the target, to wait for;
  // NOASYNC: the thread ends soon after. No FLAG_NO_UI: the user sees what
  // a double-click shows, the "Open with" choice for a kind with no program
  // among it.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
  execute.lpVerb = nullptr;  // the default verb, "open" for most kinds
  execute.lpFile = file.data();
  execute.lpParameters = nullptr;
  execute.lpDirectory = nullptr;  // our folder, the medium's
  execute.nShow = SW_SHOWNORMAL;
  const bool opened = shellExecuteEx(&execute) != 0;
  if (!opened) info.Error = GetLastError();
  if (opened && execute.hProcess) info.Process = THandle(execute.hProcess);
  if (com) coUninitialize();
  return opened;
}

}  // namespace Platform
