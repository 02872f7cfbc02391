/*
 * Checks that the enumerations of the backend models turn into fixed JSON texts and back. The
 * vectors hold those texts in the order of the members' numeric values, and ExpectWireTexts walks
 * one vector, casting each position to a member and trying both directions before it feeds in
 * input that must be refused. The single test applies it to enumerations from four model
 * namespaces, passing the same vector wherever they share their texts. A position in a vector is
 * thus an expected number, so reordering a vector changes what is asserted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/services/crosspromotion/CrossPromotion.h"
#include "backend/services/crosspromotion/CrossPromotionInfo.h"
#include "backend/services/level/ProgressLog.h"
#include "backend/services/tournament/Event.h"
#include "backend/services/tournament/Match.h"
#include "backend/services/tournament/Player.h"
#include "backend/services/tournament/Tournament.h"
#include "backend/services/tournament/User.h"
#include "backend/services/user/User.h"
#include "json/Serializer.h"

namespace {

using json::Serializer;

// The order is by value, not strictly alphabetical: BE precedes BD and PL precedes PK. AE is 0, GB
// 16, UK 42 and WORLD_WIDE 45, so sorting this list would break the comparisons.
const std::vector<std::string> kRegions = {
    "AE", "AR", "AT", "AU", "BE", "BD", "BR",         "CA",   "CH",   "CN",   "DE", "DK", "EG",
    "ES", "FI", "FR", "GB", "HK", "ID", "IN",         "IS",   "IT",   "JP",   "KR", "KZ", "LATAM",
    "LU", "MX", "MY", "NA", "NG", "NL", "NO",         "PL",   "PK",   "QA",   "RU", "SA", "SE",
    "SG", "TH", "TR", "UK", "US", "VN", "WORLD_WIDE", "EMEA", "APAC", "OTHER"};
// Serves two enumerations that number the same days differently, so the starting number is passed
// separately.
const std::vector<std::string> kWeekdays = {"MONDAY", "TUESDAY",  "WEDNESDAY", "THURSDAY",
                                            "FRIDAY", "SATURDAY", "SUNDAY"};
const std::vector<std::string> kPlatforms = {"IOS", "ANDROID"};
const std::vector<std::string> kPromotionStates = {"PENDING", "LAUNCHED", "REWARDED", "DEFAULT"};
// Positions count here too: EN is 0 and ZH_HANT_TW is 20.
const std::vector<std::string> kLanguages = {
    "EN", "ES", "FR", "IT", "ZH_HANS", "ZH", "PT", "HI", "AR", "RU",         "DE",
    "JA", "NL", "FA", "HE", "TR",      "KO", "VI", "ID", "TH", "ZH_HANT_TW", "ZH_HANT_HK"};

// The members of E, valued `first` onwards, travel as `texts` in that order, and read back only
// from texts: not from numbers, not from texts of no member.
template <class E>
void ExpectWireTexts(const char* name, int first, const std::vector<std::string>& texts) {
  // Adds the enumeration's name to a failure message, since the assertions below sit on the same
  // lines for every instantiation.
  SCOPED_TRACE(name);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // With `first` 1, index 6 of the weekdays becomes value 7, expected to travel as SUNDAY. A
    // newly added member is checked only once its text is in the list.
    const E value = static_cast<E>(first + static_cast<int>(i));
    EXPECT_EQ(Serializer::Write(value), "\"" + texts[i] + "\"");
    EXPECT_EQ(Serializer::Read<E>("\"" + texts[i] + "\""), value);
  }
  // The number belongs to a real member, so the error shows that numbers are refused as such and
  // not for being out of range.
  EXPECT_THROW(Serializer::Read<E>(std::to_string(first)), json::Error);
  EXPECT_THROW(Serializer::Read<E>(R"("NOT_A_MEMBER")"), json::Error);
  // A bare enumeration has no state for null; only an optional one can take it.
  EXPECT_THROW(Serializer::Read<E>("null"), json::Error);
}

TEST(Enumerations, EveryEnumerationTravelsAsItsWireTexts) {
  namespace UM = Tarvo::BUserApi::Model;
  namespace LM = Tarvo::BLevelApi::Model;
  namespace XM = Tarvo::BCrossPromotionApi::Model;
  namespace TM = Tarvo::BTournamentApi::Model;
  ExpectWireTexts<UM::User::RegionEnum>("User.RegionEnum", 0, kRegions);
  ExpectWireTexts<UM::User::PlatformEnum>("User.PlatformEnum", 0, kPlatforms);
  ExpectWireTexts<LM::ProgressLog::LevelTypeEnum>(
      "ProgressLog.LevelTypeEnum", 0, {"TYPE_1", "TYPE_2", "TYPE_3", "TYPE_4", "TYPE_5"});
  ExpectWireTexts<LM::ProgressLog::PlatformEnum>("ProgressLog.PlatformEnum", 0, kPlatforms);
  ExpectWireTexts<TM::Event::DayOfWeekEnum>("Event.DayOfWeekEnum", 0, kWeekdays);
  // These days start at 1, so MONDAY is 1 and SUNDAY 7, whereas Event's days run from 0 to 6.
  ExpectWireTexts<TM::Tournament::EventDaysEnum>("Tournament.EventDaysEnum", 1, kWeekdays);
  ExpectWireTexts<TM::Match::StatusEnum>("Match.StatusEnum", 0, {"PENDING", "STARTED", "FINISHED"});
  ExpectWireTexts<TM::Player::StatusEnum>("Player.StatusEnum", 0, {"ACTIVE", "LEFT"});
  ExpectWireTexts<TM::User::PlatformEnum>("tournament User.PlatformEnum", 0, kPlatforms);
  ExpectWireTexts<TM::Tournament::RegionEnum>("Tournament.RegionEnum", 0, kRegions);
  ExpectWireTexts<TM::User::RegionEnum>("tournament User.RegionEnum", 0, kRegions);
  ExpectWireTexts<XM::CrossPromotion::StatusEnum>("CrossPromotion.StatusEnum", 0, kPromotionStates);
  ExpectWireTexts<XM::CrossPromotionInfo::StatusEnum>("CrossPromotionInfo.StatusEnum", 0,
                                                      kPromotionStates);
  ExpectWireTexts<XM::CrossPromotion::TypeEnum>("CrossPromotion.TypeEnum", 0, {"TYPE_1", "TYPE_2"});
  ExpectWireTexts<XM::CrossPromotionInfo::PlatformEnum>("CrossPromotionInfo.PlatformEnum", 0,
                                                        kPlatforms);
  ExpectWireTexts<XM::User::PlatformEnum>("cross-promotion User.PlatformEnum", 0, kPlatforms);
  ExpectWireTexts<XM::CrossPromotionInfo::LanguageEnum>("CrossPromotionInfo.LanguageEnum", 0,
                                                        kLanguages);
  ExpectWireTexts<XM::User::RegionEnum>("cross-promotion User.RegionEnum", 0, kRegions);

  // A member whose name differs from its wire text reads only from the text.
  EXPECT_THROW(Serializer::Read<UM::User::RegionEnum>(R"("WORLDWIDE")"), json::Error);
  EXPECT_THROW(Serializer::Read<XM::CrossPromotion::TypeEnum>(R"("_1")"), json::Error);
  // Both texts may mean the same place to a reader, but they are separate members, 16 and 42, and
  // neither may become an alias of the other.
  EXPECT_NE(UM::User::RegionEnum::GB, UM::User::RegionEnum::UK);
}

}  // namespace
