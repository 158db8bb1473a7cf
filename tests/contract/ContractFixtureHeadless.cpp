// The contract machine of the native build: the headless platform's test
// controls, set up as the real system would be.
#include <deque>
#include <map>

#include "platform/Registry.h"
#include "platform/headless/Headless.h"
#include "platform/headless/ProcessControls.h"
#include "platform/headless/RegistryControls.h"
#include "tests/contract/ContractFixture.h"

namespace {

// The buttons of a box style (its low four bits), in the order of their ids.
struct TButtons {
  // Names is what a test compares with TSeenBox::Buttons; First is the id the box returns when no
  // answer is queued.
  const char* Names;
  int First;
};
TButtons ButtonsOf(uint32_t style) {
  // Only the low four bits count here, and IconOf reads the next four. Style 0x24 gives 4, "Yes
  // No", here and 0x20, "question", there. A value not listed counts as a plain OK box.
  switch (style & 0xF) {
    case 0x1:
      return {"OK Cancel", MessageBoxResult::Ok};
    case 0x2:
      return {"Abort Retry Ignore", 3};
    case 0x3:
      return {"Cancel Yes No", MessageBoxResult::Yes};
    case 0x4:
      return {"Yes No", MessageBoxResult::Yes};
    case 0x5:
      return {"Cancel Retry", 4};
    default:
      return {"OK", MessageBoxResult::Ok};
  }
}

std::string IconOf(uint32_t style) {
  switch (style & 0xF0) {
    case 0x10:
      return "error";
    case 0x20:
      return "question";
    case 0x30:
      return "warning";
    case 0x40:
      return "information";
    default:
      return "";
  }
}

class THeadlessMachine : public TContractMachine {
 public:
  // The headless state is shared by the whole process, so it is cleared before anything is set up;
  // a Reset further down would undo the lines before it.
  THeadlessMachine() {
    Headless::Reset();
    // Programs run until the test lets them exit, as real ones do.
    Headless::HoldProcesses(true);
    Headless::OnMessageBox = [this](const Headless::MessageBoxCall& call) {
      // The taskbar entries are taken now, while the box counts as showing, because SeenBoxes runs
      // later and could no longer find them out. One set is stored per box, whether or not an
      // answer is queued.
      FEntries.push_back(Headless::TaskbarEntries());
      if (FAnswers.empty()) return ButtonsOf(call.Style).First;
      const int answer = FAnswers.front();
      FAnswers.pop_front();
      return answer;
    };
  }
  // This clears the shared state, so an old machine must be gone before a new one is made, as
  // FreshMachine does. The other way round, it would wipe what the new constructor had set up.
  ~THeadlessMachine() override { Headless::Reset(); }

  std::string ScratchFolder() override {
    Headless::AddFolder(FolderPath);
    return FolderPath;
  }
  void AddFile(const std::string& path, const std::string& content) override { Headless::AddFile(path, content); }
  void AddFolder(const std::string& path) override { Headless::AddFolder(path); }
  void AddLockedFile(const std::string& path) override {
    // The text has no final full stop, which the contract asks of the reason a failed read gives.
    Headless::AddUnreadableFile(path, "The process cannot access the file because it is being used by another process");
  }

  std::string ScratchKey() override {
    Headless::AddRegistryKey(Platform::HKeyCurrentUser, KeyPath);
    return KeyPath;
  }
  void SetValue(const std::string& keyPath, const std::string& name, uint32_t type, const std::string& bytes) override {
    Headless::SetRegistryValue(Platform::HKeyCurrentUser, keyPath, name, type, bytes);
  }
  // The path is the same as that of ScratchKey, but the values go below HKEY_LOCAL_MACHINE, so the
  // two do not meet. Nothing is created until SetMachineString writes.
  std::string MachineKey() override { return KeyPath; }
  void SetMachineString(const std::string& keyPath, const std::string& name, Platform::TRegistryView view,
                        const std::string& text) override {
    Headless::SetRegistryString(Platform::HKeyLocalMachine, keyPath, name, text, view);
  }
  bool TwoRegistryViews() override { return true; }

  std::string HeldProgram(TProgramKind kind, uint32_t exitCode) override {
    // The number keeps each command line unique, which matters because ProgramStarted finds the
    // program by it. The first one made with exit code 3 is "C:\Programs\program 0.exe" 3, with
    // the quotes around the path.
    const std::string commandLine =
        "\"C:\\Programs\\program " + std::to_string(FPrograms.size()) + ".exe\" " + std::to_string(exitCode);
    FPrograms[commandLine] = {kind, exitCode};
    if (kind == TProgramKind::Console) Headless::MarkConsoleProgram(commandLine);
    return commandLine;
  }
  std::string MissingProgram() override {
    const std::string commandLine = "\"C:\\Programs\\missing.exe\"";
    Headless::FailProcessStartOf(commandLine);
    return commandLine;
  }
  // Takes the latest start as the one meant, so another start in between would be mistaken for it.
  // The command line must come from HeldProgram, or at() throws. A BusyWindow program is left as
  // it is and never becomes idle here.
  void ProgramStarted() override {
    const int index = static_cast<int>(Headless::ProcessStarts().size()) - 1;
    const TProgram& program = FPrograms.at(Headless::ProcessStarts().back().CommandLine);
    // A real GUI program reaches its message loop on its own.
    if (program.Kind == TProgramKind::Window) Headless::MakeProcessIdle(index);
    FStarted.push_back({index, program.ExitCode});
  }
  // The index counts the starts reported through ProgramStarted, from 0. The pair stored there
  // translates it into the headless platform's own start index.
  void ReleaseProgram(int index) override {
    Headless::ExitProcess(FStarted.at(static_cast<size_t>(index)).first,
                          FStarted.at(static_cast<size_t>(index)).second);
  }

  void QueueAnswer(int button) override { FAnswers.push_back(button); }
  std::vector<TSeenBox> SeenBoxes() override {
    std::vector<TSeenBox> seen;
    const WindowHandle app = Application ? Application->Handle() : nullptr;
    for (const Headless::MessageBoxCall& call : Headless::MessageBoxes()) {
      TSeenBox box;
      box.Owner = call.Owner;
      box.Caption = call.Caption;
      box.Text = call.Text;
      box.Icon = IconOf(call.Style);
      box.Buttons = ButtonsOf(call.Style).Names;
      // Worked out from the owner and the style, not observed. The check of app comes first
      // because without an application window a box with no owner would compare equal to it, null
      // to null.
      box.AppWindowDisabled = app && (call.Owner == app || (call.Style & MessageBoxStyle::TaskModal));
      // The handler stores one set per box, so the number of boxes converted so far is also the
      // index of this box's set.
      if (seen.size() < FEntries.size()) box.TaskbarEntries = FEntries[seen.size()];
      seen.push_back(box);
    }
    return seen;
  }

 private:
  struct TProgram {
    TProgramKind Kind;
    uint32_t ExitCode;
  };
  // A fixed path will do, since every machine starts from a Reset; the Windows machine adds the
  // process id to its folder instead.
  const std::string FolderPath = "C:\\Contract Scratch";
  const std::string KeyPath = "Software\\PelmoraTests\\Contract";
  std::map<std::string, TProgram> FPrograms;       // by command line
  std::vector<std::pair<int, uint32_t>> FStarted;  // start index and exit code
  std::deque<int> FAnswers;
  std::vector<std::vector<std::string>> FEntries;  // while each box showed
};

}  // namespace

// The Windows fixture defines the same function, so a build links just one of the two.
std::unique_ptr<TContractMachine> MakeContractMachine() { return std::make_unique<THeadlessMachine>(); }
