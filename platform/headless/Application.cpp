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
#include "platform/headless/MachineReset.h"

namespace {
WindowHandle const FakeAppWindow = reinterpret_cast<WindowHandle>(0x1000);

struct UiState {
  std::vector<Headless::MessageBoxCall> Boxes;
  std::deque<int> Answers;
  std::vector<int> Cursors;
  int ProcessMessagesCount = 0;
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
  if (Headless::OnMessageBox) {
    const int result = Headless::OnMessageBox(call);
    if (result != 0) return result;
  }
  if (Ui().Answers.empty()) return MessageBoxResult::Ok;
  const int result = Ui().Answers.front();
  Ui().Answers.pop_front();
  return result;
}
}  // namespace Platform

void TScreen::SetCursor(int id) {
  FCursor = id;
  Ui().Cursors.push_back(id);
}
