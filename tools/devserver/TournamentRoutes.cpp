/*
 * Serves tournaments, matches, scores and events from the shared store. Each route but the region
 * list takes the backend's lock, finishes the matches whose time is over, and then runs its
 * handler, so handlers see current match states and the helpers lock nothing themselves. Events
 * are not stored but worked out from a tournament's weekdays and season, while matches come into
 * being when Join finds no free seat. Joining, scoring and finishing also notify the devices of
 * the match's active players. Helpers return pointers into the store's vectors, which hold until
 * that vector grows.
 */
#include "tools/devserver/TournamentRoutes.h"

#include <algorithm>
#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "backend/runtime/DateTimeOffset.h"
#include "backend/services/tournament/Event.h"
#include "backend/services/tournament/EventInfo.h"
#include "backend/services/tournament/Rank.h"
#include "tools/devserver/NotificationRecords.h"

namespace devserver {
namespace {

namespace TM = Tarvo::BTournamentApi::Model;
namespace UM = Tarvo::BUserApi::Model;
using backend::runtime::DateTimeOffset;
using backend::runtime::Guid;
using PlayerStatus = TM::Player::StatusEnum;
using MatchState = TM::Match::StatusEnum;

// Counts active players, so a player who leaves frees a seat.
constexpr std::size_t kMatchSeats = 8;
constexpr std::size_t kPlayersToStart = 2;
// Part of a regular expression, so the dots are escaped to match just a dot.
constexpr const char* kPrefix = "/v1\\.0\\.47";

DateTimeOffset ToDate(TimePoint time) {
  DateTimeOffset date;
  date.utc = std::chrono::time_point_cast<backend::runtime::Ticks>(time);
  return date;
}

TimePoint FromDate(const DateTimeOffset& date) {
  return std::chrono::time_point_cast<TimePoint::duration>(date.utc);
}

// The tournament service's view of a user.
TM::User TournamentUser(const UM::User& user) {
  TM::User::GameDataMap gameData;
  // Absent game data counts as an empty object. Entries that are not objects are left out, because
  // the tournament model's map holds objects.
  for (const auto& entry : user.GameData.value_or(json::Object())) {
    if (entry.value().is_object()) gameData[entry.key()] = entry.value().as_object();
  }
  return TM::User(user.Id, user.Username, user.Region, user.DeviceId,
                  user.Platform.value_or(UM::User::PlatformEnum::ANDROID), user.VendorAdId,
                  user.Profile, gameData);
}

// The tournament's events that start within eight days of `now`, in time order.
std::vector<TM::Event> EventsAround(const TM::Tournament& tournament, TimePoint now) {
  using namespace std::chrono;
  const TimePoint seasonStart = FromDate(tournament.DateRange->StartDate);
  const TimePoint seasonEnd = FromDate(tournament.DateRange->EndDate);
  // Days are cut at midnight UTC, so events start then too, whatever the region.
  const sys_days today = floor<days>(now);
  std::vector<TM::Event> events;
  // Seventeen days, enough for a weekday on both sides of now. For a day-long Monday event asked
  // about on a Monday, k = -7 gives the previous event, 0 the running one and 7 the next.
  for (int k = -8; k <= 8; ++k) {
    const sys_days day = today + days(k);
    // ISO numbers run from Monday 1 to Sunday 7, and EventDaysEnum is compared with them directly.
    // The event's own DayOfWeekEnum counts from 0, hence the minus one below: Sunday is 7 here and
    // 6 there.
    const unsigned weekday = year_month_weekday(day).weekday().iso_encoding();
    const auto& eventDays = *tournament.EventDays;
    if (std::find(eventDays.begin(), eventDays.end(),
                  static_cast<TM::Tournament::EventDaysEnum>(weekday)) == eventDays.end()) {
      continue;
    }
    const TimePoint start = day;
    // Just the start has to lie in the season, both limits included. An event that starts on the
    // season's last day is kept even if it ends after the season.
    if (start < seasonStart || start > seasonEnd) continue;
    events.emplace_back(
        static_cast<TM::Event::DayOfWeekEnum>(weekday - 1),
        TM::DateRange(ToDate(start), ToDate(start + minutes(tournament.EventDuration))));
  }
  return events;
}

std::optional<TM::Event> ActiveEvent(const TM::Tournament& tournament, TimePoint now) {
  std::optional<TM::Event> active;
  for (TM::Event& event : EventsAround(tournament, now)) {
    // The start belongs to the event and the end does not. When daily events of 1440 minutes meet
    // at midnight, just the new one is active. If longer events overlap, the one that started last
    // wins.
    if (FromDate(event.DateRange->StartDate) <= now && now < FromDate(event.DateRange->EndDate)) {
      active = std::move(event);
    }
  }
  return active;
}

std::optional<TM::Event> NextEvent(const TM::Tournament& tournament, TimePoint now) {
  for (TM::Event& event : EventsAround(tournament, now)) {
    // The list is in time order, so the first start after now is the nearest. The element is moved
    // out because the list is a temporary that ends with this function.
    if (FromDate(event.DateRange->StartDate) > now) return std::move(event);
  }
  return std::nullopt;
}

std::optional<TM::Event> PreviousEvent(const TM::Tournament& tournament, TimePoint now) {
  std::optional<TM::Event> previous;
  for (TM::Event& event : EventsAround(tournament, now)) {
    // Events of one tournament have the same length, so the last one in the list that is over is
    // also the one that ended latest.
    if (FromDate(event.DateRange->EndDate) <= now) previous = std::move(event);
  }
  return previous;
}

// Turns a missing event into a 404, such as "No active event".
Reply EventReply(const std::optional<TM::Event>& event, const char* which) {
  if (!event) throw HttpError(404, std::string("No ") + which + " event");
  return JsonReply(*event);
}

// The tournament named by its identifier or its name.
const TM::Tournament& FindTournament(const Store& store, const std::string& text) {
  // Text that is no identifier can still match a name. The first tournament that fits either way
  // is returned, as a reference into the store.
  const std::optional<Guid> id = Guid::TryParse(text);
  for (const TM::Tournament& tournament : store.tournaments) {
    if ((id && tournament.Id == *id) || tournament.Name == text) return tournament;
  }
  throw HttpError(404, "No tournament " + text);
}

MatchRecord* FindMatch(Store& store, const Guid& id) {
  // The pointer is good until a match is added, which Join does.
  for (MatchRecord& record : store.matches) {
    if (record.match.Id == id) return &record;
  }
  return nullptr;
}

MatchRecord& RequireMatch(Store& store, const std::string& text) {
  const std::optional<Guid> id = Guid::TryParse(text);
  // A malformed identifier and an unknown one both end in the same 404.
  MatchRecord* record = id ? FindMatch(store, *id) : nullptr;
  if (record == nullptr) throw HttpError(404, "No match " + text);
  return *record;
}

// The match's active players, best score first (earlier scores first among equals).
std::vector<const PlayerRecord*> Standing(const Store& store, const Guid& matchId) {
  std::vector<const PlayerRecord*> players;
  for (const PlayerRecord& player : store.players) {
    if (player.matchId == matchId && player.status == PlayerStatus::ACTIVE) {
      players.push_back(&player);
    }
  }
  // Scores of 50 at 10:05, 70 at 10:09 and 50 at 10:02 come out as 70, then the 50 from 10:02,
  // then the 50 from 10:05. If score and time are both equal, the stable sort keeps the order of
  // joining.
  std::stable_sort(players.begin(), players.end(), [](const auto* a, const auto* b) {
    return a->score != b->score ? a->score > b->score : a->updatedAt < b->updatedAt;
  });
  return players;
}

// The user's active player in an unfinished match of the tournament.
PlayerRecord* ActivePlayer(Store& store, const std::string& userId, const Guid& tournamentId) {
  for (PlayerRecord& player : store.players) {
    if (player.userId != userId || player.status != PlayerStatus::ACTIVE) continue;
    // Relies on the player's matchId naming a stored match. Join keeps this rule by storing the
    // match before the player.
    const MatchRecord* match = FindMatch(store, player.matchId);
    if (match->tournamentId == tournamentId && match->match.Status != MatchState::FINISHED) {
      return &player;
    }
  }
  return nullptr;
}

TM::Player PlayerModel(Backend& backend, const PlayerRecord& player) {
  return TM::Player(player.id, player.score, TournamentUser(backend.UserOf(player.userId)),
                    FindMatch(backend.store, player.matchId)->match, player.status);
}

// One notification to the devices of the match's active players.
void Notify(Backend& backend, const Guid& matchId, const std::string& channel,
            const std::string& message) {
  // Devices are gathered first and without duplicates, so two players on one device cause one
  // message. Players who left are not in Standing and hear nothing.
  std::vector<std::string> devices;
  for (const PlayerRecord* player : Standing(backend.store, matchId)) {
    const std::string device = *backend.UserOf(player->userId).DeviceId;
    if (std::find(devices.begin(), devices.end(), device) == devices.end()) {
      devices.push_back(device);
    }
  }
  for (const std::string& device : devices) {
    backend.hub.Publish(device, channel, message, backend.NowMs());
  }
}

void Finish(Backend& backend, MatchRecord& record) {
  // Players keep their ACTIVE status, so Notify still reaches them and the ranks stay readable.
  // ActivePlayer passes over them because of the match's state, which lets them join again.
  record.match.Status = MatchState::FINISHED;
  const MatchFinishedInfo info{record.match.Id.ToString(), MatchStatus::FINISHED};
  Notify(backend, record.match.Id, "match-event", json::Serializer::Write(info, kWireJson));
}

Reply Join(Backend& backend, const Call& call) {
  const TM::Tournament& tournament = FindTournament(backend.store, call.Segment(1));
  const UM::User& user = backend.UserOf(call.userId);
  // Joining twice returns the same player and sends no new notification. This comes before the
  // event check, so a player in an unfinished match gets an answer even after the event is over.
  if (PlayerRecord* player = ActivePlayer(backend.store, call.userId, tournament.Id)) {
    return JsonReply(PlayerModel(backend, *player));
  }
  const TimePoint now = backend.Now();
  if (!ActiveEvent(tournament, now)) {
    throw HttpError(409, "No event of " + *tournament.Name + " is running");
  }
  MatchRecord* seat = nullptr;
  std::size_t matches = 0;
  for (MatchRecord& record : backend.store.matches) {
    if (record.tournamentId != tournament.Id) continue;
    // Finished and full matches count as well, since the number names the next one: with two
    // matches and no free seat, the new match of "Daily Cup" is "Daily Cup #3".
    ++matches;
    if (record.match.Status != MatchState::FINISHED &&
        Standing(backend.store, record.match.Id).size() < kMatchSeats) {
      // The loop does not stop here, so the newest match with a free seat is taken.
      seat = &record;
    }
  }
  if (seat == nullptr) {
    // The match's time runs from this join, not from the start of the event.
    const TM::DateRange range(ToDate(now),
                              ToDate(now + std::chrono::minutes(tournament.MatchDuration)));
    backend.store.matches.push_back(
        {TM::Match(Guid::NewGuid(), *tournament.Name + " #" + std::to_string(matches + 1),
                   MatchState::PENDING, range),
         tournament.Id});
    // Taken after push_back, which may move the whole vector and leave older pointers into it
    // dangling.
    seat = &backend.store.matches.back();
  }
  backend.store.players.push_back(
      {Guid::NewGuid(), call.userId, seat->match.Id, 0, PlayerStatus::ACTIVE, now, now});
  const PlayerRecord player = backend.store.players.back();
  // The new player is already stored and counted, so the second active player starts the match.
  // The state changes before the message is built, so the message carries it.
  if (seat->match.Status == MatchState::PENDING &&
      Standing(backend.store, seat->match.Id).size() >= kPlayersToStart) {
    seat->match.Status = MatchState::STARTED;
  }
  // The cast copies the number of the state, so MatchStatus must number its values as the match
  // model's enum does.
  const UserJoinedInfo joined{*tournament.Name, seat->match.Id.ToString(),
                              static_cast<MatchStatus>(seat->match.Status), *user.Profile,
                              call.userId};
  // The player who joined is in the standing by now, so their own device is notified too.
  Notify(backend, seat->match.Id, "match-join", json::Serializer::Write(joined, kWireJson));
  return JsonReply(PlayerModel(backend, player));
}

Reply SubmitScore(Backend& backend, const Call& call) {
  const std::string text = call.Query("player");
  const std::string scoreText = call.Query("score");
  std::int64_t score = 0;
  try {
    std::size_t used = 0;
    score = std::stoll(scoreText, &used);
    // stoll stops at the first character that is no digit: for "12abc" it reads 2 of 5 characters,
    // and the difference makes it an error. Empty text and numbers too large for 64 bits throw by
    // themselves, and all of these end in a 400.
    if (used != scoreText.size()) throw std::invalid_argument(scoreText);
  } catch (const std::exception&) {
    throw HttpError(400, "score is not a number: " + scoreText);
  }
  const std::optional<Guid> id = Guid::TryParse(text);
  auto& players = backend.store.players;
  // An unreadable identifier leaves id empty, so no player matches and the answer is 404.
  auto player = std::find_if(players.begin(), players.end(),
                             [&](const PlayerRecord& p) { return id && p.id == *id; });
  if (player == players.end()) throw HttpError(404, "No player " + text);
  // The checks run from 403 for another user's player to 409 for one who left or whose match is
  // finished. A match still waiting for players accepts scores.
  if (player->userId != call.userId) throw HttpError(403, "The player is another user's");
  if (player->status != PlayerStatus::ACTIVE) throw HttpError(409, "The player left the match");
  MatchRecord& match = *FindMatch(backend.store, player->matchId);
  if (match.match.Status == MatchState::FINISHED) throw HttpError(409, "The match is finished");
  // The new score replaces the old one even when it is lower. The new time puts the player behind
  // others who reached the same score earlier.
  player->score = score;
  player->updatedAt = backend.Now();

  ScoreInfoList list{*backend.UserOf(call.userId).DeviceId, match.match, {}};
  std::int32_t rank = 0;
  // Read after the change, so the list shows the new order. Ranks count 1, 2, 3, and equal scores
  // do not share one.
  for (const PlayerRecord* standing : Standing(backend.store, match.match.Id)) {
    list.Scores.push_back({standing->score, ++rank, *backend.UserOf(standing->userId).Profile,
                           standing->userId, ToDate(standing->createdAt),
                           ToDate(standing->updatedAt)});
  }
  Notify(backend, match.match.Id, "score-submit", json::Serializer::Write(list, kWireJson));
  return JsonReply(PlayerModel(backend, *player));
}

std::vector<std::string> RegionTexts() {
  std::vector<backend::services::RegionEnum> regions;
  // Visits the enumerators through their Boost.Describe description, so a region added there
  // appears without a change here. Writing the values as JSON and reading them back as strings
  // gives the names used on the wire.
  boost::mp11::mp_for_each<boost::describe::describe_enumerators<backend::services::RegionEnum>>(
      [&](auto region) { regions.push_back(region.value); });
  return json::Serializer::Read<std::vector<std::string>>(json::Serializer::Write(regions));
}

}  // namespace

// Needs the backend's lock held by the caller. A match is over at its end time exactly: one made
// at 10:00 for 60 minutes is finished by a call at 11:00. Finish changes records but adds none, so
// the loop stays valid.
void FinishDueMatches(Backend& backend) {
  const TimePoint now = backend.Now();
  for (MatchRecord& record : backend.store.matches) {
    if (record.match.Status != MatchState::FINISHED &&
        FromDate(record.match.DateRange->EndDate) <= now) {
      Finish(backend, record);
    }
  }
}

bool FinishMatch(Backend& backend, const Guid& matchId) {
  MatchRecord* record = FindMatch(backend.store, matchId);
  // An unknown or already finished match gives false and sends nothing, so its players are not
  // told twice.
  if (record == nullptr || record->match.Status == MatchState::FINISHED) return false;
  Finish(backend, *record);
  return true;
}

void AddTournamentRoutes(Router& router, Backend& backend) {
  const std::string prefix = kPrefix;
  // Takes no lock, as the answer comes from the enum and not from the store.
  router.Add("RegionRestControllerApi.Regions", "GET", prefix + "/regions", Access::kOpen,
             [](const Call&) { return JsonReply(RegionTexts()); });

  // Every tournament operation first finishes the matches whose time is over.
  auto add = [&](const std::string& operation, const std::string& method, const std::string& path,
                 std::function<Reply(const Call&)> handler) {
    router.Add("TournamentRestControllerApi." + operation, method, prefix + path,
               Access::kGameAndUser, [&backend, handler](const Call& call) {
                 std::lock_guard lock(backend.mutex);
                 FinishDueMatches(backend);
                 return handler(call);
               });
  };
  // The return type is spelled out because a lambda would otherwise return a copy of the
  // tournament.
  auto tournamentOf = [&backend](const Call& call) -> const TM::Tournament& {
    return FindTournament(backend.store, call.Segment(1));
  };

  add("Tournaments", "GET", "/tournaments",
      [&backend](const Call&) { return JsonReply(backend.store.tournaments); });
  add("TournamentsOfMine", "GET", "/tournaments/mine", [&backend](const Call& call) {
    std::vector<TM::Tournament> mine;
    for (const TM::Tournament& tournament : backend.store.tournaments) {
      // Includes tournaments the user has left or whose matches are finished, as those player
      // records stay in the store.
      const bool joined = std::any_of(
          backend.store.players.begin(), backend.store.players.end(), [&](const PlayerRecord& p) {
            return p.userId == call.userId &&
                   FindMatch(backend.store, p.matchId)->tournamentId == tournament.Id;
          });
      if (joined) mine.push_back(tournament);
    }
    return JsonReply(mine);
  });
  add("JoinTournament", "GET", "/tournaments/join/([^/]*)",
      [&backend](const Call& call) { return Join(backend, call); });
  add("LeaveTournament", "GET", "/tournaments/leave/([^/]*)",
      [&backend, tournamentOf](const Call& call) {
        PlayerRecord* player = ActivePlayer(backend.store, call.userId, tournamentOf(call).Id);
        if (player == nullptr) throw HttpError(404, "Not playing in " + call.Segment(1));
        // The record is kept and just marked, so it drops out of the standing and frees the seat,
        // while the lists of past matches still find it.
        player->status = PlayerStatus::LEFT;
        player->updatedAt = backend.Now();
        return Reply{200, ""};
      });
  add("ActivePlayer", "GET", "/tournaments/active-player/([^/]*)",
      [&backend, tournamentOf](const Call& call) {
        PlayerRecord* player = ActivePlayer(backend.store, call.userId, tournamentOf(call).Id);
        if (player == nullptr) throw HttpError(404, "Not playing in " + call.Segment(1));
        return JsonReply(PlayerModel(backend, *player));
      });
  add("LastMatch", "GET", "/tournaments/last-match/([^/]*)",
      [&backend, tournamentOf](const Call& call) {
        const Guid tournamentId = tournamentOf(call).Id;
        const MatchRecord* last = nullptr;
        for (const PlayerRecord& player : backend.store.players) {
          const MatchRecord* match = FindMatch(backend.store, player.matchId);
          // Compares start times, and with >= the later player record wins a tie. Matches the user
          // left count too.
          if (player.userId == call.userId && match->tournamentId == tournamentId &&
              (last == nullptr || FromDate(match->match.DateRange->StartDate) >=
                                      FromDate(last->match.DateRange->StartDate))) {
            last = match;
          }
        }
        if (last == nullptr) throw HttpError(404, "No match in " + call.Segment(1));
        return JsonReply(last->match);
      });
  add("Match", "GET", "/tournaments/match/([^/]*)", [&backend](const Call& call) {
    return JsonReply(RequireMatch(backend.store, call.Segment(1)).match);
  });
  add("RanksOfMatch", "GET", "/tournaments/ranks/([^/]*)", [&backend](const Call& call) {
    const MatchRecord& match = RequireMatch(backend.store, call.Segment(1));
    std::vector<TM::Rank> ranks;
    for (const PlayerRecord* player : Standing(backend.store, match.match.Id)) {
      // The size is read before the new entry is added, so the first rank is 1.
      ranks.emplace_back(static_cast<std::int32_t>(ranks.size() + 1), player->score,
                         ToDate(player->createdAt), ToDate(player->updatedAt),
                         TournamentUser(backend.UserOf(player->userId)));
    }
    return JsonReply(ranks);
  });
  add("SubmitScore", "POST", "/tournaments/submit-score",
      [&backend](const Call& call) { return SubmitScore(backend, call); });
  add("ActiveEvent", "GET", "/tournaments/active-event/([^/]*)",
      [&backend, tournamentOf](const Call& call) {
        return EventReply(ActiveEvent(tournamentOf(call), backend.Now()), "active");
      });
  add("NextEvent", "GET", "/tournaments/next-event/([^/]*)",
      [&backend, tournamentOf](const Call& call) {
        return EventReply(NextEvent(tournamentOf(call), backend.Now()), "next");
      });
  add("PreviousEvent", "GET", "/tournaments/previous-event/([^/]*)",
      [&backend, tournamentOf](const Call& call) {
        return EventReply(PreviousEvent(tournamentOf(call), backend.Now()), "previous");
      });
  // The running event, or else the next one.
  add("EventInfo", "GET", "/tournaments/event-info/([^/]*)",
      [&backend, tournamentOf](const Call& call) {
        const TM::Tournament& tournament = tournamentOf(call);
        // Read once, so that both lookups use the same moment: with two readings, an event
        // starting in between could be missed by both.
        const TimePoint now = backend.Now();
        if (auto active = ActiveEvent(tournament, now))
          return JsonReply(TM::EventInfo(true, active));
        auto next = NextEvent(tournament, now);
        if (!next) throw HttpError(404, "No next event");
        return JsonReply(TM::EventInfo(false, next));
      });
}

}  // namespace devserver
