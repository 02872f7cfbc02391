/*
 * Checks the conversion of values to protected text and back: JSON is compressed, encrypted and
 * written as text, and reading undoes these stages in reverse order. Fixed texts pin the stored
 * form, round trips and damaged inputs cover the reading side, and further tests cover stored
 * preference keys and use from several threads. The JSON defaults and the pass phrase are
 * process-wide, so the fixture puts both back after each test; otherwise one test's settings would
 * change the texts of the next.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "foundation/Crypto.h"
#include "foundation/GZip.h"
#include "foundation/PlayerPrefsExtensions.h"
#include "foundation/ProtectedTextErrors.h"
#include "foundation/SerializationExtensions.h"
#include "foundation/SerializationHelper.h"

namespace {

using namespace Tarvo::TarvoLibs::Utils;

struct HouseRecord {
  int houseIndex = -1;
  int storyID = 0;
  std::vector<std::string> items;
  // Lets the tests compare whole lists of records after a round trip.
  bool operator==(const HouseRecord&) const = default;
};
BOOST_DESCRIBE_STRUCT(HouseRecord, (), (houseIndex, storyID, items))

struct Container {
  std::string Version;
  json::Array<HouseRecord> houses;
  std::vector<int> log;
  // Fixes the names in the text whatever naming policy is installed: houses is written as
  // "Houses", while log, which has no rule, keeps its member name.
  static constexpr json::Rules kJson{json::Named("Version", "Version"),
                                     json::Named("houses", "Houses")};
};
BOOST_DESCRIBE_STRUCT(Container, (), (Version, houses, log))

class SerializationHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { json::Defaults::Clear(); }
  void TearDown() override {
    json::Defaults::Clear();
    Crypto::SetPassPhrase(std::string(Crypto::kDefaultPassPhrase));
  }
};

// Each protected text below was made with the command-line tools from the JSON text alone:
//   KEY=$(printf %s VantoraSaveGuard2024 | openssl md5 -r | cut -d' ' -f1)
//   G=$(printf %s "$JSON" | gzip -n | base64 -w0)
//   printf %s "$G" | openssl enc -des-ede -K $KEY -nosalt | base64 -w0
TEST_F(SerializationHelperTest, KnownAnswers) {
  // Round trips alone would still pass if writing and reading changed together. Comparing with
  // fixed texts shows that data stored earlier can still be read.
  EXPECT_EQ(SerializationHelper<std::string>::Serialize("Diamonds"),
            "LyLstSBixaybIMEGsv7Z02jzrEfKTZrWOqWfX1ecigUglESFnitKri2aNdP0wapu");
  EXPECT_EQ(SerializationHelper<int>::Serialize(50),
            "LyLstSBixaw8GvoTvHcI4yCSALs+HtmDL1eyg8dzeEctmjXT9MGqbg==");
  Container container;
  container.Version = "1.0";
  // {"Version":"1.0","Houses":[],"log":[]} differs from the tools' text: compare after reading.
  EXPECT_EQ(SerializationHelper<Container>::SerializeAsJson(container),
            R"({"Version":"1.0","Houses":[],"log":[]})");
  SerializationHelper<Container>::DeserializeInto(
      "LyLstSBixax11U5alYIVwxKTlKvSaed+OFBVgXCgjJhwkb858RxqtLKQO2ebO1yFcAO6ll0RC4CYjlNiT65AOj+JpNW"
      "y3nQQ",
      container);
  EXPECT_EQ(container.Version, "1.0");

  // JSON=[{"houseIndex":0,"storyID":10,"items":["a","b"]},...] with three houses
  const auto houses = SerializationExtensions::Deserialize<std::vector<HouseRecord>>(
      "LyLstSBixawK0W+AAwCy43F3uqwkJnw/"
      "kv7JNx1a7+pYtiMFUe1LLRL+uK3TnZhdrlEHgiR5ICyVWBJgQkBKoq0F5JIOe"
      "e5V7y2fbt28MQPrpRTr+pKfFDJN/VMe6YGj7bhL1OiKXxv/7FhGUyUvhC2aNdP0wapu");
  EXPECT_EQ(houses, (std::vector<HouseRecord>{
                        {0, 10, {"a", "b"}}, {1, 1, {"a", "b"}}, {2, 2, {"a", "b"}}}));
  // Writing the records just read must give the very same text, so the form is pinned in both
  // directions.
  EXPECT_EQ(SerializationExtensions::Serialize(houses),
            "LyLstSBixawK0W+AAwCy43F3uqwkJnw/"
            "kv7JNx1a7+pYtiMFUe1LLRL+uK3TnZhdrlEHgiR5ICyVWBJgQkBKoq0F5JIOe"
            "e5V7y2fbt28MQPrpRTr+pKfFDJN/VMe6YGj7bhL1OiKXxv/7FhGUyUvhC2aNdP0wapu");
}

TEST_F(SerializationHelperTest, TextValuesAreQuotedAndRoundTrip) {
  // Eight letters and the two quotes of a JSON string make ten characters.
  EXPECT_EQ(SerializationHelper<std::string>::SerializeAsJson("Diamonds").size(), 10u);
  const std::string once = SerializationHelper<std::string>::Serialize("AdsRemoved");
  // The same value must give the same text each time, since stored preference keys are made this
  // way and have to be found again.
  EXPECT_EQ(once, SerializationHelper<std::string>::Serialize("AdsRemoved"));
  EXPECT_EQ(SerializationHelper<std::string>::Deserialize(once), "AdsRemoved");
  EXPECT_EQ(SerializationExtensions::Deserialize<bool>(SerializationExtensions::Serialize(true)),
            true);
  // With false as the second argument the text is plain JSON, without compression or encryption.
  EXPECT_EQ(SerializationHelper<int>::Serialize(7, false), "7");
  EXPECT_EQ(SerializationHelper<int>::Deserialize("7", false), 7);
}

TEST_F(SerializationHelperTest, NoneAndEmptyTexts) {
  // An empty pointer or optional becomes an empty text, not the JSON word null, in the protected
  // form as well as the plain one.
  EXPECT_EQ(SerializationHelper<std::shared_ptr<HouseRecord>>::Serialize(nullptr), "");
  EXPECT_EQ(SerializationHelper<std::optional<int>>::Serialize(std::nullopt, false), "");
  EXPECT_EQ(SerializationHelper<int>::CompressAndEncryptData(""), "");
  try {
    SerializationHelper<int>::Deserialize("");
    ADD_FAILURE() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "dataToDeserialize cannot be null or empty!");
  }
  Container container;
  container.Version = "kept";
  // Reading an empty text into an existing object leaves it unchanged, whereas Deserialize, which
  // has no object to fall back on, throws.
  SerializationHelper<Container>::DeserializeInto("", container);
  EXPECT_EQ(container.Version, "kept");
}

TEST_F(SerializationHelperTest, ReadingIntoAContainerAppendsListsAndReplacesArrays) {
  Container saved;
  saved.Version = "2";
  saved.houses = {{4, 4, {"x"}}};
  saved.log = {3};
  const std::string text = SerializationHelper<Container>::Serialize(saved);

  Container target;
  // The two houses are replaced by the single saved one, because houses is a json::Array. The log
  // is a std::vector, so the saved 3 is added after 1 and 2.
  target.houses = {{0, 0, {}}, {1, 1, {}}};
  target.log = {1, 2};
  SerializationHelper<Container>::DeserializeInto(text, target);
  EXPECT_EQ(target.Version, "2");
  EXPECT_EQ(target.houses, saved.houses);
  EXPECT_EQ(target.log, (std::vector<int>{1, 2, 3}));

  Container clone;
  clone.log = {9};
  // The target comes first and the source second. Cloning follows the same reading rules, so the 9
  // already in the target's log stays in front of the copied 3.
  SerializationHelper<Container>::CloneObject(clone, saved);
  EXPECT_EQ(clone.houses, saved.houses);
  EXPECT_EQ(clone.log, (std::vector<int>{9, 3}));
}

TEST_F(SerializationHelperTest, DamagedTextsRaiseAndLeaveTheTargetAlone) {
  const std::string good = SerializationHelper<Container>::Serialize(Container{"3", {}, {}});
  std::string flipped = good;
  // The new letter always differs from the old one and is still valid base64, so the damage can
  // only show in a later stage.
  flipped[5] = flipped[5] == 'A' ? 'B' : 'A';
  // These two pass through real compression and encryption, so just the JSON stage can reject
  // them: one text is cut short, the other is an array where an object is expected.
  const std::string notJson = Crypto::Encrypt(GZip::CompressData("{\"Version\":"));
  const std::string wrongType = Crypto::Encrypt(GZip::CompressData("[1]"));
  const std::string notGzip = Crypto::Encrypt("SGVsbG8=");
  // These texts fail before any JSON is read: not base64, cut by one base64 group of four
  // characters, altered, and properly encrypted but not gzip. The target must therefore keep its
  // version.
  for (const std::string& text :
       {std::string("%%%%"), good.substr(0, good.size() - 4), flipped, notGzip}) {
    Container target;
    target.Version = "kept";
    EXPECT_THROW(SerializationHelper<Container>::DeserializeInto(text, target), ProtectedTextError)
        << text;
    EXPECT_EQ(target.Version, "kept");
  }
  Container target;
  EXPECT_THROW(SerializationHelper<Container>::DeserializeInto(notJson, target), json::ParseError);
  EXPECT_THROW(SerializationHelper<Container>::Deserialize(wrongType), json::Error);
}

// A damaged protected text raises one of the stages' errors and nothing else.
TEST_F(SerializationHelperTest, DamagedTextsNeverEscapeAsAnythingElse) {
  const std::string good =
      SerializationHelper<Container>::Serialize(Container{"1", {{1, 2, {"a", "b"}}}, {4, 5}});
  // A fixed seed gives the same thousand damaged texts in each run, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 1000; ++round) {
    std::string text = good;
    // The 13 characters to choose from include the padding sign, which can so land in the middle
    // of the text.
    text[random() % text.size()] = "ABCxyz0189+/="[random() % 13];
    try {
      // The result is ignored and no error is demanded, because the replacement may be the
      // character that was already there. An exception of any other type would fail the test.
      SerializationHelper<Container>::Deserialize(text);
    } catch (const ProtectedTextError&) {
    } catch (const json::Error&) {
    }
  }
}

TEST_F(SerializationHelperTest, AnotherPassPhraseFailsToRead) {
  Crypto::SetPassPhrase("OtherPhraseOf20Chars");
  const std::string foreign = SerializationHelper<std::string>::Serialize("Diamonds");
  const std::string foreignContainer =
      SerializationHelper<Container>::Serialize(Container{"1", {{1, 2, {"a"}}}, {}});
  // The texts were written under the other phrase; going back to the default one before reading is
  // what makes the two differ.
  Crypto::SetPassPhrase(std::string(Crypto::kDefaultPassPhrase));
  EXPECT_THROW(SerializationHelper<std::string>::Deserialize(foreign), ProtectedTextError);
  EXPECT_THROW(SerializationHelper<Container>::Deserialize(foreignContainer), ProtectedTextError);
}

// A preference's stored key is the protected text of its name under the pass phrase of the
// moment, also when the name was stored under another phrase before.
TEST_F(SerializationHelperTest, AStoredKeyFollowsThePassPhrase) {
  using Tarvo::TarvoLibs::Utils::PlayerPrefsExtensions;
  const std::string key = PlayerPrefsExtensions::StoredKey("Diamonds");
  EXPECT_EQ(key, SerializationHelper<std::string>::Serialize("Diamonds"));
  // Asking again under the same phrase must give the same key, or a stored preference would not be
  // found.
  EXPECT_EQ(PlayerPrefsExtensions::StoredKey("Diamonds"), key);
  Crypto::SetPassPhrase("OtherPhraseOf20Chars");
  const std::string other = PlayerPrefsExtensions::StoredKey("Diamonds");
  EXPECT_EQ(other, SerializationHelper<std::string>::Serialize("Diamonds"));
  Crypto::SetPassPhrase(std::string(Crypto::kDefaultPassPhrase));
  EXPECT_NE(other, key);
  // After the round through another phrase the first key must come back, so a key remembered for a
  // name may not outlive a change of phrase.
  EXPECT_EQ(PlayerPrefsExtensions::StoredKey("Diamonds"), key);
}

TEST_F(SerializationHelperTest, FollowsTheProcessWideDefaultsAtEachCall) {
  const std::vector<HouseRecord> houses{{1, 2, {}}};
  const std::string before = SerializationHelper<std::vector<HouseRecord>>::SerializeAsJson(houses);
  // Installed after the first text was written, so the calls below show that the defaults are
  // looked up at each call. The names fixed by rules, "Version" and "Houses", must not turn into
  // camel case.
  json::Defaults::Install(
      {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
  Container container;
  container.Version = "v";
  EXPECT_EQ(SerializationHelper<Container>::SerializeAsJson(container),
            R"({"Version":"v","Houses":[],"log":[]})");
  const std::string protectedAfter =
      SerializationHelper<std::vector<HouseRecord>>::Serialize(houses);
  // Both texts are read without the defaults, one written with them and one before them, and must
  // give the same records.
  json::Defaults::Clear();
  EXPECT_EQ(SerializationHelper<std::vector<HouseRecord>>::Deserialize(protectedAfter), houses);
  EXPECT_EQ(SerializationHelper<std::vector<HouseRecord>>::Deserialize(before, false), houses);
}

TEST_F(SerializationHelperTest, ManyThreadsAtOnce) {
  std::vector<std::thread> threads;
  // Each thread writes only its own element and the vector is not resized while they run, so no
  // lock is needed.
  std::vector<std::string> results(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &results] {
      for (int i = 0; i < 200; ++i) {
        const std::vector<HouseRecord> houses{{t, i, {"item"}}};
        const std::string text = SerializationExtensions::Serialize(houses);
        if (SerializationExtensions::Deserialize<std::vector<HouseRecord>>(text) != houses) {
          // The marker stays in the slot because the thread stops here, and the comparison after
          // the joins then fails.
          results[t] = "mismatch";
          return;
        }
        results[t] = text;
      }
    });
  }
  // The results may be read only after all threads have ended.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) {
    // The last pass of a thread has i = 199, so its slot must equal the text made for that record
    // on a single thread.
    EXPECT_EQ(results[t],
              SerializationExtensions::Serialize(std::vector<HouseRecord>{{t, 199, {"item"}}}));
  }
}

}  // namespace
