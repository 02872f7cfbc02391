// JSON documents of every backend model, written by hand from the member tables, in declaration
// order with the process-wide defaults' naming, as the services send them. Shared by the model
// tests and the endpoint tests.
#pragma once

#include <string>

namespace backend::testing {

// The documents below join these strings while they are initialised, and inline variables are
// initialised in the order they are defined, so a constant has to stand above each one that embeds
// it.
inline const std::string kGuidA = "12345678-1234-1234-1234-123456789abc";
inline const std::string kGuidB = "00000000-0000-0000-0000-000000000001";

inline const std::string kProfileJson =
    R"({"displayName":"Dana","avatarIconUrl":"http://i/a.png"})";

// The quotes around the GUID belong to the raw pieces on either side of it, while the profile is
// spliced in bare, as an object. gameData mixes 1, 2.5 and null in one array, so a reader has to
// keep the three apart.
inline const std::string kUserJson =
    R"({"region":"WORLD_WIDE","platform":"IOS","id":")" + kGuidA +
    R"(","username":"dana","deviceId":"dev-1","vendorAdId":"ad-1","game":"g-1","profile":)" +
    kProfileJson + R"(,"gameData":{"level":3,"nested":{"a":[1,2.5,null]},"on":true}})";

inline const std::string kWalletJson = R"({"data":{"coins":10,"skins":["red"]}})";

// An explicit null and an empty object are not the same as absent members; dropping either would
// change the text on the way back.
inline const std::string kGameConfigJson =
    R"({"tag":"main menu","data":{"speed":1.5,"list":[1,"a",null],"flag":true,"none":null,"deep":{"x":{}}}})";

// Level 0, the empty channel and the false flag are all written out: a writer that left out
// default values would not give this text.
inline const std::string kProgressLogJson =
    R"({"levelType":"TYPE_1","platform":"ANDROID","level":0,"network":"net","campaign":"camp","channel":"","firstLevel":false})";

inline const std::string kGameJson =
    R"({"id":")" + kGuidB + R"(","name":"Other","description":"Another game"})";

// kGameJson is embedded twice, so an edit to it changes both source and game.
inline const std::string kCrossPromotionJson =
    R"({"status":"REWARDED","type":"TYPE_2","id":")" + kGuidA + R"(","source":)" + kGameJson +
    R"(,"game":)" + kGameJson + R"(,"user":)" + kUserJson + "}";

// The icon keys are strings in text order, which puts "128" before "64".
inline const std::string kCrossPromotionInfoJson =
    R"({"language":"ZH_HANT_TW","platform":"ANDROID","status":"LAUNCHED","id":")" + kGuidA +
    R"(","source":)" + kGameJson + R"(,"game":)" + kGameJson +
    R"(,"displayName":"Other!","iconUrl":"http://i/o.png","trackerUrl":"http://t/o","icons":{"128":"http://i/128.png","64":"http://i/64.png"}})";

inline const std::string kSseEmitterJson = R"({"timeout":30000})";

// Times carry seven fraction digits and their own offset: the start is 08:20:30.5 in UTC.
inline const std::string kDateRangeJson =
    R"({"startDate":"2024-03-01T10:20:30.5000000+02:00","endDate":"2024-03-08T00:00:00.0000000+00:00"})";

inline const std::string kEventJson =
    R"({"dayOfWeek":"SUNDAY","dateRange":)" + kDateRangeJson + "}";

inline const std::string kEventInfoJson = R"({"active":false,"eventData":)" + kEventJson + "}";

inline const std::string kMatchJson = R"({"status":"STARTED","id":")" + kGuidB +
                                      R"(","name":"Final","dateRange":)" + kDateRangeJson + "}";

// The members of kUserJson without "game".
inline const std::string kTournamentUserJson =
    R"({"region":"GB","platform":"ANDROID","id":")" + kGuidA +
    R"(","username":"dana","deviceId":"dev-1","vendorAdId":"ad-1","profile":)" + kProfileJson +
    R"(,"gameData":{"season":{"wins":2,"tags":["x"]}}})";

inline const std::string kPlayerJson = R"({"status":"LEFT","id":")" + kGuidB +
                                       R"(","score":-5,"user":)" + kTournamentUserJson +
                                       R"(,"match":)" + kMatchJson + "}";

// The score is above 4294967295, so it needs a 64-bit integer. The offset of createdAt is negative
// with a half hour: 10:20:30 there is 15:50:30 UTC.
inline const std::string kRankJson =
    R"({"rank":3,"score":9000000000,"createdAt":"2024-03-01T10:20:30.0000000-05:30","updatedAt":"2024-03-02T10:20:30.1234567+00:00","user":)" +
    kTournamentUserJson + "}";

// SUNDAY comes twice, which a list keeps and a set would lose.
inline const std::string kTournamentJson =
    R"({"region":"WORLD_WIDE","id":")" + kGuidA +
    R"(","name":"Weekly","eventDays":["SUNDAY","MONDAY","SUNDAY"],"eventDuration":60,"matchDuration":15,"dateRange":)" +
    kDateRangeJson + "}";

}  // namespace backend::testing
