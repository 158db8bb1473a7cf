// The platform-independent parts of the application object's reports.
#include "platform/Application.h"

#include "platform/Exceptions.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

std::string StandardReportText(const std::string& message) {
  // A full stop is added when the last character's code is above '.'s, so
  // messages ending in '.', '!' or ' ' are left as they are.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string ExceptionClassName(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->ClassName();
  return "Exception";
}

std::string UnhandledReportText(const std::exception& e) {
  return Concat({"Exception ", ExceptionClassName(e), " in module ", Paths::ExtractFileName(Platform::ModuleFileName()),
                 ".\n", StandardReportText(e.what())});
}

// The reports are the same on every platform; only the message box differs.
void TApplication::ShowException(const std::exception& e) {
  if (dynamic_cast<const EAbort*>(&e)) return;
  Platform::MessageBox(FHandle, StandardReportText(e.what()), Title, MessageBoxStyle::Ok | MessageBoxStyle::IconError);
}

void TApplication::ShowUnhandledException(const std::exception& e) {
  // Task-modal, as the user must answer it before anything else of the
  // program runs. Owned by the application window, when there is one, so it
  // is found again from the program's taskbar entry like every other box.
  Platform::MessageBox(FHandle, UnhandledReportText(e), UnhandledReportCaption,
                       MessageBoxStyle::Ok | MessageBoxStyle::IconError | MessageBoxStyle::TaskModal);
}

void ShowErrorMessageDialog(const std::string& text) {
  Platform::MessageBox(Application ? Application->Handle() : nullptr, text, "Error",
                       MessageBoxStyle::Ok | MessageBoxStyle::IconError);
}

namespace {
// How many windows the taskbar entry stands for now.
int TaskbarEntryUsers = 0;
}  // namespace

TTaskbarEntry::TTaskbarEntry(WindowHandle owner)
    : FWindow(owner && Application && owner == Application->Handle() ? owner : nullptr) {
  if (!FWindow) return;
  // The caption follows the title each time: a menu sets the title as it
  // shows, and a box it raises shows under the same entry.
  ++TaskbarEntryUsers;
  Platform::ShowTaskbarEntry(FWindow, Application->Title.c_str(), true);
}

TTaskbarEntry::~TTaskbarEntry() {
  if (FWindow && --TaskbarEntryUsers == 0) Platform::ShowTaskbarEntry(FWindow, nullptr, false);
}
