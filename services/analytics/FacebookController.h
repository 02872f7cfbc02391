// FacebookController initialises the social network's SDK when its object starts and reports an
// app activation to it once the SDK is ready. A single-instance behaviour whose object survives
// scene changes. Main thread only; `onFacebookInitialized` is raised there after each
// initialisation attempt, whatever its outcome.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/SingletonBehaviour.h"
#include "story/data/CallbackList.h"

namespace game {

class FacebookController : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<FacebookController> {
 public:
  // Gives an id for RemoveOnFacebookInitialized.
  static std::uint64_t AddOnFacebookInitialized(std::function<void()> handler) {
    return onFacebookInitialized.Add(std::move(handler));
  }
  static void RemoveOnFacebookInitialized(std::uint64_t id) { onFacebookInitialized.Remove(id); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  static void InitCallback();
  static void OnHideUnity(bool isGameShown);

  static inline CallbackList onFacebookInitialized;
};

}  // namespace game
