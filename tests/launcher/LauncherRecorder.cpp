// The test payload: a small GUI program that records how it was started
// and ends with a chosen exit code. The launcher passes its environment on,
// so the test names the record file and the exit code there:
//   QUELLON_TEST_RECORD  file to write (one "name=value" line each)
//   QUELLON_TEST_EXIT    exit code (decimal; 0 when absent)
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char record[MAX_PATH] = "";
  char exitText[32] = "0";
  GetEnvironmentVariableA("QUELLON_TEST_RECORD", record, sizeof(record));
  GetEnvironmentVariableA("QUELLON_TEST_EXIT", exitText, sizeof(exitText));
  if (record[0] != '\0') {
    char self[MAX_PATH] = "";
    char folder[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof(self));
    GetCurrentDirectoryA(sizeof(folder), folder);
    if (FILE* out = std::fopen(record, "w")) {
      std::fprintf(out, "cmdline=%s\nfolder=%s\nself=%s\n", GetCommandLineA(), folder, self);
      std::fclose(out);
    }
  }
  return std::atoi(exitText);
}
