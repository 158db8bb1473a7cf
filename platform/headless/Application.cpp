// The headless application object: message boxes are answered from a queue
// that tests fill, and "processing messages" runs the queued completion
// calls of worker threads.
#include "platform/Application.h"

#include <deque>

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Thread.h"
#include "platform/headless/Headless.h"
#include "platform/headless/FormControls.h"
#include "platform/headless/MachineReset.h"

namespace {
WindowHandle const FakeAppWindow = reinterpret_cast<WindowHandle>(0x1000);

struct UiState {
  std::vector<Headless::MessageBoxCall> Boxes;
  std::deque<int> Answers;
  std::vector<int> Cursors;
  int ProcessMessagesCount = 0;
  // The application window's caption while it is shown as the taskbar
  // entry, and the captions of the unowned boxes showing, each an entry.
  bool EntryShown = false;
  std::string EntryCaption;
  std::vector<std::string> UnownedBoxes;
};
UiState& Ui() {
  static UiState state;
  return state;
}
}  // namespace

namespace Headless {
std::function<int(const MessageBoxCall&)> OnMessageBox;
std::function<void()> OnProcessMessages;

void Reset() {
  ResetFiles();
  ResetThreads();
  ResetProcesses();
  ResetRegistry();
  ResetForms();
  ResetGraphics();
  Ui() = UiState();
  OnMessageBox = nullptr;
  OnProcessMessages = nullptr;
}
std::vector<MessageBoxCall>& MessageBoxes() { return Ui().Boxes; }
void QueueMessageBoxAnswer(int result) { Ui().Answers.push_back(result); }
int ProcessMessagesCount() { return Ui().ProcessMessagesCount; }
std::vector<std::string> TaskbarEntries() {
  std::vector<std::string> entries;
  if (Ui().EntryShown) entries.push_back(Ui().EntryCaption);
  entries.insert(entries.end(), Ui().UnownedBoxes.begin(), Ui().UnownedBoxes.end());
  return entries;
}
std::vector<int>& CursorLog() { return Ui().Cursors; }
}  // namespace Headless

TApplication::TApplication() { Title = Paths::ChangeFileExt(Paths::ExtractFileName(Platform::ModuleFileName()), ""); }
TApplication::~TApplication() = default;

void TApplication::Initialize() { FHandle = FakeAppWindow; }
WindowHandle TApplication::Handle() const { return FHandle; }

void TApplication::ProcessMessages() {
  ++Ui().ProcessMessagesCount;
  Headless::TakeKeys(Headless::OnProcessMessages);
  Platform::CheckSynchronize();
}

namespace Platform {
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t style) {
  Headless::MessageBoxCall call{owner, text, caption, style};
  Ui().Boxes.push_back(call);
  const TTaskbarEntry entry(owner);
  if (Headless::OnMessageBox) {
    // An unowned box is an entry of its own while it shows, as on Windows.
    if (!owner) Ui().UnownedBoxes.push_back(caption);
    const int result = Headless::OnMessageBox(call);
    if (!owner) Ui().UnownedBoxes.pop_back();
    if (result != 0) return result;
  }
  if (Ui().Answers.empty()) return MessageBoxResult::Ok;
  const int result = Ui().Answers.front();
  Ui().Answers.pop_front();
  return result;
}

void ShowTaskbarEntry(WindowHandle, const char* caption, bool show) {
  Ui().EntryShown = show;
  if (caption) Ui().EntryCaption = caption;
}
}  // namespace Platform

void TScreen::SetCursor(int id) {
  FCursor = id;
  Ui().Cursors.push_back(id);
}
