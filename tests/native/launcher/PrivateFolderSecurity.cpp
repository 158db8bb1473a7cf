// The security descriptor of the private folder, by the kind of token the
// launcher runs with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher/PrivateFolderAccess.h"

namespace {

TEST(PrivateFolderSecurity, EachKindOfTokenGetsItsDescriptor) {
  const std::string base = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
  struct TRow {
    const char* Comment;
    bool Elevated, HasIntegrityLevels;
    const char* UserSid;
    bool Builds;
    std::string Expected;
  };
  const TRow rows[] = {
      // 1-2: an ordinary token: the user too, as before
      {"not elevated, with integrity levels", false, true, "S-1-5-21-7-8-9-1001", true,
       base + "(A;OICI;FA;;;S-1-5-21-7-8-9-1001)"},
      {"a user before integrity levels", false, false, "S-1-5-21-7-8-9-1001", true,
       base + "(A;OICI;FA;;;S-1-5-21-7-8-9-1001)"},
      // 3: elevated: not the user (whose other processes share the SID),
      // and a high label against writes from below
      {"elevated", true, true, "S-1-5-21-7-8-9-1001", true, base + "S:(ML;OICI;NW;;;HI)"},
      // 4: an administrator before integrity levels: no label, which that
      // system would refuse
      {"an administrator before integrity levels", true, false, "S-1-5-21-7-8-9-1001", true, base},
      // 5: an elevated token's user is not needed
      {"elevated, user unknown", true, true, "", true, base + "S:(ML;OICI;NW;;;HI)"},
      // 6-8: no descriptor: the folder is not made
      {"not elevated, user unknown", false, true, "", false, ""},
      {"a SID that would add an entry", false, true, "S-1-5-21-1)(A;OICI;FA;;;WD", false, ""},
      {"not a SID", false, true, "Everyone", false, ""},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Comment);
    TTokenFacts token;
    token.Elevated = row.Elevated;
    token.HasIntegrityLevels = row.HasIntegrityLevels;
    std::strcpy(token.UserSid, row.UserSid);
    char sddl[SecurityDescriptorCapacity];
    EXPECT_EQ(row.Builds, PrivateFolderSecurity(token, sddl, sizeof(sddl)));
    if (row.Builds) EXPECT_EQ(row.Expected, std::string(sddl));
  }
  // The longest SID text fits; a buffer too small fails.
  TTokenFacts longest;
  std::string sid = "S-1-5";
  while (sid.size() + 11 < sizeof(longest.UserSid)) sid += "-4294967295";
  std::strcpy(longest.UserSid, sid.c_str());
  char sddl[SecurityDescriptorCapacity];
  EXPECT_TRUE(PrivateFolderSecurity(longest, sddl, sizeof(sddl)));
  EXPECT_FALSE(PrivateFolderSecurity(longest, sddl, 60));
}

}  // namespace
