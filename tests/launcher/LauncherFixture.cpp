/*
 * Gives each launcher test a fresh scratch folder and a registry without the VersionID value, and
 * clears both away afterwards. A test packs a launcher and a payload into one installer with
 * PackLauncher, then starts an installer with RunLauncher, which hands the payload its record file
 * and exit code through the environment. The free functions read, set and delete the VersionID
 * value in the registry. That value is shared by the whole machine, so tests running at the same
 * time would disturb each other.
 */
#include "LauncherFixture.h"

const char* const NoSpaceText = "The installation procedure requires at least 10MB of free space.";
const char* const ExtractText = "An error occurred while extracting installation program.";
const char* const ExecuteText = "An error occurred while executing installation program.";

TVersionId ReadVersionId() {
  TVersionId id;
  HKEY key = nullptr;
  // When the key or the value is missing, the caller gets the id without Exists having been set
  // here.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, QUELLON_TEST_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return id;
  char data[512] = "";
  DWORD size = sizeof(data) - 1;
  if (RegQueryValueExA(key, "VersionID", nullptr, &id.Type, reinterpret_cast<BYTE*>(data), &size) == ERROR_SUCCESS) {
    id.Exists = true;
    // Assigned by size rather than as a C string, so the text holds exactly the bytes stored,
    // embedded NULs included.
    id.Text.assign(data, size);
    // REG_SZ data carries its NUL.
    if (!id.Text.empty() && id.Text.back() == '\0') id.Text.pop_back();
  }
  RegCloseKey(key);
  return id;
}

void ClearVersionId() {
  HKEY key = nullptr;
  // A key that cannot be opened, such as one that does not exist, leaves nothing to clear.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, QUELLON_TEST_KEY, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, "VersionID");
  RegCloseKey(key);
}

void SetVersionId(DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  // The ASSERT leaves this function at once on failure, so no value is written through a null key.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, QUELLON_TEST_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                           &key, nullptr));
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, "VersionID", 0, type, static_cast<const BYTE*>(data), size));
  RegCloseKey(key);
}

void LauncherFixture::SetUp() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof(temp), temp);
  Scratch = std::string(temp) + "quellon-e2e-" + std::to_string(GetCurrentProcessId()) + "\\";
  // Process ids are reused, so a folder left by an earlier run may have this very name and would
  // make CreateDirectoryA fail.
  RemoveTree(Scratch);
  ASSERT_TRUE(CreateDirectoryA(Scratch.c_str(), nullptr)) << Scratch << " error " << GetLastError();
  Medium = MakeFolder("medium");
  // MakeFolder returns a trailing backslash; Medium is kept without it, and PackLauncher adds its
  // own.
  Medium.pop_back();
  Record = Scratch + "record.txt";
  ClearVersionId();
}

void LauncherFixture::TearDown() {
  RemoveTree(Scratch);
  ClearVersionId();
}

std::string LauncherFixture::MakeFolder(const std::string& name) {
  std::string path = Scratch + name;
  CreateDirectoryA(path.c_str(), nullptr);
  EXPECT_TRUE(FileExists(path)) << path;
  return path + "\\";
}

std::string LauncherFixture::PackLauncher(const std::string& launcher, const std::string& payload) {
  std::string output = Medium + "\\QuellonInstaller.exe";
  // Only the packer's path is converted, as it comes from the build; the other paths must already
  // be Windows paths.
  TProgramOutcome packed = RunCaptured(Quoted(WindowsPath(QUELLON_TEST_PACKER)) + " " + Quoted(launcher) + " " +
                                       Quoted(payload) + " " + Quoted(output));
  EXPECT_TRUE(packed.Ended && packed.ExitCode == 0) << "QuellonPack ended " << packed.ExitCode << ": " << packed.Output;
  return output;
}

TProgramOutcome LauncherFixture::RunLauncher(const std::string& launcher, const std::string& tempFolder,
                                             int payloadExitCode) {
  // Lives until RunAndAnswer has returned, so the launcher inherits these values and the test
  // process gets its old ones back afterwards.
  TScopedEnvironment environment;
  // Both names are set because Windows looks at TMP before TEMP when asked for the temporary
  // folder, while other code may read either one.
  environment.Set("TMP", tempFolder);
  environment.Set("TEMP", tempFolder);
  environment.Set("QUELLON_TEST_RECORD", Record);
  environment.Set("QUELLON_TEST_EXIT", std::to_string(payloadExitCode));
  return RunAndAnswer(Quoted(launcher), Medium);
}
