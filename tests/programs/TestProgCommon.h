#pragma once
// What the test programs share: their settings file, the record file and
// the clock. Header-only; each program is one source file.
#include <windows.h>

#include <map>
#include <string>

namespace TestProg {

inline std::string OwnPath() {
  char path[MAX_PATH * 2] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  return path;
}

// The program's own path with its extension replaced.
inline std::string OwnPathWithExtension(const std::string& extension) {
  std::string path = OwnPath();
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of('\\');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path + extension;
}

inline std::string CurrentDir() {
  char dir[MAX_PATH * 2] = {};
  GetCurrentDirectoryA(sizeof dir, dir);
  return dir;
}

inline std::string NowMicroseconds() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return std::to_string(static_cast<long long>(now.QuadPart * 1000000.0 / frequency.QuadPart));
}

class Settings {
 public:
  std::string Get(const std::string& key, const std::string& fallback) const {
    auto it = FValues.find(key);
    return it == FValues.end() ? fallback : it->second;
  }
  std::map<std::string, std::string> FValues;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::string content;
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return content;
  char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) content.append(buffer, got);
  CloseHandle(file);
  return content;
}

// The ".cfg" file beside the program, key=value per line.
inline Settings LoadSettings() {
  Settings settings;
  const std::string text = ReadWholeFile(OwnPathWithExtension(".cfg"));
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq != std::string::npos) settings.FValues[line.substr(0, eq)] = line.substr(eq + 1);
    pos = end + 1;
  }
  return settings;
}

// Appends text in one write, so blocks of processes that run at the same
// time do not interleave.
inline void Append(const std::string& path, const std::string& text) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
      CloseHandle(file);
      return;
    }
    Sleep(10);
  }
}

}  // namespace TestProg
