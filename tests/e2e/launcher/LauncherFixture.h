#pragma once
// A scratch folder per test with a "medium" folder (the launcher's copy and
// its current folder) and temporary folders to point TMP and TEMP at; the
// launcher's registry value cleared before and after; helpers to pack a
// launcher with the real packer and to run it, driven by the end-to-end rig.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "LauncherTestPaths.h"
#include "tests/rig/Rig.h"

// The launcher's registry value, read back.
struct TVersionId {
  bool Exists = false;
  DWORD Type = 0;
  std::string Text;
};

TVersionId ReadVersionId();
void ClearVersionId();
void SetVersionId(DWORD type, const void* data, DWORD size);

class LauncherFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Makes a folder inside the scratch folder; returns its path with a
  // trailing backslash.
  std::string MakeFolder(const std::string& name, Rig::Here at = {});
  // Packs the payload into a copy of the launcher in the medium folder with
  // the real packer and returns the copy's path.
  std::string PackLauncher(const std::string& launcher, const std::string& payload, Rig::Here at = {});
  // Runs a launcher with TMP and TEMP set to the temporary folder and the
  // recorder told where to write and what to return, answering its boxes.
  Rig::Outcome RunLauncher(const std::string& launcher, const std::string& tempFolder, int payloadExitCode = 0,
                           Rig::Here at = {});
  // Runs the packer with these arguments, its output captured.
  static Rig::Outcome RunPacker(const std::string& arguments, Rig::Here at = {});
  // The packer's three arguments, quoted.
  static std::string PackArguments(const std::string& launcher, const std::string& payload, const std::string& output);

  std::unique_ptr<Rig::ScratchFolder> ScratchFolder;
  std::string Scratch;  // with a trailing backslash
  std::string Medium;   // without: as GetCurrentDirectory gives it
  std::string Record;   // the recorder's record file
};

// The launcher's three messages.
extern const char* const NoSpaceText;
extern const char* const ExtractText;
extern const char* const ExecuteText;
