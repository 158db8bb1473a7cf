// The Win32 platform layer in process: files, folders and the system's case
// mapping.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/Platform.h"

namespace {

// These tests put files and folders in place with the Windows API and read them back through the
// Platform calls. A file is written, closed, read whole and then locked to force a failure; the
// second test moves the process to the Windows folder and back.
TEST(Win32Files, ReadWholeFileReadsEveryByteAndNamesTheReasonOfAFailure) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  const std::string path = std::string(dir) + "pelmora-read-test.ini";
  // The length is given because the text holds a NUL: 3 + 2 + 3 + 1 + 4 + 1 = 14 bytes. Without it
  // the string would end after "x=1".
  const std::string content("[A]\r\nx=1\0tail\xff", 14);
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(file);

  std::string data, reason;
  ASSERT_TRUE(Platform::ReadWholeFile(path, data, reason)) << reason;
  EXPECT_EQ(data, content);
  EXPECT_TRUE(Platform::FileExists(path));
  EXPECT_FALSE(Platform::FileExists(dir)) << "a folder is no file";

  // Held open without sharing: the read fails with the system's reason.
  file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(Platform::ReadWholeFile(path, data, reason));
  EXPECT_FALSE(reason.empty());
  CloseHandle(file);
  DeleteFileA(path.c_str());
}

TEST(Win32Files, CurrentDirAndAttributes) {
  const std::string saved = Platform::GetCurrentDir();
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, MAX_PATH);
  ASSERT_TRUE(Platform::SetCurrentDir(dir));
  EXPECT_EQ(Platform::GetCurrentDir(), dir);
  EXPECT_FALSE(Platform::SetCurrentDir(std::string(dir) + "\\no such folder"));
  EXPECT_EQ(Platform::GetFileAttributes(dir) & Platform::FileAttributeDirectory, Platform::FileAttributeDirectory);
  EXPECT_EQ(Platform::GetFileAttributes(std::string(dir) + "\\nothing here"), Platform::InvalidFileAttributes);
  // The current folder belongs to the whole process, so later tests would start in the Windows
  // folder without this.
  Platform::SetCurrentDir(saved);
}

}  // namespace
