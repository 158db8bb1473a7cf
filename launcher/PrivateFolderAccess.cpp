#include "launcher/PrivateFolderAccess.h"

namespace {
// The system and the administrators, full access, for the folder and,
// through inheritance, for all files and folders in it; "P" protects the
// list from the temporary folder's entries.
constexpr const char* SystemAndAdministrators = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
// Nobody below high integrity may write (NW), inherited the same way.
constexpr const char* HighLabel = "S:(ML;OICI;NW;;;HI)";

class TTextBuffer {
 public:
  TTextBuffer(char* text, uint32_t capacity) : Text(text), Capacity(capacity) {
    if (Capacity > 0) Text[0] = '\0';
  }
  bool Append(const char* part) {
    uint32_t length = 0;
    while (part[length] != '\0') ++length;
    if (Size + length + 1 > Capacity) return false;
    for (uint32_t i = 0; i <= length; ++i) Text[Size + i] = part[i];
    Size += length;
    return true;
  }

 private:
  char* Text;
  uint32_t Capacity;
  uint32_t Size = 0;
};

// "S-" followed by digits and dashes, nothing that could close the entry
// and add another.
bool IsSidText(const char* sid) {
  if (sid[0] != 'S' || sid[1] != '-' || sid[2] == '\0') return false;
  for (const char* c = sid + 2; *c != '\0'; ++c) {
    if (!((*c >= '0' && *c <= '9') || *c == '-')) return false;
  }
  return true;
}
}  // namespace

bool PrivateFolderSecurity(const TTokenFacts& token, char* sddl, uint32_t capacity) {
  TTextBuffer text(sddl, capacity);
  if (!text.Append(SystemAndAdministrators)) return false;
  if (token.Elevated) {
    // Before integrity levels an elevated token is one with the
    // administrators enabled, as all of the user's processes are: the
    // list is all there is.
    return !token.HasIntegrityLevels || text.Append(HighLabel);
  }
  return IsSidText(token.UserSid) && text.Append("(A;OICI;FA;;;") && text.Append(token.UserSid) && text.Append(")");
}
