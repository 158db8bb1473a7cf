// Windows compares file names without regard to case; the author's disk may
// not. Each folder of the medium is listed once into a table by folded name
// (ASCII folding: the names of a medium's files are what authors type), and
// a path is followed name by name through those tables. The listing tells
// each entry's kind without opening it, so a FIFO or a device is known
// before anything could read it.
#include "checker/MediumFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "platform/Text.h"

namespace fs = std::filesystem;

namespace {
std::string FoldAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// What an entry that is neither file nor folder is, in the findings' words.
const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo:
      return "a FIFO (named pipe)";
    case fs::file_type::character:
    case fs::file_type::block:
      return "a device";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "no regular file";
  }
}

struct TEntry {
  std::string Name;  // as on disk
  fs::file_type Type;
  bool Escapes;  // a link to a place outside the medium folder
};

struct TListing {
  std::map<std::string, TEntry> Entries;  // by folded name
};

// The names of a relative path, "." and ".." resolved as Windows does;
// false when ".." climbs above the medium folder.
bool Names(const std::string& path, std::vector<std::string>& names) {
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find_first_of("\\/", pos);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(pos, end - pos);
    if (name == "..") {
      if (names.empty()) return false;
      names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    pos = end + 1;
  }
  return true;
}

// Windows drops trailing blanks and dots of a name.
std::string WindowsName(std::string name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return name;
}

// How a path leaves the medium before any name is looked up, or null.
const char* LeavesBySyntax(const std::string& path, bool& onDrive) {
  onDrive = path.size() >= 2 && path[1] == ':';
  if (onDrive) return "it names a drive";
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return "it names a network share";
  if (!path.empty() && IsSeparator(path[0])) return "it starts at the root of the drive";
  return nullptr;
}

const char AboveTheMedium[] = "it climbs above the medium folder";
}  // namespace

struct TMediumFolder::Impl {
  std::string Root;
  std::string CanonicalRoot;
  mutable std::map<std::string, TListing> Listings;  // by folder path on disk

  bool Inside(const fs::path& target) const {
    const std::string t = target.string();
    return t == CanonicalRoot ||
           (t.size() > CanonicalRoot.size() && t.compare(0, CanonicalRoot.size(), CanonicalRoot) == 0 &&
            (IsSeparator(t[CanonicalRoot.size()]) || IsSeparator(CanonicalRoot.back())));
  }

  const TListing& List(const std::string& folder) const {
    auto it = Listings.find(folder);
    if (it != Listings.end()) return it->second;
    TListing& listing = Listings[folder];
    std::error_code error;
    for (fs::directory_iterator entry(fs::path(folder), error), end; !error && entry != end; entry.increment(error)) {
      std::error_code kindError;
      // The kind of what a link points at; the link itself is followed only
      // when it stays inside the medium folder.
      const fs::file_type type = entry->status(kindError).type();
      bool escapes = false;
      if (entry->is_symlink(kindError)) {
        std::error_code linkError;
        const fs::path target = fs::canonical(entry->path(), linkError);
        escapes = !linkError && !Inside(target);
      }
      const std::string name = entry->path().filename().string();
      listing.Entries.emplace(FoldAscii(name), TEntry{name, kindError ? fs::file_type::not_found : type, escapes});
    }
    return listing;
  }
};

TMediumFolder::TMediumFolder(std::string folder) : FImpl(new Impl) {
  FImpl->Root = folder.empty() ? std::string(".") : std::move(folder);
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(fs::path(FImpl->Root), error);
  FImpl->CanonicalRoot = error ? FImpl->Root : canonical.string();
}

TMediumFolder::~TMediumFolder() = default;

std::string TMediumFolder::Place(const std::string& path) {
  bool onDrive;
  std::vector<std::string> names;
  if (path.empty() || LeavesBySyntax(path, onDrive) || IsSeparator(path.back()) || !Names(path, names) || names.empty())
    return std::string();
  std::string place;
  for (const std::string& name : names) place += Concat({place.empty() ? "" : "/", FoldAscii(WindowsName(name))});
  return place;
}

