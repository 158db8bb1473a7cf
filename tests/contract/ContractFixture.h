#pragma once
// The behaviour tests of the platform are written once and run against both
// implementations: natively against the headless platform, and under Wine
// against the Win32 one. What a test of the platform interface needs from
// the machine beneath (files, registry keys, programs to start, someone to
// answer message boxes) comes from a TContractMachine: the headless one
// scripts the test controls, the Win32 one makes the real thing. Keep it
// small: a behaviour the two cannot both set up is no contract. A test of
// the form layer drives its forms through FormsDriver
// (FormsContractDriver.h), the same way on both.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Registry.h"
#include "tests/contract/FormsContractDriver.h"

// A message box as the user saw it.
struct TSeenBox {
  WindowHandle Owner = nullptr;
  std::string Caption;
  std::string Text;
  std::string Icon;     // "error", "question", "warning", "information" or ""
  std::string Buttons;  // in the order of their ids: "OK", "Yes No", ...
  // The application window could not be used while the box showed: an
  // owned box disables its owner, a task-modal one every window of the
  // program.
  bool AppWindowDisabled = false;
  // The texts of the program's taskbar entries while the box showed.
  std::vector<std::string> TaskbarEntries;
};

enum class TProgramKind {
  Console,     // a console program: no input queue
  Window,      // a GUI program that takes input (pumps messages) while it runs
  BusyWindow,  // a GUI program that never takes input
};

class TContractMachine {
 public:
  virtual ~TContractMachine() = default;

  // Files. An empty folder for this test: full path, no final backslash.
  virtual std::string ScratchFolder() = 0;
  virtual void AddFile(const std::string& path, const std::string& content) = 0;
  virtual void AddFolder(const std::string& path) = 0;
  // A file that exists but cannot be read while the test runs.
  virtual void AddLockedFile(const std::string& path) = 0;

  // The registry. A key below HKEY_CURRENT_USER for this test, created
  // empty; its path.
  virtual std::string ScratchKey() = 0;
  // Stores exactly these bytes as a value of the key (created if needed).
  virtual void SetValue(const std::string& keyPath, const std::string& name, uint32_t type,
                        const std::string& bytes) = 0;
  // A key below HKEY_LOCAL_MACHINE\Software for this test; its path. The
  // string value is written in the view, as a setup of that width writes
  // it (the key is created in that view if needed).
  virtual std::string MachineKey() = 0;
  virtual void SetMachineString(const std::string& keyPath, const std::string& name, Platform::TRegistryView view,
                                const std::string& text) = 0;
  // False on 32-bit Windows, whose one registry view both views name.
  virtual bool TwoRegistryViews() = 0;

  // Programs. A command line starting a program of this kind, which runs
  // until released and then exits with exitCode.
  virtual std::string HeldProgram(TProgramKind kind, uint32_t exitCode) = 0;
  // A command line naming a program that does not exist.
  virtual std::string MissingProgram() = 0;
  // Call right after StartProcess created a held program: the headless
  // machine then does what the real program does by itself.
  virtual void ProgramStarted() = 0;
  // Lets the index'th held program started in this test exit.
  virtual void ReleaseProgram(int index) = 0;

  // Message boxes. Each box is answered with the next queued button (with
  // none queued, its first button) and recorded.
  virtual void QueueAnswer(int button) = 0;
  virtual std::vector<TSeenBox> SeenBoxes() = 0;
};

// The machine of this build, fresh for one test.
std::unique_ptr<TContractMachine> MakeContractMachine();

// Every contract test runs with a fresh machine and an initialized
// application object.
class ContractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Machine = MakeContractMachine();
    Application = new TApplication();
    Application->Initialize();
  }
  void TearDown() override {
    delete Application;
    Application = nullptr;
    Machine.reset();
  }
  // For one row of a table: a machine that saw nothing yet.
  void FreshMachine() {
    Machine.reset();
    Machine = MakeContractMachine();
  }

  std::unique_ptr<TContractMachine> Machine;
};
