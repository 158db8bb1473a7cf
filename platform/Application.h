#pragma once
// The application object, message boxes and the screen cursor.
#include <cstdint>
#include <exception>
#include <string>

// windows.h, where it is included first, turns MessageBox into a macro for
// MessageBoxA; ours keeps its own name.
#ifdef MessageBox
#undef MessageBox
#endif

using WindowHandle = void*;

// Message box styles and results used by the system.
namespace MessageBoxStyle {
constexpr uint32_t Ok = 0x0, YesNo = 0x4, IconError = 0x10, IconQuestion = 0x20, TaskModal = 0x2000;
}
namespace MessageBoxResult {
constexpr int Ok = 1, Cancel = 2, Yes = 6, No = 7;
}

class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Creates the hidden application window that owns message boxes and
  // receives the wake-ups of finished worker threads.
  void Initialize();
  // The caption of the standard error report; the program's file name
  // without its extension unless set.
  std::string Title;
  // The hidden application window; null before Initialize.
  WindowHandle Handle() const;
  // Handles every pending message of the main thread, then runs the
  // completion calls that worker threads queued for the main thread.
  void ProcessMessages();
  // The standard report: the message (with a full stop added when its last
  // character sorts after '.'), the title as caption, error icon, OK.
  // EAbort shows nothing.
  void ShowException(const std::exception& e);
  // The report of an error nobody caught: "Application Error" naming the
  // exception's class and message.
  void ShowUnhandledException(const std::exception& e);

 private:
  WindowHandle FHandle = nullptr;
};

// Created before the program body runs, freed after it.
extern TApplication* Application;

// The program's one taskbar entry. The application window carries it,
// captioned with the application's title, while a window of the program
// shows: it is put there around every modal form and every message box the
// application window owns. Those windows are owned by it and so have no
// entry of their own; nested ones share the one entry, and activating it
// brings the program's top window forward.
class TTaskbarEntry {
 public:
  // Shows the entry when owner is the application window; else nothing.
  explicit TTaskbarEntry(WindowHandle owner);
  ~TTaskbarEntry();
  TTaskbarEntry(const TTaskbarEntry&) = delete;
  TTaskbarEntry& operator=(const TTaskbarEntry&) = delete;

 private:
  WindowHandle FWindow;
};

namespace Platform {
// MessageBoxA: owner, text, caption, style; returns the button pressed.
int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t style);
// Shows the application window as the program's taskbar entry, with this
// caption, or hides it (TTaskbarEntry).
void ShowTaskbarEntry(WindowHandle window, const char* caption, bool show);
}  // namespace Platform

// The modal message dialog of an error: caption "Error", error icon, one OK
// button, owned by the application window.
void ShowErrorMessageDialog(const std::string& text);

// The text ShowException shows for a message.
std::string StandardReportText(const std::string& message);
// The class name of any exception, for the reports.
std::string ExceptionClassName(const std::exception& e);
// The text of the report of an uncaught error: class, module and message.
std::string UnhandledReportText(const std::exception& e);
constexpr const char* UnhandledReportCaption = "Application Error";

namespace CursorId {
constexpr int Default = 0, HourGlass = -11;
}

class TScreen {
 public:
  int Cursor() const { return FCursor; }
  void SetCursor(int id);

 private:
  int FCursor = CursorId::Default;
};
extern TScreen* Screen;
