/*
 * Starts a program as a child process and polls it until it ends or its time runs out, pressing a
 * button on the message boxes it shows meanwhile. Start is the loop behind both RunAndAnswer and
 * RunCaptured: each round waits briefly on the process, then AnswerBoxes searches the top-level
 * windows and AnswerBox reads and presses each new box. The list of answered windows lives for one
 * run and keeps a box that is still closing from being counted twice. The other functions are
 * environment, path and file helpers that the tests use around such a run.
 */
#include "LauncherDriver.h"

#include <cstdio>

namespace {

std::string ControlText(HWND control) {
  // WM_GETTEXT, not GetWindowText: across processes GetWindowText returns
  // only captions, never the text of a control.
  char text[1024] = "";
  // The timeout and SMTO_ABORTIFHUNG keep a hung program from blocking the driver for good. If the
  // call fails, the buffer keeps its initial empty string, which AnswerBox takes as "not ready
  // yet".
  SendMessageTimeoutA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                      nullptr);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof(name));
  return name;
}

// Carries the process to look for into CollectBoxes and the matching windows back out, since an
// enumeration callback gets just one LPARAM.
struct TBoxSearch {
  DWORD ProcessId;
  std::vector<HWND> Found;
};

BOOL CALLBACK CollectBoxes(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<TBoxSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // "#32770" is the window class of all standard dialogs, message boxes among them, so the process
  // id is needed to leave out those of other programs. A box not yet visible is skipped and found
  // in a later round.
  if (owner == search->ProcessId && ClassOf(window) == "#32770" && IsWindowVisible(window)) {
    search->Found.push_back(window);
  }
  // TRUE continues the enumeration; FALSE would end it at this window.
  return TRUE;
}

BOOL CALLBACK CollectChildren(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// A picture of width x height pixels in 32-bit colour.
class TPicture {
 public:
  TPicture(int width, int height) : Width(width), Height(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so Bits[0] is the top left pixel and the rows
    // follow downwards.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    Dc = CreateCompatibleDC(nullptr);
    // Rows of 32-bit pixels need no padding, so the picture is one run of Width * Height values.
    // If the bitmap cannot be created, Bits stays null and Count() is 0, which keeps the pixel
    // loops from running.
    Bitmap = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&Bits), nullptr, 0);
    Old = SelectObject(Dc, Bitmap);
  }
  ~TPicture() {
    // A bitmap must not be deleted while it is selected into a device context, so the old object
    // goes back first.
    SelectObject(Dc, Old);
    DeleteObject(Bitmap);
    DeleteDC(Dc);
  }
  // A copy would release the same GDI handles a second time.
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  // The mask drops the top byte, which is not part of the colour and may differ between two pixels
  // that look the same.
  DWORD Pixel(int i) const { return Bits ? Bits[i] & 0xFFFFFF : 0; }
  int Count() const { return Bits ? Width * Height : 0; }

  int Width, Height;
  HDC Dc;
  HBITMAP Bitmap;
  HGDIOBJ Old;
  DWORD* Bits = nullptr;
};

// Which standard icon a box's icon control shows. The icon handle of
// another process cannot be drawn here (Wine keeps icons per process), so
// the control is read back from the screen and compared, pixel for pixel,
// with each standard icon drawn on the same background.
std::string IconShown(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  TPicture shot(rect.right - rect.left, rect.bottom - rect.top);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Dc, 0, 0, shot.Width, shot.Height, screen, rect.left, rect.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  // GDI may batch its drawing, so it has to be flushed before the pixels are read straight from
  // memory.
  GdiFlush();
  if (shot.Count() == 0) return "";
  const struct {
    const char* Name;
    int Id;
  } icons[] = {{"error", 32513}, {"warning", 32515}, {"information", 32516}, {"question", 32514}};
  for (const auto& icon : icons) {
    TPicture drawn(shot.Width, shot.Height);
    // The transparent parts of an icon let the background through, so the canvas is first filled
    // with the colour the box has behind its icon.
    for (int i = 0; i < drawn.Count(); ++i) drawn.Bits[i] = shot.Pixel(0);  // the corner is background
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size, unstretched;
    // stretching would change the pixels compared below.
    DrawIconEx(drawn.Dc, 0, 0, LoadIconA(nullptr, MAKEINTRESOURCEA(icon.Id)), 0, 0, 0, nullptr, DI_NORMAL);
    GdiFlush();
    bool same = true;
    // One differing pixel rules an icon out and ends the loop. A control that is unpainted or
    // partly covered therefore matches none, and the result is "".
    for (int i = 0; i < shot.Count() && same; ++i) same = drawn.Pixel(i) == shot.Pixel(i);
    if (same) return icon.Name;
  }
  return "";
}

