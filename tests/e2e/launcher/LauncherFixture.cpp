/*
 * Prepares the ground for each launcher test and carries out its packing and running. SetUp makes
 * a folder named after the process number, with the medium inside, and clears the registry value;
 * the member helpers that are not static need it to have run. A test then packs into Medium, runs
 * the result with Medium as current folder, and judges the exit code, the boxes, the record file
 * and the registry value. That value lives under HKEY_LOCAL_MACHINE, outside the scratch folder,
 * so launcher tests running at the same time would see each other's writes.
 */
#include "LauncherFixture.h"

const char* const NoSpaceText = "The installation procedure requires at least 10MB of free space.";
const char* const ExtractText = "An error occurred while extracting installation program.";
const char* const ExecuteText = "An error occurred while executing installation program.";

TVersionId ReadVersionId() {
  TVersionId id;
  TOwned<RegistryKey> key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, QUELLON_TEST_KEY, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
    return id;
  char data[512] = "";
  // A value longer than 511 bytes makes the query fail with ERROR_MORE_DATA, so Exists stays
  // false.
  DWORD size = sizeof(data) - 1;
  if (RegQueryValueExA(key.Get(), "VersionID", nullptr, &id.Type, reinterpret_cast<BYTE*>(data), &size) ==
      ERROR_SUCCESS) {
    id.Exists = true;
    // The length comes from the registry, not from a NUL: "Pro" stored with its NUL gives size 4,
    // cut to 3 characters below.
    id.Text.assign(data, size);
    // REG_SZ data carries its NUL.
    if (!id.Text.empty() && id.Text.back() == '\0') id.Text.pop_back();
  }
  return id;
}

void ClearVersionId() {
  TOwned<RegistryKey> key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, QUELLON_TEST_KEY, 0, KEY_SET_VALUE, key.Receive()) != ERROR_SUCCESS) return;
  RegDeleteValueA(key.Get(), "VersionID");
}

void SetVersionId(DWORD type, const void* data, DWORD size) {
  TOwned<RegistryKey> key;
  // A failed ASSERT leaves only this function; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, QUELLON_TEST_KEY, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                           key.Receive(), nullptr));
  EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key.Get(), "VersionID", 0, type, static_cast<const BYTE*>(data), size));
}

void LauncherFixture::SetUp() {
  ScratchFolder =
      std::make_unique<Rig::ScratchFolder>(Rig::TempFolder() + "quellon-e2e-" + std::to_string(GetCurrentProcessId()));
  Scratch = ScratchFolder->Dir() + "\\";
  // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs.
  ASSERT_TRUE(Rig::FileExists(Scratch));
  Medium = MakeFolder("medium");
  Medium.pop_back();
  Record = Scratch + "record.txt";
  ClearVersionId();
}

void LauncherFixture::TearDown() {
  ScratchFolder.reset();
  ClearVersionId();
}

std::string LauncherFixture::MakeFolder(const std::string& name, Rig::Here at) {
  return ScratchFolder->MakeDir(name, at) + "\\";
}

Rig::Outcome LauncherFixture::RunPacker(const std::string& arguments, Rig::Here at) {
  return Rig::RunAnswering(Rig::WindowsPath(QUELLON_TEST_PACKER), arguments, "", Rig::Streams::Captured, 30000, at);
}

std::string LauncherFixture::PackArguments(const std::string& launcher, const std::string& payload,
                                           const std::string& output) {
  return Rig::Quoted(launcher) + " " + Rig::Quoted(payload) + " " + Rig::Quoted(output);
}

std::string LauncherFixture::PackLauncher(const std::string& launcher, const std::string& payload, Rig::Here at) {
  const std::string output = Medium + "\\QuellonInstaller.exe";
  const Rig::Outcome packed = RunPacker(PackArguments(launcher, payload, output), at);
  // The failure is not fatal and is reported at the place given by the caller; the path is
  // returned even then.
  if (!packed.Ended || packed.ExitCode != 0)
    ADD_FAILURE_AT(at.File, at.Line) << "QuellonPack " << Rig::Describe(packed);
  return output;
}

Rig::Outcome LauncherFixture::RunLauncher(const std::string& launcher, const std::string& tempFolder,
                                          int payloadExitCode, Rig::Here at) {
  Rig::ScopedEnvironment environment;
  // Set before the start, because a child process gets its environment when it is created.
  // GetTempPath looks at TMP before TEMP, so both name the same folder.
  environment.Set("TMP", tempFolder);
  environment.Set("TEMP", tempFolder);
  environment.Set("QUELLON_TEST_RECORD", Record);
  environment.Set("QUELLON_TEST_EXIT", std::to_string(payloadExitCode));
  return Rig::RunAnswering(launcher, "", Medium, Rig::Streams::Inherited, 30000, at);
}
