// Windows compares file names without regard to case; the author's disk may
// not. Each folder of the medium is listed once into a table by folded name
// (ASCII folding: the names of a medium's files are what authors type), and
// a path is followed name by name through those tables.
#include "checker/MediumFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string FoldAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

struct TListing {
  // Folded name -> the name on disk and whether it is a folder.
  std::map<std::string, std::pair<std::string, bool>> Entries;
};
}  // namespace

struct TMediumFolder::Impl {
  std::string Root;
  mutable std::map<std::string, TListing> Listings;  // by folder path on disk

  const TListing& List(const std::string& folder) const {
    auto it = Listings.find(folder);
    if (it != Listings.end()) return it->second;
    TListing& listing = Listings[folder];
    std::error_code error;
    for (fs::directory_iterator entry(fs::path(folder), error), end; !error && entry != end; entry.increment(error)) {
      std::error_code kindError;
      const std::string name = entry->path().filename().string();
      listing.Entries.emplace(FoldAscii(name), std::make_pair(name, entry->is_directory(kindError)));
    }
    return listing;
  }
};

TMediumFolder::TMediumFolder(std::string folder) : FImpl(new Impl) {
  FImpl->Root = folder.empty() ? std::string(".") : std::move(folder);
}

TMediumFolder::~TMediumFolder() = default;

bool TMediumFolder::IsOutsideMedium(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

std::string TMediumFolder::FindFile(const std::string& path) const {
  if (path.empty() || IsOutsideMedium(path)) return std::string();
  // The names of the path, "." and ".." resolved as Windows does.
  std::vector<std::string> names;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find_first_of("\\/", pos);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(pos, end - pos);
    if (name == "..") {
      if (names.empty() || names.back() == "..")
        names.push_back(name);
      else
        names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    pos = end + 1;
  }
  if (names.empty() || path.back() == '\\' || path.back() == '/') return std::string();
  std::string current = FImpl->Root;
  for (size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    if (names[i] == "..") {
      current += "/..";
      continue;
    }
    // Windows drops trailing blanks and dots of a name.
    std::string name = names[i];
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    const TListing& listing = FImpl->List(current);
    auto it = listing.Entries.find(FoldAscii(name));
    // A folder where the path needs a file, or a file where it needs a
    // folder, is not the file named.
    if (it == listing.Entries.end() || it->second.second == last) return std::string();
    current += "/" + it->second.first;
  }
  return current;
}

bool ReadLocalFile(const std::string& path, std::string& data, std::string& reason) {
  std::error_code error;
  if (fs::is_directory(fs::path(path), error)) {
    reason = "it is a folder";
    return false;
  }
  std::ifstream in(fs::path(path), std::ios::binary);
  if (!in) {
    reason = std::strerror(errno);
    return false;
  }
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) {
    reason = "read error";
    return false;
  }
  data = content.str();
  return true;
}
