// The yardstick for the launcher's extraction: a plain CopyFile of the same
// bytes on the same disk, timed.
//   LauncherCopyTimer <source> <destination>   prints copy_us=<microseconds>
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: LauncherCopyTimer <source> <destination>\n");
    return 2;
  }
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  BOOL copied = CopyFileA(argv[1], argv[2], TRUE);
  QueryPerformanceCounter(&end);
  if (!copied) {
    std::fprintf(stderr, "copy failed: error %lu\n", GetLastError());
    return 1;
  }
  std::printf("copy_us=%lld\n", (end.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart);
  return 0;
}
