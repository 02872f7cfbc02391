// TarvoCrossPromoController reports the game's launch to the cross-promotion service once per
// run: at its start when an access token is stored, otherwise from the bootstrap's callback once
// the SDK has authenticated the device. It also lists the promotions for English Android, records
// an install of a promoted game, claims its award, and shows a promoted game's icon from the
// cache folder "GameIconCache" in the data directory (downloaded once, then read from there).
// A single-instance behaviour whose object survives scene changes.
//
// Main thread only: its steps and the icon routine run there, and its operations resume on the
// caller's context (the main thread from the game). Each call builds its own service client;
// the controller owns only its cache folder's path.
#pragma once

#include <string>
#include <vector>

#include "async/Task.h"
#include "backend/runtime/Guid.h"
#include "backend/services/crosspromotion/CrossPromotionInfo.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "foundation/SingletonBehaviour.h"

namespace engine {
class Image;
}

namespace game {

class TarvoCrossPromoController
    : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<TarvoCrossPromoController> {
 public:
  using CrossPromotionInfo = Tarvo::BCrossPromotionApi::Model::CrossPromotionInfo;

  static constexpr const char* kIconCacheFolder = "GameIconCache";

  bool clickedDownload = false;
  std::string cacheDirectory;

  // The launch report. A refusal of the service is logged (three error lines) and fails the task.
  static async::Task<void> LaunchGame();
  // The promotions whose language is English and platform Android, in the service's order.
  async::Task<std::vector<CrossPromotionInfo>> GetCrossPromoAsync();
  // True when the service answers 200.
  async::Task<bool> InstallGameAsync(backend::runtime::Guid gameId);
  async::Task<bool> AwardAsync(backend::runtime::Guid gameId);
  // Shows the icon of `gameName` on `image`: from the cache, or downloaded from `url` and kept.
  // A name that is not a plain file name is refused with an error line.
  void UpdateGameIcon(engine::Image* image, const std::string& gameName, const std::string& url);

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine UpdateIcon(engine::Ref<engine::Image> image, std::string gameName,
                             std::string url);
};

}  // namespace game
