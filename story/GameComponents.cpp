#include "story/GameComponents.h"

#include "engine/ComponentRegistry.h"
#include "services/AdController.h"
#include "services/PopupAddRemoveController.h"
#include "story/ChoiceManager.h"
#include "story/CurrentGameDatas.h"
#include "story/DataManagerNEW.h"
#include "story/TaskManager.h"

namespace game {

void GameComponents::Register(engine::ComponentRegistry& r) {
  r.Register<DataManagerNEW>("DataManagerNEW");
  r.Register<TaskManager>("TaskManager");
  r.Register<ChoiceManager>("ChoiceManager");
  r.Register<CurrentGameDatas>("CurrentGameDatas");
  r.Register<AdController>("AdController");
  r.Register<PopupAddRemoveController>("PopupAddRemoveController")
      .Field("offerButtonRemoveAds", &PopupAddRemoveController::offerButtonRemoveAds);
}

}  // namespace game
