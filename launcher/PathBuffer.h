#pragma once
// A path of fixed capacity in a plain character buffer. The launcher builds
// a handful of paths from the temporary folder's path; a buffer on the stack
// keeps it free of the C++ runtime's strings, and every append checks the
// room left, so an over-long temporary path fails cleanly instead of
// running past the end.
//
// Paths are UTF-16 text, as the wide-character functions of Windows take
// them: the temporary folder may hold any character, also those that the
// ANSI code page cannot show (a user name in Cyrillic on a Western system).
#include <cstdint>

using TPathChar = char16_t;

class TPathBuffer {
 public:
  // Room for the longest temporary path Windows gives (MAX_PATH + 1), with
  // the long-path prefix, the private folder, the file name and two quotes
  // added, and the final NUL.
  static constexpr uint32_t Capacity = 512;

  TPathBuffer() { Clear(); }

  const TPathChar* Text() const { return Chars; }
  uint32_t Length() const { return Size; }
  bool IsEmpty() const { return Size == 0; }
  bool EndsWith(TPathChar c) const { return Size > 0 && Chars[Size - 1] == c; }
  // Whether the path begins with the ASCII text.
  bool StartsWith(const char* ascii) const;

  void Clear();
  // Each returns false, and leaves the buffer as it was, when the result
  // would not fit.
  bool Assign(const TPathChar* text);
  bool Append(const TPathChar* text);
  // Appends ASCII text (the launcher's fixed names).
  bool AppendAscii(const char* ascii);
  bool AppendChar(TPathChar c);
  // Puts ASCII text in front of the path, removing its first `drop`
  // characters first.
  bool Prefix(const char* ascii, uint32_t drop = 0);

 private:
  TPathChar Chars[Capacity];
  uint32_t Size;
};

// Windows refuses a plain path (one without the "\\?\" prefix) from MAX_PATH
// characters on, the NUL included; a folder's path must also leave room for
// an 8.3 file name (MAX_PATH - 12).
constexpr uint32_t PlainFilePathLimit = 260;
constexpr uint32_t PlainFolderPathLimit = 248;

// Turns a full path into its long form, which the system takes as it is,
// without a length limit: "C:\x" becomes "\\?\C:\x" and "\\server\share\x"
// becomes "\\?\UNC\server\share\x". A path already in that form stays; so
// does any other kind of path (relative, a device), which has none. False
// when the result would not fit.
bool MakeLongPathForm(TPathBuffer& path);
// The reverse: the plain form of a path in the long form; any other path
// stays as it is.
bool MakePlainPathForm(TPathBuffer& path);
