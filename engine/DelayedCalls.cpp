/*
 * Keeps the waiting calls in the order they were scheduled and, when run, first moves the due ones
 * into a batch of their own. A call may therefore schedule or cancel others without disturbing the
 * walk over the list. Calls due in the same frame run in scheduling order, not by due time.
 */
#include "engine/DelayedCalls.h"

#include <algorithm>

#include "engine/Behaviour.h"
#include "engine/CallbackBoundary.h"
#include "engine/FrameClock.h"

namespace engine {

void DelayedCalls::Schedule(Behaviour& owner, std::string method, std::function<void()> call,
                            double seconds) {
  calls_.push_back(Call{Ref<Behaviour>(owner), std::move(method), std::move(call),
                        clock_.Time() + seconds, clock_.FrameCount()});
}

void DelayedCalls::Cancel(const Behaviour& owner, std::optional<std::string_view> method) {
  std::erase_if(
      calls_, [&](const Call& c) { return c.owner == &owner && (!method || c.method == *method); });
}

bool DelayedCalls::IsPending(const Behaviour& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.owner == &owner && c.method == method; });
}

void DelayedCalls::Run() {
  std::vector<Call> due;
  std::erase_if(calls_, [&](Call& c) {
    if (!c.owner) return true;
    // With a delay of 0 in frame 10 the call still waits for frame 11. The epsilon lets a call run
    // on time when summed frame times fall just short.
    if (clock_.FrameCount() <= c.frame || clock_.Time() + FrameClock::kEpsilon < c.due) {
      return false;
    }
    due.push_back(std::move(c));
    return true;
  });
  for (auto& c : due) {
    if (!c.owner) continue;  // destroyed by an earlier call of this batch
    CallGuarded(c.call, [&] {
      return "Delayed call " + c.owner->TypeName() + "." + c.method + " on '" +
             c.owner->OwnerPath() + "'";
    });
  }
}

size_t DelayedCalls::Pending() const {
  // A call whose owner is gone stays listed until the next Run, so it is left out of the count.
  return static_cast<size_t>(
      std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.owner.IsAlive(); }));
}

}  // namespace engine
