#pragma once
// The files of a medium on the author's disk, as the menu program will see
// them on Windows: paths written with backslashes or slashes, names matched
// without regard to letter case, relative to the medium folder.
//
// The checker stays on the medium: it opens only regular files inside the
// medium folder, and only so many bytes of them. A path that leaves the
// folder (a drive, a network share, the root of the drive, ".." above the
// medium, a link pointing elsewhere) is never opened, and neither is a
// FIFO or a device, which could block the checker or feed it without end.
#include <cstdint>
#include <memory>
#include <string>

// The most the checker reads of a configuration, and of a picture. Far
// beyond any real one; a larger file is refused, not read.
constexpr uintmax_t MaxScriptBytes = 64u << 20;
constexpr uintmax_t MaxPictureBytes = 16u << 20;

// What a path of the script names.
struct TMediumFile {
  enum TState { Missing, Found, Outside, NotRegular };
  TState State = Missing;
  bool OnDrive = false;  // Outside: a path with a drive ("C:\Windows\notepad.exe")
  std::string How;       // Outside: how it leaves the medium; NotRegular: what it is ("a FIFO")
  std::string Local;     // Found: the path on this machine
  uintmax_t Size = 0;    // Found: its size in bytes
};

class TMediumFolder {
 public:
  // folder: the medium folder on this machine, as the file system takes it.
  explicit TMediumFolder(std::string folder);
  ~TMediumFolder();
  TMediumFolder(const TMediumFolder&) = delete;
  TMediumFolder& operator=(const TMediumFolder&) = delete;

  // What path (relative to the medium folder) names. Folders are listed
  // once each, so a medium naming many files costs one listing per folder.
  TMediumFile Find(const std::string& path) const;
  // For a path from a drive or from the drive's root ("D:\\Sync\\Setup.exe"),
  // the longest end of it that names a regular file of the medium
  // ("Sync\\Setup.exe"), as written, the whole path below the drive or an
  // end with a folder in it; empty when none does.
  std::string HeldAs(const std::string& path) const;
  // The path's place in the medium, comparable with another's: its names
  // from the medium folder, folded, "." and ".." resolved, joined with "/";
  // empty for a path that leaves the medium or names no file.
  static std::string Place(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// Reads a whole regular file of this machine of at most limit bytes; false
// with the reason when it cannot ("it is a FIFO", "it is larger than 64
// MB", the system's reason).
bool ReadLocalFile(const std::string& path, std::string& data, std::string& reason, uintmax_t limit);
// The first bytes (at most count) of a regular file, or less when it
// cannot be read.
std::string ReadFileHead(const std::string& path, size_t count);
