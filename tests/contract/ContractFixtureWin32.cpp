// The contract machine of the Windows build: real files in a scratch
// folder, a scratch registry key, the contract child program started with
// an event to release it, and a watcher thread that reads and answers the
// message boxes of this process.
#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "platform/Registry.h"
#include "tests/contract/ContractFixture.h"

namespace {

std::string OwnDir() {
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string dir = path;
  return dir.substr(0, dir.find_last_of('\\'));
}

// The programs the tests start are built in tests\programs, beside this
// test's own folder.
std::string TestProgram(const std::string& name) {
  const std::string dir = OwnDir();
  return dir.substr(0, dir.find_last_of('\\')) + "\\programs\\" + name + ".exe";
}

void RemoveTree(const std::string& dir) {
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = data.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = dir + "\\" + name;
      if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(find, &data));
    FindClose(find);
  }
  RemoveDirectoryA(dir.c_str());
}

std::string WindowText(HWND window) {
  char text[4096] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// Reads a message box as the user sees it.
TSeenBox ReadBox(HWND box, HWND app) {
  TSeenBox seen;
  seen.Owner = GetWindow(box, GW_OWNER);
  seen.Caption = WindowText(box);
  // The text static has the id 0xFFFF.
  seen.Text = WindowText(GetDlgItem(box, 0xFFFF));
  // The icon static: id 20 on Windows, 1088 in Wine.
  HWND iconStatic = GetDlgItem(box, 20);
  if (!iconStatic) iconStatic = GetDlgItem(box, 1088);
  const HICON icon = iconStatic ? reinterpret_cast<HICON>(SendMessageA(iconStatic, STM_GETICON, 0, 0)) : nullptr;
  const struct {
    LPCSTR id;
    const char* name;
  } icons[] = {
      {IDI_HAND, "error"}, {IDI_QUESTION, "question"}, {IDI_EXCLAMATION, "warning"}, {IDI_ASTERISK, "information"}};
  for (const auto& i : icons)
    if (icon && icon == LoadIconA(nullptr, i.id)) seen.Icon = i.name;
  const char* buttonNames[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
  for (int id = IDOK; id <= IDNO; ++id) {
    HWND button = GetDlgItem(box, id);
    if (!button || !IsWindowVisible(button)) continue;
    if (!seen.Buttons.empty()) seen.Buttons += " ";
    seen.Buttons += buttonNames[id];
  }
  seen.AppWindowDisabled = app && !IsWindowEnabled(app);
  return seen;
}

int FirstButton(HWND box) {
  for (int id = IDOK; id <= IDNO; ++id)
    if (HWND button = GetDlgItem(box, id))
      if (IsWindowVisible(button)) return id;
  return IDOK;
}

class TWin32Machine : public TContractMachine {
 public:
  TWin32Machine() : FWatcher([this] { Watch(); }) {}
  ~TWin32Machine() override {
    FStop = true;
    FWatcher.join();
    for (HANDLE file : FLocked) CloseHandle(file);
    for (HANDLE event : FEvents) {
      SetEvent(event);  // no program of ours outlives the test
      CloseHandle(event);
    }
    if (!FFolder.empty()) RemoveTree(FFolder);
    if (!FKey.empty()) RegDeleteTreeA(HKEY_CURRENT_USER, FKey.c_str());
    if (!FMachineKey.empty())
      for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        RegDeleteKeyExA(HKEY_LOCAL_MACHINE, FMachineKey.c_str(), view, 0);
  }

  std::string ScratchFolder() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    FFolder = std::string(temp) + "pelmora contract " + std::to_string(GetCurrentProcessId());
    RemoveTree(FFolder);
    EXPECT_TRUE(CreateDirectoryA(FFolder.c_str(), nullptr)) << FFolder;
    return FFolder;
  }
  void AddFile(const std::string& path, const std::string& content) override {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr)) << path;
    CloseHandle(file);
  }
  void AddFolder(const std::string& path) override { EXPECT_TRUE(CreateDirectoryA(path.c_str(), nullptr)) << path; }
  void AddLockedFile(const std::string& path) override {
    AddFile(path, "[Locked]\r\n");
    // Open without sharing: every other open fails while we hold it.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    FLocked.push_back(file);
  }

  std::string ScratchKey() override {
    FKey = "Software\\PelmoraTests\\Contract " + std::to_string(GetCurrentProcessId());
    RegDeleteTreeA(HKEY_CURRENT_USER, FKey.c_str());
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, FKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (key) RegCloseKey(key);
    return FKey;
  }
  // Names and texts are UTF-8, as the program keeps them; the registry is
  // written with the wide calls, which keep every character.
  static std::wstring Wide(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                                      static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(n > 0 ? n : 0));
    return wide;
  }
  void SetValue(const std::string& keyPath, const std::string& name, uint32_t type, const std::string& bytes) override {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Wide(keyPath).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The system adds a NUL to a string whose terminator was "forgotten",
    // that is when the character after the data is one; another character
    // after them keeps the data exactly as given.
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    const std::wstring wide = Wide(bytes) + L"x";
    std::string data = text ? std::string(reinterpret_cast<const char*>(wide.data()), 2 * wide.size()) : bytes + "x";
    EXPECT_EQ(RegSetValueExW(key, Wide(name).c_str(), 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size() - (text ? 2 : 1))),
              ERROR_SUCCESS)
        << name;
    RegCloseKey(key);
  }

  std::string MachineKey() override {
    FMachineKey = "Software\\PelmoraTests\\Contract View " + std::to_string(GetCurrentProcessId());
    return FMachineKey;
  }
  void SetMachineString(const std::string& keyPath, const std::string& name, Platform::TRegistryView view,
                        const std::string& text) override {
    const REGSAM flag = view == Platform::TRegistryView::Bits64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | flag, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const std::string data = text + std::string(1, '\0');
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size())),
              ERROR_SUCCESS)
        << name;
    RegCloseKey(key);
  }
  bool TwoRegistryViews() override {
    BOOL wow64 = FALSE;
    return sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
  }

  std::string HeldProgram(TProgramKind kind, uint32_t exitCode) override {
    const std::string event =
        "PelmoraContract-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(FEvents.size());
    FEvents.push_back(CreateEventA(nullptr, TRUE, FALSE, event.c_str()));
    const char* program = kind == TProgramKind::Console ? "contract_child" : "contract_child_gui";
    return "\"" + TestProgram(program) + "\" " + event + " " + std::to_string(exitCode) +
           (kind == TProgramKind::BusyWindow ? " busy" : "");
  }
  std::string MissingProgram() override { return "\"" + OwnDir() + "\\no such program.exe\""; }
  void ProgramStarted() override { FStarted.push_back(FEvents.back()); }
  void ReleaseProgram(int index) override { SetEvent(FStarted.at(static_cast<size_t>(index))); }

  void QueueAnswer(int button) override {
    std::lock_guard<std::mutex> lock(FLock);
    FAnswers.push_back(button);
  }
  std::vector<TSeenBox> SeenBoxes() override {
    std::lock_guard<std::mutex> lock(FLock);
    return FSeen;
  }

 private:
  // Finds each visible message box of this process, records it and presses
  // a button, then waits for it to go before looking for the next.
  void Watch() {
    const DWORD self = GetCurrentProcessId();
    while (!FStop) {
      Sleep(10);
      HWND box = nullptr;
      while ((box = FindWindowExA(nullptr, box, "#32770", nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(box, &process);
        if (process == self && IsWindowVisible(box)) break;
      }
      if (!box) continue;
      HWND app = Application ? static_cast<HWND>(Application->Handle()) : nullptr;
      TSeenBox seen = ReadBox(box, app);
      seen.TaskbarEntries = FormsDriver::TaskbarEntries();
      int answer;
      {
        std::lock_guard<std::mutex> lock(FLock);
        FSeen.push_back(seen);
        answer = FAnswers.empty() ? FirstButton(box) : FAnswers.front();
        if (!FAnswers.empty()) FAnswers.pop_front();
      }
      PostMessageA(box, WM_COMMAND, answer, 0);
      while (!FStop && IsWindow(box)) Sleep(5);
    }
  }

  std::string FFolder;
  std::string FKey;
  std::string FMachineKey;
  std::vector<HANDLE> FLocked;
  std::vector<HANDLE> FEvents;   // one per held program, in order made
  std::vector<HANDLE> FStarted;  // the events of the programs started
  std::mutex FLock;
  std::deque<int> FAnswers;
  std::vector<TSeenBox> FSeen;
  std::atomic<bool> FStop{false};
  std::thread FWatcher;  // last: starts once everything else is in place
};

}  // namespace

std::unique_ptr<TContractMachine> MakeContractMachine() { return std::make_unique<TWin32Machine>(); }
