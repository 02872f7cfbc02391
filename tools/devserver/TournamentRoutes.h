// The stand-in region and tournament services. A tournament runs one event on each of its event
// days, from midnight UTC for its event duration (minutes); joining during an event seats the
// player in the newest open match of the tournament (up to eight players; a match starts with its
// second player and lasts the match duration, in minutes, from its creation). Joins, scores and
// finished matches are told on the notification streams of the match's players' devices.
// Handlers run on worker threads and take the backend's lock.
#pragma once

#include "backend/runtime/Guid.h"
#include "tools/devserver/Backend.h"
#include "tools/devserver/Router.h"

namespace devserver {

void AddTournamentRoutes(Router& router, Backend& backend);

// Finishes every match whose time is over on the server's clock, with its "match-event"
// notification. Under the backend's lock.
void FinishDueMatches(Backend& backend);
// Finishes one match now; false when there is no such unfinished match. Under the backend's lock.
bool FinishMatch(Backend& backend, const backend::runtime::Guid& matchId);

}  // namespace devserver
