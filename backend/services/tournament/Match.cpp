/*
 * Builds a match from its parts and refuses an incomplete one.
 */
#include "backend/services/tournament/Match.h"

#include <utility>

namespace Tarvo::BTournamentApi::Model {

Match::Match(backend::runtime::Guid id, std::optional<std::string> name, StatusEnum status,
             std::optional<Model::DateRange> dateRange)
    : Status(status), Id(id), Name(std::move(name)), DateRange(std::move(dateRange)) {
  // Status and id always hold a value, so a default status passes.
  RequireMembers();
}

}  // namespace Tarvo::BTournamentApi::Model
