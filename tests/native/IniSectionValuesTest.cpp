// Section values: the name of a line and the value of a name, as every
// reader of a section sees them. Each row runs twice, on the lines as given
// and on the same lines followed by enough others that the list takes its
// indexed path: both must give the same answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/IniFiles.h"
#include "platform/Exceptions.h"
#include "platform/headless/Headless.h"

namespace {

class IniSectionValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { Headless::Reset(); }
};

TSectionValues Make(const std::vector<std::string>& lines, int padding) {
  TSectionValues values;
  for (const std::string& line : lines) values.Add(line);
  for (int i = 0; i < padding; ++i) values.Add("Padding" + std::to_string(i) + "=p");
  return values;
}

TEST_F(IniSectionValuesTest, ValueOfANameComesFromTheFirstMatchingKeyedLine) {
  const struct {
    const char* What;
    std::vector<std::string> Lines;
    std::string Name;
    std::string Expected;
  } rows[] = {
      {"plain lookup", {"Type=ExecuteProgram", "Name=Run"}, "Name", "Run"},
      {"the first of two lines of a name counts", {"Type=A", "Type=B"}, "Type", "A"},
      {"any letter case", {"type=A"}, "TYPE", "A"},
      {"accented letters fold", {"\xC3\x89T\xC3\x89=summer"}, "\xC3\xA9t\xC3\xA9", "summer"},
      {"a bare line never qualifies", {"Type", "Type=x"}, "Type", "x"},
      {"only bare lines: every value is empty", {"one", "two"}, "one", ""},
      {"the value keeps a second '='", {"A=b=c"}, "A", "b=c"},
      {"an empty value", {"A=", "A=later"}, "A", ""},
      {"a missing name", {"A=1"}, "B", ""},
      {"the name must match whole", {"AB=1", "A B=2"}, "A", ""},
      {"the empty name finds the first line beginning with '='", {"a=1", "=v", "=w"}, "", "v"},
      {"the empty name without such a line", {"a=1", "bare"}, "", ""},
      {"a line that is only '='", {"="}, "", ""},
      {"an empty list", {}, "A", ""},
  };
  for (const auto& row : rows) {
    for (int padding : {0, 100}) {
      const TSectionValues values = Make(row.Lines, padding);
      EXPECT_EQ(row.Expected, values.Values(row.Name)) << row.What << " (padding " << padding << ")";
    }
  }
}

TEST_F(IniSectionValuesTest, NameOfALineIsTheTextBeforeItsFirstEquals) {
  const TSectionValues values = Make({"Type=A", "bare", "=v", "a=b=c", "[x]"}, 0);
  const std::vector<std::string> expected = {"Type", "", "", "a", ""};
  ASSERT_EQ(static_cast<int>(expected.size()), values.Count());
  for (int i = 0; i < values.Count(); ++i) EXPECT_EQ(expected[i], values.Names(i)) << "line " << i;
}

TEST_F(IniSectionValuesTest, AnIndexOutsideTheListIsAListError) {
  const TSectionValues values = Make({"A=1"}, 0);
  for (int index : {-1, 1, 1000}) {
    EXPECT_THROW(values.Strings(index), EListError) << "Strings(" << index << ")";
    EXPECT_THROW(values.Names(index), EListError) << "Names(" << index << ")";
  }
}

TEST_F(IniSectionValuesTest, LookupsFollowLinesAddedAndClearedAfterALookup) {
  // The first lookup of a long list builds its index; later changes must
  // be seen by later lookups.
  TSectionValues values = Make({"Early=1"}, 100);
  ASSERT_EQ("1", values.Values("Early"));
  values.Add("Late=2");
  values.Add("early=shadowed");
  EXPECT_EQ("2", values.Values("LATE"));
  EXPECT_EQ("1", values.Values("Early"));

  TSectionValues more;
  more.Add("Appended=3");
  more.Add("Late=shadowed");
  values.AddStrings(more);
  EXPECT_EQ("3", values.Values("Appended"));
  EXPECT_EQ("2", values.Values("Late"));

  // A copy answers by its own lines.
  TSectionValues copy = values;
  values.Clear();
  EXPECT_EQ(0, values.Count());
  EXPECT_EQ("", values.Values("Early"));
  EXPECT_EQ("3", copy.Values("Appended"));

  for (int i = 0; i < 50; ++i) values.Add("Fresh" + std::to_string(i) + "=" + std::to_string(i));
  EXPECT_EQ("49", values.Values("fresh49"));
  EXPECT_EQ("", values.Values("Early"));
}

}  // namespace
