/*
 * Lets a tap on a plain button start a house's life without the bounce or start popup of a story
 * frame. Start sets whether the button takes taps from the state of the data, waits for the ready
 * event if needed, and fills the label from the story tables.
 */
#include "town/HouseButton.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "foundation/AudioManager.h"
#include "story/CurrentGameDatas.h"
#include "story/DataManagerNEW.h"
#include "story/MyConstants.h"
#include "town/MenuManagerNEW.h"

namespace game {

void HouseButton::Start() {
  SetReady(DataManagerNEW::InitializedDatas());
  if (!DataManagerNEW::InitializedDatas()) {
    if (DataManagerNEW* data = DataManagerNEW::instance()) {
      engine::Ref<HouseButton> self(this);
      data->OnDataManagerIsReady.Add([self] {
        if (self) self->SetReady(true);
      });
    }
  }
  if (!label) return;
  const auto& stories = MyConstants::DICT_RELATION_HOUSE_STORY();
  const auto& details = MyConstants::DICT_STORYDETAILS();
  auto story = stories.find(houseIndex);
  // A house without a story, or a story without details, keeps the label's present text.
  if (story == stories.end()) return;
  if (auto found = details.find(story->second); found != details.end()) {
    label->SetText(found->second.storyName);
  }
}

void HouseButton::SetReady(bool ready) {
  if (auto* button = Owner().GetComponent<engine::Button>()) button->SetInteractable(ready);
}

void HouseButton::ButtonFrame_Clicked() {
  Tarvo::TarvoLibs::Utils::AudioManager::PlayButtonClick();
  // Set first, because ShowGamePlay takes no house and starts the gameplay screen at once.
  CurrentGameDatas::currentHouseIndex = houseIndex;
  if (MenuManagerNEW* menu = MenuManagerNEW::instance()) menu->ShowGamePlay(true);
}

}  // namespace game
