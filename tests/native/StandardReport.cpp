// The text an error shows when the program reports it: a full stop is
// added unless the message already ends in a character at or below '.'.
#include <gtest/gtest.h>

#include "platform/Application.h"

namespace {

TEST(StandardReport, AddsAFullStopOnlyAfterCharactersAboveIt) {
  struct Row {
    const char* message;
    const char* shown;
  } rows[] = {
      {"Disk full", "Disk full."},  // letter: above '.'
      {"Done.", "Done."},           // '.' itself
      {"Really!", "Really!"},       // '!' is below '.'
      {"x-", "x-"},                 // '-' is below '.'
      {"path/", "path/."},          // '/' is above '.'
      {"", ""},
  };
  for (const Row& r : rows) EXPECT_EQ(StandardReportText(r.message), r.shown) << r.message;
}

}  // namespace