// Reads a box and presses its OK button. False while the box is not ready
// yet (no text): the caller tries again on its next round.
bool AnswerBox(HWND box, TMessageBoxSeen& seen) {
  char caption[256] = "";
  GetWindowTextA(box, caption, sizeof(caption));
  seen.Caption = caption;
  seen.Text = ControlText(GetDlgItem(box, 0xFFFF));  // the text static of a message box
  // Nothing has been pressed at this point, so the box stays open and can be read again from the
  // start.
  if (seen.Text.empty()) return false;
  seen.HasOwner = GetWindow(box, GW_OWNER) != nullptr;
  std::vector<HWND> children;
  EnumChildWindows(box, CollectChildren, reinterpret_cast<LPARAM>(&children));
  HWND ok = nullptr;
  for (HWND child : children) {
    std::string kind = ClassOf(child);
    // The static control's type is a number in the low bits of the style, not a flag, so it is
    // masked out and compared as a whole.
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if (kind == "Button") {
      seen.Buttons.push_back(ControlText(child));
      ok = child;
    } else if (kind == "Static" && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child)) {
      // The box may not be painted yet: look again for up to two seconds.
      for (int attempt = 0; attempt < 20 && seen.Icon.empty(); ++attempt) {
        // Twenty attempts with a pause before all but the first make 19 x 100 ms = 1.9 seconds of
        // waiting. That time counts against the run's limit, which Start checks only after this
        // returns.
        if (attempt > 0) Sleep(100);
        seen.Icon = IconShown(child);
      }
    }
  }
  // Posted, not sent: the press ends the box while this side goes on.
  if (ok) PostMessageA(ok, BM_CLICK, 0, 0);
  return true;
}

// Handles each box of the process once. A box that AnswerBox finds not ready is left out of both
// lists, so the next round tries it again with a fresh TMessageBoxSeen.
void AnswerBoxes(DWORD processId, std::vector<HWND>& answered, std::vector<TMessageBoxSeen>& boxes) {
  TBoxSearch search{processId, {}};
  EnumWindows(CollectBoxes, reinterpret_cast<LPARAM>(&search));
  for (HWND box : search.Found) {
    bool done = false;
    // The click is only posted, so an answered box can still be visible a round later; without
    // this check it would be recorded and pressed again.
    for (HWND old : answered) done = done || old == box;
    if (done) continue;
    TMessageBoxSeen seen;
    if (AnswerBox(box, seen)) {
      answered.push_back(box);
      boxes.push_back(seen);
    }
  }
}

// Runs one program to its end or to the time limit. A null output leaves the standard handles
// alone; otherwise output must be an inheritable handle, which the caller keeps and closes.
TProgramOutcome Start(const std::string& commandLine, const std::string& currentFolder, HANDLE output,
                      DWORD timeoutMs) {
  TProgramOutcome outcome;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  if (output) {
    // This flag makes the child take all three standard handles from here, so input has to be
    // filled in too. They reach the child only because CreateProcessA is told to inherit handles
    // whenever output is set.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
  }
  PROCESS_INFORMATION process = {};
  // CreateProcessA takes a writable, NUL-terminated buffer for the command line, so it gets a copy
  // of its own.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                      currentFolder.empty() ? nullptr : currentFolder.c_str(), &startup, &process)) {
    // A failed start shows as Ended false and ExitCode 0, with the reason in Output even when
    // nothing is captured.
    outcome.Output = "CreateProcess failed with error " + std::to_string(GetLastError());
    return outcome;
  }
  CloseHandle(process.hThread);
  std::vector<HWND> answered;
  DWORD started = GetTickCount();
  for (;;) {
    // This wait also sets the pace of the polling: boxes are looked for about every 50 ms, and the
    // end of the process is noticed at once.
    if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
      outcome.Ended = true;
      break;
    }
    AnswerBoxes(process.dwProcessId, answered, outcome.Boxes);
    // The unsigned subtraction stays right when the tick counter wraps: started at 0xFFFFFFF0 and
    // now at 0x10 gives 0x20, that is 32 ms.
    if (GetTickCount() - started > timeoutMs) {
      TerminateProcess(process.hProcess, 999);
      // TerminateProcess returns before the process is gone. Waiting lets the exit code 999 settle
      // and the child's handles close before the caller reads its output file.
      WaitForSingleObject(process.hProcess, 5000);
      break;
    }
  }
  GetExitCodeProcess(process.hProcess, &outcome.ExitCode);
  CloseHandle(process.hProcess);
  return outcome;
}

}  // namespace

