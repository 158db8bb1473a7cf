// The packer, QuellonPack, run as a media author runs it.
#include <vector>

#include "LauncherFixture.h"

namespace {

class PackerE2E : public LauncherFixture {};

// Counts through the pointer passed as the enumeration's last argument. Returning TRUE keeps the
// enumeration going; FALSE would stop it at 1 and hide a second language.
BOOL CALLBACK CountLanguage(HMODULE, LPCSTR, LPCSTR, WORD, LONG_PTR count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// The "AppData" resources of a launcher: how many languages, and the bytes
// of the one FindResource gives.
struct TPayloadSeen {
  // Stays 0 when the file cannot be loaded or has no such resource, so a failed load also fails a
  // test that expects 1.
  int Languages = 0;
  std::string Bytes;
};

// Loads the launcher as a data file, so none of its code runs, and copies the bytes out, since the
// resource pointer is good only while the module is loaded.
TPayloadSeen PayloadOf(const std::string& launcher) {
  TPayloadSeen seen;
  TOwned<ModuleHandle> module(LoadLibraryExA(launcher.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  if (!module) return seen;
  // A resource is identified by type, name and language. A payload added under another language
  // would sit beside the old one, and FindResource would show just one of them; the count reveals
  // the second.
  EnumResourceLanguagesA(module.Get(), MAKEINTRESOURCEA(10), "AppData", CountLanguage,
                         reinterpret_cast<LONG_PTR>(&seen.Languages));
  if (HRSRC info = FindResourceA(module.Get(), "AppData", MAKEINTRESOURCEA(10))) {
    const char* data = static_cast<const char*>(LockResource(LoadResource(module.Get(), info)));
    if (data) seen.Bytes.assign(data, SizeofResource(module.Get(), info));
  }
  return seen;
}

TEST_F(PackerE2E, PutsInOrReplacesTheOnePayload) {
  struct TRow {
    const char* Comment;
    std::string Launcher;  // packed into the medium's launcher
    std::string Payload;
  };
  const std::string output = Medium + "\\QuellonInstaller.exe";
  const TRow rows[] = {
      // 1: the built launcher carries the demo setup program: replaced
      {"replaces the demo payload", Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER)},
      // 2: a launcher without payload gets one
      {"adds a payload", Rig::WindowsPath(QUELLON_TEST_BARE_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER)},
      // 3: packing the output over itself, with another payload
      {"in place, over its own output", output, Rig::WindowsPath(QUELLON_TEST_DEMO)},
  };
  // The rows build on each other and must keep their order: the second writes over the first one's
  // output, and the third reads the second one's output as its launcher.
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    Rig::Outcome packed = RunPacker(PackArguments(row.Launcher, row.Payload, output));
    ASSERT_TRUE(packed.Ended) << Rig::Describe(packed);
    EXPECT_EQ(0u, packed.ExitCode) << Rig::Describe(packed);
    TPayloadSeen seen = PayloadOf(output);
    EXPECT_EQ(1, seen.Languages);
    std::string expected = Rig::ReadWholeFile(row.Payload);
    EXPECT_EQ(expected.size(), seen.Bytes.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print two whole programs; the size
    // check before it gives the useful numbers.
    EXPECT_TRUE(expected == seen.Bytes) << "the payload differs from the setup program";
    EXPECT_EQ(std::vector<std::string>{"QuellonInstaller.exe"}, Rig::FolderEntries(Medium));
  }
  // The packed launcher runs its new setup program.
  DeleteFileA(output.c_str());
  // The last row left the demo program as payload. This run needs the recorder, whose record file
  // proves that the payload was started.
  const Rig::Outcome repacked = RunPacker(
      PackArguments(Rig::WindowsPath(QUELLON_TEST_LAUNCHER), Rig::WindowsPath(QUELLON_TEST_RECORDER), output));
  ASSERT_EQ(0u, repacked.ExitCode) << Rig::Describe(repacked);
  Rig::Outcome outcome = RunLauncher(output, MakeFolder("Temp"));
  EXPECT_EQ(0u, outcome.ExitCode);
  EXPECT_FALSE(Rig::ReadRecord(Record).empty()) << "the packed setup program did not run";
}

// Each row spoils one argument and keeps the other two good, so the message expected can only come
// from that argument.
TEST_F(PackerE2E, ReportsBadInputAndWriteFailuresClearly) {
  const std::string text = Scratch + "notes.txt";
  Rig::WriteWholeFile(text, "not a program");
  const std::string folderOutput = MakeFolder("taken");
  struct TRow {
    const char* Comment;
    std::string Launcher, Payload, Output;
    const char* ExpectedMessage;
  };
  const std::string launcher = Rig::WindowsPath(QUELLON_TEST_LAUNCHER);
  const std::string recorder = Rig::WindowsPath(QUELLON_TEST_RECORDER);
  const std::string output = Medium + "\\Packed.exe";
  const TRow rows[] = {
      {"missing launcher", Scratch + "absent.exe", recorder, output, "launcher not found: "},
      {"missing setup program", launcher, Scratch + "absent.exe", output, "setup program not found: "},
      {"a program that is no launcher", recorder, recorder, output, "not a QuellonInstaller launcher: "},
      {"a launcher that is no program", text, recorder, output,
       "not a QuellonInstaller launcher (not a Windows program): "},
      {"a setup program that is no program", launcher, text, output, "setup program is not a Windows program: "},
      {"an output folder that does not exist", launcher, recorder, Scratch + "absent\\Packed.exe", "cannot write "},
      {"an output that is a folder", launcher, recorder, folderOutput.substr(0, folderOutput.size() - 1),
       "cannot write "},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    Rig::Outcome packed = RunPacker(PackArguments(row.Launcher, row.Payload, row.Output));
    ASSERT_TRUE(packed.Ended) << Rig::Describe(packed);
    // Exit code 1 stands for files that cannot be used or written; wrong arguments give 2, as the
    // usage test below expects.
    EXPECT_EQ(1u, packed.ExitCode) << Rig::Describe(packed);
    // Only the start of the message is compared, since the rest depends on the path. The colon
    // matters: "launcher: " and "launcher (not a Windows program): " cannot be taken for each
    // other.
    EXPECT_NE(std::string::npos, packed.Output.find(std::string("QuellonPack: ") + row.ExpectedMessage))
        << "expected \"" << row.ExpectedMessage << "\" in: " << packed.Output;
    // Nothing written: no output, no half-made work file.
    EXPECT_TRUE(Rig::FolderEntries(Medium).empty()) << Rig::FolderEntries(Medium)[0];
    // For the last row this folder is itself the output, so it must still be there and still be
    // empty.
    EXPECT_TRUE(Rig::FolderEntries(folderOutput).empty()) << Rig::FolderEntries(folderOutput)[0];
    // Scratch holds notes.txt and the test's folders, so it cannot be expected empty; names are
    // searched instead. The last row's output lies directly in it, and a work file beside that
    // output would show up here.
    for (const std::string& name : Rig::FolderEntries(Scratch)) {
      EXPECT_EQ(std::string::npos, name.find(".packing")) << "work file left behind: " << name;
    }
  }
}

TEST_F(PackerE2E, WrongArgumentsShowTheUsage) {
  Rig::Outcome packed = RunPacker("only-one");
  ASSERT_TRUE(packed.Ended) << Rig::Describe(packed);
  EXPECT_EQ(2u, packed.ExitCode) << Rig::Describe(packed);
  EXPECT_NE(std::string::npos, packed.Output.find("usage: QuellonPack <launcher.exe> <setup program> <output.exe>"))
      << packed.Output;
}

}  // namespace
