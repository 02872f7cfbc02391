/*
 * Pins down Multimap, a map from a key to a shared list of values that keeps keys in the order
 * they were first added. The forms of Add differ in two ways that callers must know: whether a
 * present key is extended or refused, and whether the list is copied or shared. Adding a value or
 * a list extends and copies, while adding a pair or another multimap refuses and shares.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <span>

#include "backend/runtime/Multimap.h"

namespace backend::runtime {
namespace {

using M = TextMultimap;
using L = M::List;

// Copies the list, so a check compares its content and not the pointer; an absent key throws.
L ListOf(const M& m, const std::string& key) { return *m[key]; }

TEST(Multimap, KeepsKeyAndValueOrder) {
  M m;
  m.Add("k", "1");
  m.Add("j", "3");
  m.Add("k", "2");
  std::vector<std::pair<std::string, L>> seen;
  for (const auto& [k, list] : m) seen.emplace_back(k, *list);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, L>>{{"k", {"1", "2"}}, {"j", {"3"}}}));
  // Counts keys, not values: k holds two but counts once.
  EXPECT_EQ(m.Count(), 2);
  EXPECT_FALSE(m.IsReadOnly());
}

TEST(Multimap, NoneValuesAndEmptyListsAddNothing) {
  Multimap<std::string, std::shared_ptr<int>> files;
  // A null value does not even create the key, whereas the empty string below is a real value.
  files.Add("f", std::shared_ptr<int>());
  EXPECT_FALSE(files.ContainsKey("f"));

  M m;
  m.Add("e", std::string());
  EXPECT_EQ(ListOf(m, "e"), L{""});
  m.Add("x", L{});
  EXPECT_FALSE(m.ContainsKey("x"));
}

TEST(Multimap, ListFormCopiesOnCreateAndAppendsAfter) {
  M m;
  L mine{"x", "y"};
  m.Add("k", mine);
  mine.push_back("changed");
  EXPECT_EQ(ListOf(m, "k"), (L{"x", "y"}));
  m.Add("k", L{"z"});
  EXPECT_EQ(ListOf(m, "k"), (L{"x", "y", "z"}));
  // Appending the stored list to itself doubles it.
  m.Add("k", *m["k"]);
  // Source and target are the same vector here, so the append must not read through iterators that
  // its own growth invalidates.
  EXPECT_EQ(ListOf(m, "k"), (L{"x", "y", "z", "x", "y", "z"}));
}

TEST(Multimap, KeysCompareWithLetterCase) {
  M m;
  m.Add("Content-Type", "a");
  EXPECT_FALSE(m.ContainsKey("content-type"));
  m.Add("content-type", "b");
  EXPECT_EQ(m.Count(), 2);

  // The comparer passed in replaces the exact comparison, so "a" lands in the list of "A".
  M insensitive([](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(x) == std::tolower(y);
           });
  });
  insensitive.Add("A", "1");
  insensitive.Add("a", "2");
  EXPECT_EQ(insensitive.Count(), 1);
  EXPECT_EQ(ListOf(insensitive, "A"), (L{"1", "2"}));
}

TEST(Multimap, PairFormRefusesPresentKeyAndSharesItsList) {
  M m;
  m.Add("k", "1");
  auto list = std::make_shared<L>(L{"9"});
  try {
    m.Add(M::Pair{"k", list});
    FAIL();
  } catch (const InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Could not add values to Multimap.");
  }
  EXPECT_EQ(ListOf(m, "k"), L{"1"});
  m.Add(M::Pair{"n", list});
  // The map holds this very list, so a change made outside shows up in it.
  list->push_back("10");
  EXPECT_EQ(ListOf(m, "n"), (L{"9", "10"}));
}

TEST(Multimap, MultimapFormSharesListsAndStopsAtPresentKey) {
  M a, b;
  b.Add("x", "1");
  a.Add(b);
  // After a.Add(b) both maps point to one list for x, so this value appears in b too.
  a.Add("x", "2");
  EXPECT_EQ(ListOf(b, "x"), (L{"1", "2"}));

  M c, d;
  c.Add("second", "c");
  d.Add("first", "d1");
  d.Add("second", "d2");
  // Entries go in one by one until a key clashes, and nothing is rolled back: "first" stays, while
  // "second" keeps its old list.
  EXPECT_THROW(c.Add(d), InvalidOperationError);
  EXPECT_TRUE(c.ContainsKey("first"));
  EXPECT_EQ(ListOf(c, "second"), L{"c"});

  // Adding a map to itself clashes on its first key; an empty one has none and passes.
  EXPECT_THROW(a.Add(a), InvalidOperationError);
  EXPECT_EQ(a.Count(), 1);
  M empty;
  empty.Add(empty);
  EXPECT_EQ(empty.Count(), 0);
}

TEST(Multimap, LookupsSetRemoveAndUnimplementedMembers) {
  M m;
  EXPECT_THROW(m["absent"], KeyNotFoundError);
  M::ListPtr out = std::make_shared<L>();
  // A miss resets the out pointer even though it held a list before.
  EXPECT_FALSE(m.TryGetValue("absent", out));
  EXPECT_EQ(out, nullptr);

  m.Add("a", "1");
  m.Add("b", "2");
  m.Set("a", std::make_shared<L>(L{"new"}));
  m.Set("c", std::make_shared<L>(L{"3"}));
  // Keys and Values are live views: "d", added after they were taken, appears as the fourth
  // element of both.
  auto keys = m.Keys();
  auto values = m.Values();
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()),
            (std::vector<std::string>{"a", "b", "c"}));
  m.Add("d", "4");
  EXPECT_EQ(keys.size(), 4u);
  EXPECT_EQ(*values[3], L{"4"});
  EXPECT_EQ(ListOf(m, "a"), L{"new"});

  // Set stores a null list as given, and a later Add to that key fails on it.
  m.Set("null", nullptr);
  EXPECT_THROW(m.Add("null", "v"), NullReferenceError);

  EXPECT_TRUE(m.Remove("a"));
  EXPECT_FALSE(m.Remove("a"));
  m.Clear();
  EXPECT_EQ(m.Count(), 0);

  std::vector<M::Pair> arr;
  EXPECT_THROW(m.Contains(M::Pair{"a", nullptr}), NotImplementedError);
  EXPECT_THROW(m.CopyTo(arr, 0), NotImplementedError);
  EXPECT_THROW(m.Remove(M::Pair{"a", nullptr}), NotImplementedError);
}

TEST(Multimap, UntypedCopyToPlacesEveryEntryFromTheIndexOn) {
  M m;
  m.Add("k", "1");
  m.Add("k", "2");
  m.Add("j", "3");
  std::vector<std::any> array(4);
  // The map has two entries, so slots 1 and 2 are filled while 0 and 3 stay untouched.
  m.CopyTo(array, 1);
  EXPECT_FALSE(array[0].has_value());
  const auto& first = std::any_cast<const M::Pair&>(array[1]);
  EXPECT_EQ(first.first, "k");
  EXPECT_EQ(first.second, m["k"]);
  EXPECT_EQ(std::any_cast<const M::Pair&>(array[2]).first, "j");
  EXPECT_FALSE(array[3].has_value());

  EXPECT_THROW(m.CopyTo(std::span<std::any>(), 0), ArgumentNullError);
  // With 4 slots, -1 and 5 are outside the range. Index 3 lies within it but leaves room for one
  // of the two entries, which is a different error; index 2 fits exactly.
  EXPECT_THROW(m.CopyTo(array, -1), ArgumentOutOfRangeError);
  EXPECT_THROW(m.CopyTo(array, 5), ArgumentOutOfRangeError);
  EXPECT_THROW(m.CopyTo(array, 3), ArgumentError);
  m.CopyTo(array, 2);
  EXPECT_EQ(std::any_cast<const M::Pair&>(array[3]).first, "j");
}

}  // namespace
}  // namespace backend::runtime
