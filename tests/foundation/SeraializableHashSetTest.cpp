/*
 * Checks that Add keeps insertion order and skips an item already present, while reading from JSON
 * takes the items as they come.
 */
#include <gtest/gtest.h>

#include "foundation/SeraializableHashSet.h"
#include "json/Serializer.h"

namespace {

using Tarvo::TarvoLibs::Utils::SeraializableHashSet;
using Items = std::vector<std::string>;

struct Life {
  SeraializableHashSet<std::string> items;
};
BOOST_DESCRIBE_STRUCT(Life, (), (items))

TEST(SeraializableHashSetTest, OnlyAddSkipsAnItemAlreadyPresent) {
  Life life;
  life.items.Add("b");
  life.items.Add("a");
  life.items.Add("b");
  // Comparison is case-sensitive, so "B" is a new item beside "b".
  life.items.Add("B");
  EXPECT_EQ(Items(life.items.begin(), life.items.end()), (Items{"b", "a", "B"}));
  EXPECT_EQ(json::Serializer::Write(life), R"({"items":["b","a","B"]})");

  Life read = json::Serializer::Read<Life>(R"({"items":["a","a"]})");
  EXPECT_EQ(read.items.size(), 2u) << "reading does not look for duplicates";
  read.items.Add("a");
  EXPECT_EQ(read.items.size(), 2u);
  // Populate adds to the items already there without clearing or checking them: two "a" plus "a"
  // and "c" make four.
  json::Serializer::Populate(R"({"items":["a","c"]})", read);
  EXPECT_EQ(Items(read.items.begin(), read.items.end()), (Items{"a", "a", "a", "c"}));
}

}  // namespace
