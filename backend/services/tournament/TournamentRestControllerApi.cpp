/*
 * Describes the tournament calls as constant data: name, verb, path, parameters, content types and
 * header steps. Two helpers build the GET calls, one for a path with a placeholder and one for a
 * fixed path, while the score submission, the only POST, is written out in full. The type argument
 * of each constant names the result its call gives.
 */
#include "backend/services/tournament/TournamentRestControllerApi.h"

namespace Tarvo::BTournamentApi::Api {

using namespace backend::services;

namespace {

// A GET of one tournament or match by its placeholder, as most of the operations are.
template <class R>
Operation<R> GetBy(std::string name, std::string path, std::string placeholder) {
  // The placeholder must match the word between the braces of the path:
  // "/tournaments/match/{match}" goes with "match".
  return {std::move(name),
          Verb::kGet,
          std::move(path),
          {Path(std::move(placeholder))},
          kNoContentTypes,
          kJsonAccept,
          HeaderSteps::kGameIdAndBearer};
}

// A GET with a fixed path and no parameters, for the calls that return whole lists.
template <class R>
Operation<R> GetAll(std::string name, std::string path) {
  return {std::move(name),
          Verb::kGet,
          std::move(path),
          {},
          kNoContentTypes,
          kJsonAccept,
          HeaderSteps::kGameIdAndBearer};
}

}  // namespace

using Api = TournamentRestControllerApi;

// clang-format off
const Operation<std::optional<Model::Event>> Api::kActiveEvent =
    GetBy<std::optional<Model::Event>>("ActiveEvent", "/tournaments/active-event/{tournament}", "tournament");
const Operation<std::optional<Model::Player>> Api::kActivePlayer =
    GetBy<std::optional<Model::Player>>("ActivePlayer", "/tournaments/active-player/{tournament}", "tournament");
const Operation<std::optional<Model::EventInfo>> Api::kEventInfo =
    GetBy<std::optional<Model::EventInfo>>("EventInfo", "/tournaments/event-info/{tournament}", "tournament");
// Joining goes out as a GET like the lookups, with the tournament in the path and no body; it
// answers with a player.
const Operation<std::optional<Model::Player>> Api::kJoinTournament =
    GetBy<std::optional<Model::Player>>("JoinTournament", "/tournaments/join/{tournament}", "tournament");
const Operation<std::optional<Model::Match>> Api::kLastMatch =
    GetBy<std::optional<Model::Match>>("LastMatch", "/tournaments/last-match/{tournament}", "tournament");
// The one call here without a result, hence void.
const Operation<void> Api::kLeaveTournament =
    GetBy<void>("LeaveTournament", "/tournaments/leave/{tournament}", "tournament");
const Operation<std::optional<Model::Match>> Api::kMatch =
    GetBy<std::optional<Model::Match>>("Match", "/tournaments/match/{match}", "match");
const Operation<std::optional<Model::Event>> Api::kNextEvent =
    GetBy<std::optional<Model::Event>>("NextEvent", "/tournaments/next-event/{tournament}", "tournament");
const Operation<std::optional<Model::Event>> Api::kPreviousEvent =
    GetBy<std::optional<Model::Event>>("PreviousEvent", "/tournaments/previous-event/{tournament}", "tournament");
// Takes a match in its path, not a tournament, and gives a plain list where the single records are
// optional.
const Operation<std::vector<Model::Rank>> Api::kRanksOfMatch =
    GetBy<std::vector<Model::Rank>>("RanksOfMatch", "/tournaments/ranks/{match}", "match");
// Player and score both travel in the query, so this POST names no request content type.
const Operation<std::optional<Model::Player>> Api::kSubmitScore{
    "SubmitScore", Verb::kPost, "/tournaments/submit-score", {Query("player"), Query("score")},
    kNoContentTypes, kJsonAccept, HeaderSteps::kGameIdAndBearer};
const Operation<std::vector<Model::Tournament>> Api::kTournaments =
    GetAll<std::vector<Model::Tournament>>("Tournaments", "/tournaments");
// Takes no user argument; only the path sets it apart from the full list above.
const Operation<std::vector<Model::Tournament>> Api::kTournamentsOfMine =
    GetAll<std::vector<Model::Tournament>>("TournamentsOfMine", "/tournaments/mine");
// clang-format on

}  // namespace Tarvo::BTournamentApi::Api
