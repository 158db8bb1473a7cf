#pragma once
// A path of fixed capacity in a plain character buffer. The launcher builds
// a handful of paths from the temporary folder's path; a buffer on the stack
// keeps it free of the C++ runtime's strings, and every append checks the
// room left, so an over-long temporary path fails cleanly instead of
// running past the end.
#include <cstdint>

class TPathBuffer {
 public:
  // Room for the longest path the ANSI file functions accept, with the
  // private folder, the file name and two quotes added, and the final NUL.
  static constexpr uint32_t Capacity = 512;

  TPathBuffer() { Clear(); }

  const char* Text() const { return Chars; }
  uint32_t Length() const { return Size; }
  bool IsEmpty() const { return Size == 0; }
  bool EndsWith(char c) const { return Size > 0 && Chars[Size - 1] == c; }

  void Clear();
  // Each returns false, and leaves the buffer as it was, when the result
  // would not fit.
  bool Assign(const char* text);
  bool Append(const char* text);
  bool AppendChar(char c);

 private:
  char Chars[Capacity];
  uint32_t Size;
};
