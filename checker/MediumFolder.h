#pragma once
// The files of a medium on the author's disk, as the menu program will see
// them on Windows: paths written with backslashes or slashes, names matched
// without regard to letter case, relative to the medium folder.
#include <memory>
#include <string>

class TMediumFolder {
 public:
  // folder: the medium folder on this machine, as the file system takes it.
  explicit TMediumFolder(std::string folder);
  ~TMediumFolder();
  TMediumFolder(const TMediumFolder&) = delete;
  TMediumFolder& operator=(const TMediumFolder&) = delete;

  // True for a path the medium cannot hold: a drive ("C:\..."), a network
  // path or one rooted at the drive of the current folder ("\Setup"). Such
  // paths name the user's machine, not the medium, and are not checked.
  static bool IsOutsideMedium(const std::string& path);
  // The path on this machine of the file that path (relative to the medium
  // folder) names, or the empty string when no such file is there. Folders
  // are listed once each, so a medium naming many files costs one listing
  // per folder.
  std::string FindFile(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// Reads a whole file of this machine; false with the system's reason when it
// cannot.
bool ReadLocalFile(const std::string& path, std::string& data, std::string& reason);