void TScopedEnvironment::Set(const std::string& name, const std::string& value) {
  char old[4096];
  DWORD length = GetEnvironmentVariableA(name.c_str(), old, sizeof(old));
  Saved.push_back({name, length > 0 && length < sizeof(old), length < sizeof(old) ? old : ""});
  SetEnvironmentVariableA(name.c_str(), value.c_str());
}

TScopedEnvironment::~TScopedEnvironment() {
  // Undone in reverse, so a variable set twice ends at its first value: going from a to b to c
  // saves a, then b, and restoring b and then a leaves a.
  for (auto it = Saved.rbegin(); it != Saved.rend(); ++it) {
    // A null value removes the variable, which is how one that did not exist before disappears
    // again.
    SetEnvironmentVariableA(it->Name.c_str(), it->Existed ? it->Value.c_str() : nullptr);
  }
}

TProgramOutcome RunAndAnswer(const std::string& commandLine, const std::string& currentFolder, DWORD timeoutMs) {
  return Start(commandLine, currentFolder, nullptr, timeoutMs);
}

TProgramOutcome RunCaptured(const std::string& commandLine, DWORD timeoutMs) {
  char folder[MAX_PATH], name[MAX_PATH];
  GetTempPathA(sizeof(folder), folder);
  // With 0 as the number, this call picks an unused name and creates the file, so the open below
  // replaces an existing empty file.
  GetTempFileNameA(folder, "qio", 0, name);
  // The TRUE marks the handle as inheritable; without it the child could not write to the file.
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE output = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  TProgramOutcome outcome = Start(commandLine, "", output, timeoutMs);
  CloseHandle(output);
  // Appended, not assigned, so that the error text Start leaves after a failed CreateProcessA is
  // kept.
  outcome.Output += ReadWholeFile(name);
  DeleteFileA(name);
  return outcome;
}

// Expects an absolute path: "/tmp/a.exe" becomes "Z:\tmp\a.exe".
std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// Keeps a path with spaces together as one argument. The path should not end in a backslash, since
// the usual argument parsing reads a backslash before the closing quote as an escape.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// True for folders as well as files; MakeFolder in the fixture relies on that.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Returns the bytes unchanged. A file that cannot be opened gives the same empty string as an
// empty file.
std::string ReadWholeFile(const std::string& path) {
  std::string content;
  if (FILE* in = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof(buffer), in)) > 0) content.append(buffer, got);
    std::fclose(in);
  }
  return content;
}

void WriteWholeFile(const std::string& path, const std::string& content) {
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(content.data(), 1, content.size(), out);
    std::fclose(out);
  }
}

std::map<std::string, std::string> ReadRecord(const std::string& path) {
  std::map<std::string, std::string> record;
  std::string content = ReadWholeFile(path);
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    // The last line may lack its newline; it then runs to the end of the content.
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    // A Windows program writing in text mode ends its lines with "\r\n", and the file is read here
    // in binary.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Only the first '=' separates, so "cmdline=a.exe x=1" gives the value "a.exe x=1". Lines
    // without '=' are skipped, and a repeated name keeps its last value.
    size_t equals = line.find('=');
    if (equals != std::string::npos) record[line.substr(0, equals)] = line.substr(equals + 1);
    start = end + 1;
  }
  return record;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::string pattern = folder;
  if (!pattern.empty() && pattern.back() != '\\') pattern += '\\';
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA((pattern + "*").c_str(), &data);
  // A folder that cannot be listed looks the same as an empty one.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::string name = data.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return names;
}

void RemoveTree(const std::string& path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  // A missing path is no error, so this can be called before anything has been created.
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    std::string folder = path;
    if (folder.back() != '\\') folder += '\\';
    // The contents go first, because RemoveDirectoryA removes only empty folders.
    for (const std::string& name : FolderEntries(folder)) RemoveTree(folder + name);
    RemoveDirectoryA(path.c_str());
  } else {
    // DeleteFileA refuses read-only files, so the attributes are reset first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
  }
}
