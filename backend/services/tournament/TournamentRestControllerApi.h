// The tournament endpoint of the tournament service: tournaments (all, mine), their events (active,
// next, previous, info), matches and their ranks, joining, leaving, the active player and score
// submission. VANTORA_API_ENDPOINT declares `TournamentRestControllerApi` with its interfaces
// `ITournamentRestControllerApiSync`, `ITournamentRestControllerApiAsync` and
// `ITournamentRestControllerApi`, built on ApiEndpoint (its constructors, accessors, threading and
// ownership); every operation sends the game identifier and the bearer token.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "backend/runtime/packages/TournamentPackage.h"
#include "backend/services/common/EndpointForms.h"
#include "backend/services/tournament/Event.h"
#include "backend/services/tournament/EventInfo.h"
#include "backend/services/tournament/Match.h"
#include "backend/services/tournament/Player.h"
#include "backend/services/tournament/Rank.h"
#include "backend/services/tournament/Tournament.h"

namespace Tarvo::BTournamentApi::Api {

using backend::services::Text;

// clang-format off
#define VANTORA_TOURNAMENT_REST_CONTROLLER_API(OP)                                           \
  OP(ActiveEvent, std::optional<Model::Event>, (const Text& tournament), (tournament))       \
  OP(ActivePlayer, std::optional<Model::Player>, (const Text& tournament), (tournament))     \
  OP(EventInfo, std::optional<Model::EventInfo>, (const Text& tournament), (tournament))     \
  OP(JoinTournament, std::optional<Model::Player>, (const Text& tournament), (tournament))   \
  OP(LastMatch, std::optional<Model::Match>, (const Text& tournament), (tournament))         \
  OP(LeaveTournament, void, (const Text& tournament), (tournament))                          \
  OP(Match, std::optional<Model::Match>, (const Text& match), (match))                       \
  OP(NextEvent, std::optional<Model::Event>, (const Text& tournament), (tournament))         \
  OP(PreviousEvent, std::optional<Model::Event>, (const Text& tournament), (tournament))     \
  OP(RanksOfMatch, std::vector<Model::Rank>, (const Text& match), (match))                   \
  OP(SubmitScore, std::optional<Model::Player>, (const Text& player, std::int64_t score),    \
     (player, score))                                                                         \
  OP(Tournaments, std::vector<Model::Tournament>, (), ())                                    \
  OP(TournamentsOfMine, std::vector<Model::Tournament>, (), ())
// clang-format on

VANTORA_API_ENDPOINT(TournamentRestControllerApi, VANTORA_TOURNAMENT_REST_CONTROLLER_API)

#undef VANTORA_TOURNAMENT_REST_CONTROLLER_API

}  // namespace Tarvo::BTournamentApi::Api
