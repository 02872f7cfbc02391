// ThreadDispatcher runs, on the main thread, actions that any thread hands to it: AddAction
// appends to a process-wide concurrent queue, and the dispatcher object drains that queue every
// frame, also running what is added while it drains. The object is made by a first-scene hook
// (registered at load time wherever this code is linked, as it is by every AddAction caller),
// survives every scene change, and a later duplicate removes its whole object. AddAction is the
// only entry from other threads; the queue owns the actions until they have run.
//
// A second dispatcher of the same design, with its own registration and queue, lives in the
// namespace VadavAzavov::TarvoLibs::Utilities; nothing adds actions to it.
#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace Tarvo::TarvoLibs::Utils {

template <class Tag>
class BasicThreadDispatcher : public engine::Behaviour {
 public:
  // Any thread. The action runs in the dispatcher's frame step, after every action added before it.
  static void AddAction(std::function<void()> action);

 protected:
  void Awake() override;
  // Runs every queued action; one that throws ends this frame's drain, the rest wait for the next.
  void Update() override;

 private:
  class InvokeQueue;
  static InvokeQueue& invokeQueue();
  // The first-scene hook: creates the "ThreadDispatcher" object.
  static void Init();
  static const bool initHooked_;

  static inline engine::Ref<BasicThreadDispatcher> instance;
};

struct GameDispatcherTag;
using ThreadDispatcher = BasicThreadDispatcher<GameDispatcherTag>;

}  // namespace Tarvo::TarvoLibs::Utils

namespace VadavAzavov::TarvoLibs::Utilities {

struct LibraryDispatcherTag;
using ThreadDispatcher = Tarvo::TarvoLibs::Utils::BasicThreadDispatcher<LibraryDispatcherTag>;

}  // namespace VadavAzavov::TarvoLibs::Utilities
