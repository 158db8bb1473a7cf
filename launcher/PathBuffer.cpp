/*
 * Edits a path in place, measuring the result before writing a character, so a refused change
 * leaves the old text whole. Size leaves out the closing NUL, which each change writes or moves
 * along with the text. The two form functions at the end only choose a prefix and a drop count;
 * Prefix does the shifting.
 */
#include "launcher/PathBuffer.h"

void TPathBuffer::Clear() {
  Size = 0;
  Chars[0] = 0;
}

bool TPathBuffer::StartsWith(const char* ascii) const {
  for (uint32_t i = 0; ascii[i] != '\0'; ++i) {
    if (i >= Size || Chars[i] != static_cast<TPathChar>(ascii[i])) return false;
  }
  return true;
}

bool TPathBuffer::Assign(const TPathChar* text) {
  // Append writes nothing when it fails, so restoring Size brings the old text back.
  uint32_t saved = Size;
  Size = 0;
  if (Append(text)) return true;
  Size = saved;
  return false;
}

bool TPathBuffer::Append(const TPathChar* text) {
  uint32_t length = 0;
  while (text[length] != 0) {
    // Keeps a place for the NUL: with Capacity 512 the longest text is 511 characters.
    if (Size + length + 1 >= Capacity) return false;
    ++length;
  }
  for (uint32_t i = 0; i < length; ++i) Chars[Size + i] = text[i];
  Size += length;
  Chars[Size] = 0;
  return true;
}

bool TPathBuffer::AppendAscii(const char* ascii) {
  uint32_t length = 0;
  while (ascii[length] != '\0') {
    if (Size + length + 1 >= Capacity) return false;
    ++length;
  }
  for (uint32_t i = 0; i < length; ++i) Chars[Size + i] = static_cast<TPathChar>(ascii[i]);
  Size += length;
  Chars[Size] = 0;
  return true;
}

bool TPathBuffer::AppendChar(TPathChar c) {
  // A zero character appends nothing and still succeeds.
  TPathChar text[2] = {c, 0};
  return Append(text);
}

bool TPathBuffer::Prefix(const char* ascii, uint32_t drop) {
  uint32_t length = 0;
  while (ascii[length] != '\0') ++length;
  // Testing drop first keeps Size - drop from wrapping below zero.
  if (drop > Size || Size - drop + length + 1 > Capacity) return false;
  uint32_t rest = Size - drop;
  // Moved from the end, as the text may grow into its own place.
  if (length > drop) {
    // Starts at rest + 1 so that the NUL moves too.
    for (uint32_t i = rest + 1; i-- > 0;) Chars[length + i] = Chars[drop + i];
  } else {
    for (uint32_t i = 0; i <= rest; ++i) Chars[length + i] = Chars[drop + i];
  }
  for (uint32_t i = 0; i < length; ++i) Chars[i] = static_cast<TPathChar>(ascii[i]);
  Size = rest + length;
  return true;
}

bool MakeLongPathForm(TPathBuffer& path) {
  if (path.StartsWith("\\\\?\\")) return true;
  const TPathChar* text = path.Text();
  // "C:x" depends on a current folder, so it does not count as a full path.
  bool drive = path.Length() >= 3 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
               text[1] == ':' && text[2] == '\\';
  if (drive) return path.Prefix("\\\\?\\");
  // "\\server\share": not "\\.\" (a device) and not "\\?\".
  bool unc = path.Length() > 2 && text[0] == '\\' && text[1] == '\\' && text[2] != '.' && text[2] != '?';
  if (unc) return path.Prefix("\\\\?\\UNC\\", 2);
  return true;
}

bool MakePlainPathForm(TPathBuffer& path) {
  // Must come before the shorter test, which also matches and would leave "UNC\server\share".
  if (path.StartsWith("\\\\?\\UNC\\")) return path.Prefix("\\\\", 8);
  if (path.StartsWith("\\\\?\\")) return path.Prefix("", 4);
  return true;
}
