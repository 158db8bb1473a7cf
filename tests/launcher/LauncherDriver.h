#pragma once
// Starting the real programs under test and answering their message boxes
// from outside, as a person would: find the box of the process, read its
// caption and text, press its OK button.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

struct TMessageBoxSeen {
  std::string Caption;
  std::string Text;
  bool HasOwner = false;
  std::vector<std::string> Buttons;  // their texts
  // The standard icon it shows, recognised by its pixels on the screen:
  // "error", "warning", "information", "question", or "" for none or
  // another picture.
  std::string Icon;
};

struct TProgramOutcome {
  bool Ended = false;  // false: still running at the time limit, then killed
  DWORD ExitCode = 0;
  std::vector<TMessageBoxSeen> Boxes;
  std::string Output;  // standard output and error, when captured
};

// Sets environment variables of this process for a scope, so that the
// programs it starts inherit them, and puts the old values back.
class TScopedEnvironment {
 public:
  void Set(const std::string& name, const std::string& value);
  ~TScopedEnvironment();

 private:
  struct TSaved {
    std::string Name;
    bool Existed;
    std::string Value;
  };
  std::vector<TSaved> Saved;
};

// Starts the command line in the folder and waits for it to end, pressing
// OK on every dialog-class window of the process as soon as it shows text.
TProgramOutcome RunAndAnswer(const std::string& commandLine, const std::string& currentFolder, DWORD timeoutMs = 30000);
// Starts a console program with its output captured into Output.
TProgramOutcome RunCaptured(const std::string& commandLine, DWORD timeoutMs = 30000);

// A path of the Linux build as Wine sees it (drive Z: is /).
std::string WindowsPath(const std::string& unixPath);
std::string Quoted(const std::string& path);
bool FileExists(const std::string& path);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
// The "name=value" lines of a record file.
std::map<std::string, std::string> ReadRecord(const std::string& path);
// The names in a folder, without "." and "..".
std::vector<std::string> FolderEntries(const std::string& folder);
void RemoveTree(const std::string& path);
