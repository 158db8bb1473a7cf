// The launcher's fixed-size path buffer: it takes only what fits, and the
// long form ("\\?\") of the paths that have one.
#include "launcher/PathBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeLauncherSystem.h"

namespace {

TEST(PathBuffer, AppendsOnlyWhatFits) {
  TPathBuffer path;
  std::string almost(TPathBuffer::Capacity - 2, 'a');
  ASSERT_TRUE(path.Assign(Utf16(almost).c_str()));
  EXPECT_TRUE(path.AppendChar('b'));  // Capacity - 1 characters and the NUL
  EXPECT_FALSE(path.AppendChar('c'));
  EXPECT_FALSE(path.Append(u"longer"));
  EXPECT_FALSE(path.AppendAscii("longer"));
  EXPECT_EQ(almost + "b", Utf8(path.Text()));
  EXPECT_FALSE(path.Assign(Utf16(almost + "xyz").c_str()));
  EXPECT_EQ(almost + "b", Utf8(path.Text()));  // a failed Assign keeps the old text
}

TEST(PathBuffer, LongPathForm) {
  struct TRow {
    const char* Comment;
    std::u16string Path;
    std::u16string Expected;  // as before when the form does not apply
  };
  const TRow rows[] = {
      {"a drive path", u"C:\\Temp\\x", u"\\\\?\\C:\\Temp\\x"},
      {"a lower-case drive letter", u"d:\\x", u"\\\\?\\d:\\x"},
      {"a share", u"\\\\server\\share\\x", u"\\\\?\\UNC\\server\\share\\x"},
      {"already in the long form", u"\\\\?\\C:\\x", u"\\\\?\\C:\\x"},
      {"a device path has no long form", u"\\\\.\\pipe\\x", u"\\\\.\\pipe\\x"},
      {"a relative path has none", u"Temp\\x", u"Temp\\x"},
      {"a drive-relative path has none", u"C:x", u"C:x"},
  };
  for (const TRow& row : rows) {
    TPathBuffer path;
    ASSERT_TRUE(path.Assign(row.Path.c_str()));
    EXPECT_TRUE(MakeLongPathForm(path)) << row.Comment;
    EXPECT_EQ(Utf8(row.Expected.c_str()), Utf8(path.Text())) << row.Comment;
    EXPECT_EQ(row.Expected.size(), path.Length()) << row.Comment;
  }
  // A path that has no room for the prefix stays as it was.
  std::u16string full = u"C:\\" + std::u16string(TPathBuffer::Capacity - 6, u'a');
  TPathBuffer path;
  ASSERT_TRUE(path.Assign(full.c_str()));
  EXPECT_FALSE(MakeLongPathForm(path));
  EXPECT_EQ(Utf8(full.c_str()), Utf8(path.Text()));
}

}  // namespace
