// The REST runtime's JSON codec and response decoder on any answer (a selector byte, header lines
// "Name: value", a blank line, then the body), for the result types the service operations ask
// for: each answer decodes or fails with an error, and a decoded value that the codec writes
// decodes again to the same text. A named stream is saved in a folder of its own under the
// temporary folder.
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/runtime/ResponseDecoder.h"
#include "backend/runtime/packages/ConfigPackage.h"
#include "backend/runtime/packages/CrossPromotionPackage.h"
#include "backend/runtime/packages/LevelPackage.h"
#include "backend/runtime/packages/TournamentPackage.h"
#include "backend/runtime/packages/UserPackage.h"
#include "backend/services/config/GameConfig.h"
#include "backend/services/crosspromotion/CrossPromotion.h"
#include "backend/services/crosspromotion/CrossPromotionInfo.h"
#include "backend/services/level/ProgressLog.h"
#include "backend/services/tournament/Event.h"
#include "backend/services/tournament/EventInfo.h"
#include "backend/services/tournament/Match.h"
#include "backend/services/tournament/Player.h"
#include "backend/services/tournament/Rank.h"
#include "backend/services/tournament/Tournament.h"
#include "backend/services/user/Profile.h"
#include "backend/services/user/User.h"
#include "backend/services/user/Wallet.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/SdkFolder.h"
#include "json/Value.h"

namespace {

namespace rt = backend::runtime;
using backend::http::HttpResponseMessage;

// One codec per package type, built on the first answer that needs it and shared by later inputs
// and by every decoder of that package. The temporary folder is set on the configuration before
// the codec receives it.
template <class Package>
const rt::CustomJsonCodec<Package>& Codec() {
  static const auto codec = [] {
    auto configuration = std::make_shared<rt::Configuration<Package>>();
    configuration->SetTempFolderPath(fuzz::SdkFolder().Path().string());
    return std::make_shared<rt::CustomJsonCodec<Package>>(configuration);
  }();
  return *codec;
}

HttpResponseMessage Answer(std::string_view headers, std::string body) {
  HttpResponseMessage response;
  // The content must exist before the header loop, which may put headers into it.
  response.Content.emplace();
  response.Content->Body = std::move(body);
  while (!headers.empty()) {
    // Without a line break the rest is the last line: for "A: 1", end is 4, and the cap below
    // removes 4 characters, not 5, since removing more than the view holds is undefined.
    const std::size_t end = std::min(headers.find('\n'), headers.size());
    const std::string_view line = headers.substr(0, end);
    headers.remove_prefix(std::min(end + 1, headers.size()));
    const std::size_t colon = line.find(':');
    // A line without a colon is skipped, not refused, so the remaining lines still reach the
    // answer.
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(0, colon);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    try {
      // A header that the response collection turns down goes to the content's headers, since the
      // message keeps the two groups apart.
      if (!response.Headers.AddWithoutValidation(name, value))
        response.Content->Headers.AddWithoutValidation(name, value);
    } catch (const std::exception&) {
      // A value the HTTP client would not have passed on (a line break in it).
    }
  }
  return response;
}

// Decodes as an operation does; a value read from JSON must write, decode and write the same.
template <class Package, class T>
void Decode(const HttpResponseMessage& response) {
  const rt::CustomJsonCodec<Package>& codec = Codec<Package>();
  std::any decoded;
  // Failing to decode is an accepted outcome, so only this first decode is guarded. An exception
  // from the second decode below leaves the target and ends the run as a failure.
  try {
    decoded = rt::DecoderFor<Package, T>()(response, codec);
  } catch (const std::exception&) {
    return;
  }
  if constexpr (!std::is_same_v<T, std::string> && !std::is_same_v<T, rt::ByteArray> &&
                !std::is_same_v<T, rt::StreamPtr> &&
                !std::is_same_v<T, std::shared_ptr<rt::FileParameter>>) {
    // The first writing fixes the reference text. The input itself may differ from it, in spacing
    // for example, so it is not compared.
    const std::string written = codec.Serialize(std::any_cast<const T&>(decoded));
    HttpResponseMessage again;
    // No headers are copied, so the second decode depends on the written body alone.
    again.Content.emplace();
    again.Content->Body = written;
    const T reread = std::any_cast<T>(rt::DecoderFor<Package, T>()(again, codec));
    // Texts are compared rather than values, so T needs no equality operator.
    if (codec.Serialize(reread) != written) std::abort();
  }
}

using UserPackage = Tarvo::BUserApi::Client::Package;
using TournamentPackage = Tarvo::BTournamentApi::Client::Package;
using ConfigPackage = Tarvo::BConfigApi::Client::Package;
using CrossPromotionPackage = Tarvo::BCrossPromotionApi::Client::Package;
using LevelPackage = Tarvo::BLevelApi::Client::Package;
namespace user = Tarvo::BUserApi::Model;
namespace tournament = Tarvo::BTournamentApi::Model;
namespace config = Tarvo::BConfigApi::Model;
namespace promotion = Tarvo::BCrossPromotionApi::Model;

// The selector byte picks by position, so inserting, removing or reordering entries changes which
// type a stored corpus input exercises. With the 23 entries here, byte 30 gives index 7,
// json::Object.
const std::vector<void (*)(const HttpResponseMessage&)> kDecoders = {
    Decode<UserPackage, std::optional<user::User>>,
    Decode<UserPackage, std::optional<user::Wallet>>,
    Decode<UserPackage, std::optional<user::Profile>>,
    Decode<UserPackage, std::string>,
    Decode<UserPackage, std::optional<std::string>>,
    Decode<UserPackage, std::vector<std::string>>,
    Decode<UserPackage, json::Value>,
    Decode<UserPackage, json::Object>,
    Decode<UserPackage, rt::ByteArray>,
    Decode<UserPackage, std::shared_ptr<rt::FileParameter>>,
    Decode<UserPackage, rt::StreamPtr>,
    Decode<TournamentPackage, std::vector<tournament::Tournament>>,
    Decode<TournamentPackage, std::optional<tournament::Event>>,
    Decode<TournamentPackage, std::optional<tournament::EventInfo>>,
    Decode<TournamentPackage, std::optional<tournament::Match>>,
    Decode<TournamentPackage, std::optional<tournament::Player>>,
    Decode<TournamentPackage, std::vector<tournament::Rank>>,
    Decode<ConfigPackage, std::optional<config::GameConfig>>,
    Decode<ConfigPackage, std::vector<config::GameConfig>>,
    Decode<ConfigPackage, std::map<std::string, json::Object>>,
    Decode<CrossPromotionPackage, std::vector<promotion::CrossPromotion>>,
    Decode<CrossPromotionPackage, std::vector<promotion::CrossPromotionInfo>>,
    Decode<LevelPackage, std::optional<Tarvo::BLevelApi::Model::ProgressLog>>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector byte, and size - 1 below would wrap around.
  if (size == 0) return 0;
  fuzz::SdkFolder();
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // The first blank line separates the parts. For "A: 1", two line breaks and "{}", blank is 4, so
  // the headers are the 4 characters before it and the body starts at 6. Without a blank line the
  // whole rest is the body and there are no headers.
  const std::size_t blank = rest.find("\n\n");
  const std::string_view headers = blank == std::string_view::npos ? "" : rest.substr(0, blank);
  const std::string_view body = blank == std::string_view::npos ? rest : rest.substr(blank + 2);
  kDecoders[data[0] % kDecoders.size()](Answer(headers, std::string(body)));
  // Emptied after each decoded input so that streams saved for one do not pile up or meet the
  // next.
  fuzz::SdkFolder().Clear();
  return 0;
}
