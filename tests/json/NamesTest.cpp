/*
 * Pins down, in tables of declared names and expected results, how names are turned into camelCase
 * and snake_case and compared without regard to case.
 */
#include <gtest/gtest.h>

#include "json/Names.h"

namespace {

TEST(Names, CamelCase) {
  struct Case {
    const char* declared;
    const char* camel;
  };
  // A leading run of capitals is lowered, but its last one stays when it begins the next word:
  // URLValue gives urlValue and AB1 gives aB1. Before a space or the end the whole run is lowered,
  // as in "FOO bar".
  for (const Case& c :
       {Case{"VendorAdId", "vendorAdId"}, Case{"Id", "id"}, Case{"ID", "id"},
        Case{"URLValue", "urlValue"}, Case{"houseIndex", "houseIndex"}, Case{"A", "a"},
        Case{"", ""}, Case{"AB1", "aB1"}, Case{"FOO bar", "foo bar"},
        Case{"CompletedTaskAmount", "completedTaskAmount"}, Case{"choice_no", "choice_no"},
        Case{"IOStream", "ioStream"}}) {
    EXPECT_EQ(json::Names::CamelCase(c.declared), c.camel) << c.declared;
  }
}

TEST(Names, SnakeCase) {
  struct Case {
    const char* declared;
    const char* snake;
  };
  // A run of capitals counts as one word, so URLValue gives url_value and not u_r_l_value.
  for (const Case& c :
       {Case{"AccessToken", "access_token"}, Case{"RefreshToken", "refresh_token"},
        Case{"URLValue", "url_value"}, Case{"houseIndex", "house_index"}, Case{"ID", "id"},
        Case{"Version", "version"}, Case{"already_snake", "already_snake"},
        Case{"Two Words", "two_words"}, Case{"", ""}}) {
    EXPECT_EQ(json::Names::SnakeCase(c.declared), c.snake) << c.declared;
  }
}

TEST(Names, EqualIgnoreCase) {
  EXPECT_TRUE(json::Names::EqualIgnoreCase("houseIndex", "HOUSEINDEX"));
  EXPECT_FALSE(json::Names::EqualIgnoreCase("house", "houses"));
  EXPECT_FALSE(json::Names::EqualIgnoreCase("a_b", "a-b"));
}

}  // namespace
