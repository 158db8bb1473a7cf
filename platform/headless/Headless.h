#pragma once
// Test controls of the headless platform. Native tests set up the machine
// the system sees (files, folders, language, the answers of message boxes)
// and read back what the system did.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Application.h"

namespace Headless {

// Forgets every file, folder, call and answer; back to an English user and
// the program "C:\Medium\Pelmora.exe".
void Reset();

void SetModuleFileName(const std::string& path);
// A bitmap resource of the program's own file, by name, at that size in
// pixels (TImage::LoadFromResourceName). The program's file carries none
// until a test, or the tool that runs the program headless, adds the ones
// the program is built with; Reset removes them.
void AddBitmapResource(const std::string& name, int width, int height);
void SetUserDefaultLangID(uint16_t langId);

// The in-memory file system. Paths are looked up as the system does: a
// relative path from the current folder, '/' like '\\', "." and ".."
// resolved, names compared without regard to case. The folders above an
// added file or folder exist, and so does the program's own file.
void AddFile(const std::string& path, const std::string& content);
void AddFolder(const std::string& path);
// The file exists but reading it fails with this reason.
void AddUnreadableFile(const std::string& path, const std::string& reason);
// Makes SetCurrentDir fail.
void SetCurrentDirFails(bool fails);
const std::string& CurrentDir();
void SetCurrentDirValue(const std::string& dir);

struct MessageBoxCall {
  WindowHandle Owner;
  std::string Text;
  std::string Caption;
  uint32_t Style;
};
// Every message box shown, in order.
std::vector<MessageBoxCall>& MessageBoxes();
// Answers message boxes in order; with none queued a box answers Ok.
void QueueMessageBoxAnswer(int result);
// Called for each message box before the queue is consulted; a result of
// 0 falls through to the queue. Lets a test act while a box is "open".
extern std::function<int(const MessageBoxCall&)> OnMessageBox;

// The texts of the program's taskbar entries now, by the rule Windows
// goes by: the application window while it is shown, and a message box
// showing without an owner. Read it while a box or form is open.
std::vector<std::string> TaskbarEntries();

// Called on every ProcessMessages.
extern std::function<void()> OnProcessMessages;
int ProcessMessagesCount();

// Every cursor the screen was set to, in order.
std::vector<int>& CursorLog();

}  // namespace Headless
