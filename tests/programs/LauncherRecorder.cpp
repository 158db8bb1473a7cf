// The test payload: a small GUI program that records how it was started
// and ends with a chosen exit code. The launcher passes its environment on,
// so the test names the record file and the exit code there:
//   QUELLON_TEST_RECORD  file to write (one "name=value" line each, UTF-8)
//   QUELLON_TEST_EXIT    exit code (decimal; 0 when absent)
//   QUELLON_TEST_PROBE   when set, the program also tries, while it runs,
//                        what another process of the user could try: to
//                        rename its folder and to open its own file for
//                        writing, and records "rename" and "write" as
//                        "refused" or "allowed"
// Paths are read with the wide-character functions, so that folders with
// any name are recorded as they are.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string Utf8(const wchar_t* text) {
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
  return out;
}

// Tries what the launcher must prevent while its setup program runs.
void Probe(const std::wstring& self, FILE* out) {
  std::wstring folder = self.substr(0, self.find_last_of(L'\\'));
  std::wstring moved = folder + L"-moved";
  bool renamed = MoveFileW(folder.c_str(), moved.c_str()) != 0;
  if (renamed) MoveFileW(moved.c_str(), folder.c_str());
  HANDLE file = CreateFileW(self.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  bool writable = file != INVALID_HANDLE_VALUE;
  if (writable) CloseHandle(file);
  std::fprintf(out, "rename=%s\nwrite=%s\n", renamed ? "allowed" : "refused", writable ? "allowed" : "refused");
}
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char record[MAX_PATH] = "";
  char exitText[32] = "0";
  char probe[8] = "";
  GetEnvironmentVariableA("QUELLON_TEST_RECORD", record, sizeof(record));
  GetEnvironmentVariableA("QUELLON_TEST_EXIT", exitText, sizeof(exitText));
  bool probing = GetEnvironmentVariableA("QUELLON_TEST_PROBE", probe, sizeof(probe)) > 0;
  if (record[0] != '\0') {
    wchar_t self[1024] = L"";
    wchar_t folder[1024] = L"";
    GetModuleFileNameW(nullptr, self, 1024);
    GetCurrentDirectoryW(1024, folder);
    if (FILE* out = std::fopen(record, "w")) {
      std::fprintf(out, "cmdline=%s\nfolder=%s\nself=%s\n", Utf8(GetCommandLineW()).c_str(), Utf8(folder).c_str(),
                   Utf8(self).c_str());
      if (probing) Probe(self, out);
      std::fclose(out);
    }
  }
  return std::atoi(exitText);
}