TMediumFile TMediumFolder::Find(const std::string& path) const {
  TMediumFile file;
  if (path.empty()) return file;
  if (const char* how = LeavesBySyntax(path, file.OnDrive)) {
    file.State = TMediumFile::Outside;
    file.How = how;
    return file;
  }
  std::vector<std::string> names;
  if (!Names(path, names)) {
    file.State = TMediumFile::Outside;
    file.How = AboveTheMedium;
    return file;
  }
  if (names.empty() || IsSeparator(path.back())) return file;
  std::string current = FImpl->Root;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    const TListing& listing = FImpl->List(current);
    auto it = listing.Entries.find(FoldAscii(WindowsName(names[i])));
    if (it == listing.Entries.end()) return file;
    const TEntry& entry = it->second;
    if (entry.Escapes) {
      file.State = TMediumFile::Outside;
      file.How = Concat({"\"", entry.Name, "\" is a link to a place outside the medium folder"});
      return file;
    }
    current += "/" + entry.Name;
    // A folder where the path needs a file, or a file where it needs a
    // folder, is not the file named.
    if (!last) {
      if (entry.Type != fs::file_type::directory) return file;
      continue;
    }
    if (entry.Type == fs::file_type::directory || entry.Type == fs::file_type::not_found) return file;
    if (entry.Type != fs::file_type::regular) {
      file.State = TMediumFile::NotRegular;
      file.How = KindOf(entry.Type);
      return file;
    }
    std::error_code error;
    file.State = TMediumFile::Found;
    file.Local = current;
    file.Size = fs::file_size(fs::path(current), error);
    if (error) file.Size = 0;
  }
  return file;
}

std::string TMediumFolder::HeldAs(const std::string& path) const {
  bool onDrive;
  const char* how = LeavesBySyntax(path, onDrive);
  // A share is another machine's folder, never the medium's own place.
  if (!how || (!onDrive && path.size() >= 2 && IsSeparator(path[1]))) return std::string();
  size_t start = onDrive ? 2 : 0;
  while (start < path.size()) {
    while (start < path.size() && IsSeparator(path[start])) ++start;
    if (start == path.size()) break;
    // The whole path below the drive, or an end of it with a folder: a
    // file name alone met deeper (the installed product's "C:\\Program
    // Files\\Lexivane\\Setup.exe") is another file of the same name.
    const std::string rest = path.substr(start);
    const bool whole = start == (onDrive ? 2 : 0) || rest.find_first_of("\\/") != std::string::npos;
    if (whole && Find(rest).State == TMediumFile::Found) return rest;
    start = path.find_first_of("\\/", start);
    if (start == std::string::npos) break;
  }
  return std::string();
}

bool ReadLocalFile(const std::string& path, std::string& data, std::string& reason, uintmax_t limit) {
  std::error_code error;
  const fs::file_status status = fs::status(fs::path(path), error);
  if (fs::is_directory(status)) {
    reason = "it is a folder";
    return false;
  }
  // Never opened: a FIFO would block, a device might never end.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    reason = Concat({"it is ", KindOf(status.type()), ", not a regular file"});
    return false;
  }
  const std::string tooLarge = Concat({"it is larger than ", IntToStr(static_cast<long long>(limit >> 20)), " MB"});
  const uintmax_t size = fs::file_size(fs::path(path), error);
  if (!error && size > limit) {
    reason = tooLarge;
    return false;
  }
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return false;
  }
  // The size may have changed since it was asked: read no more than the
  // limit in any case.
  data.clear();
  data.reserve(static_cast<size_t>(std::min<uintmax_t>(error ? 0 : size, limit)));
  char buffer[1 << 16];
  while (in) {
    in.read(buffer, sizeof buffer);
    data.append(buffer, static_cast<size_t>(in.gcount()));
    if (data.size() > limit) {
      data.clear();
      reason = tooLarge;
      return false;
    }
  }
  if (in.bad()) {
    reason = "read error";
    return false;
  }
  return true;
}

std::string ReadFileHead(const std::string& path, size_t count) {
  std::error_code error;
  if (!fs::is_regular_file(fs::path(path), error)) return std::string();
  std::ifstream in(fs::path(path), std::ios::binary);
  std::string head(count, '\0');
  in.read(&head[0], static_cast<std::streamsize>(count));
  head.resize(in ? count : static_cast<size_t>(in.gcount()));
  return head;
}
