/*
 * Fills a result popup from one selection, plays its entrance and undoes its changes to the scene
 * when it ends. Init must come before Show: it stores the selection and counts the labelled
 * changes, and Show derives its delay from that count. Stat bar items live under this popup while
 * it holds them, and listStatsToFront keeps what is needed to put them back from Close or
 * OnDropped. Popups that overlap pass such a record on, so that neither takes the other for the
 * item's home.
 */
#include "story/popups/PopupResult.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "services/ads/AdController.h"
#include "story/content/MyConstants.h"
#include "story/gameplay/GamePlayManager.h"
#include "story/gameplay/StatChangeAmountShower.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;
using Tarvo::TarvoLibs::Utils::WaitAndDoUtil;

void PlaySound(AudioManager::SoundType type) {
  if (AudioManager* audio = AudioManager::instance()) audio->PlaySound(type);
}

// The row object a label sits in.
void ShowRow(engine::Label& label, bool show) {
  if (engine::SceneObject* row = label.Owner().Parent()) row->SetActive(show);
}

int ChangeOf(const ChoiceManager::SelectionResultData& data, EditorUtil::Attribute attribute) {
  // A missing attribute reads as 0, the same as a stored 0, so callers need only one test for
  // "unchanged".
  auto found = data.changes.find(attribute);
  return found == data.changes.end() ? 0 : found->second;
}

}  // namespace

IGameplayPopup& PopupResult::Init(const ChoiceManager::SelectionResultData& data,
                                  const PopupManager::StatItemsToFront& dictStatItemsToFront) {
  Owner().SetActive(false);
  // The steps below read this stored copy, so it has to be set before ShowAlbum.
  resultData = data;
  ShowAlbum();
  listStatsToFront.clear();
  engine::Ref<PopupResult> self(this);
  button->AddListener([self] {
    if (self) self->Close();
  });
  textField->SetText(data.popUpText);
  audioName = data.popUpAudio;
  ShowIconRows();
  ShowChangeLabels();
  BringStatsToFront(dictStatItemsToFront);
  return *this;
}

void PopupResult::ShowAlbum() {
  // No path means that the selection has no photo, and the album is hidden silently. A path that
  // loads no picture ends in the same branch but is logged first.
  std::optional<std::string> path = MyConstants::AlbumPhotoSprite(resultData->albumPhotoId0);
  const engine::Sprite photo = path ? engine::Sprite::Load(*path) : engine::Sprite();
  if (path && photo.file.empty()) {
    engine::Log::Warning("Album photo " + std::to_string(resultData->albumPhotoId0) +
                         " has no picture " + *path + "; no photo is shown");
  }
  if (photo.file.empty()) {
    transformAlbum->SetActive(false);
    return;
  }
  imageAlbum->SetSprite(photo);
  transformAlbum->SetActive(true);
  engine::Transform& album = transformAlbum->GetTransform();
  // The photo stands at full size for 2 s, then shrinks and travels together in half a second. The
  // button's slide has no delay, so it starts at once.
  engine::Tweens::Scale(album, 0.3f, 0.5).SetDelay(2);
  engine::Tweens::MoveTo(album, placeHolderAlbumNewPosition->GetTransform(), 0.5).SetDelay(2);
  if (MovesButtonForAlbum()) engine::Tweens::LocalMoveX(button->Owner().GetTransform(), -60, 0.5);
}

void PopupResult::ShowChangeLabels() {
  for (const auto& [attribute, label] : statValueFields) {
    if (!label) continue;
    engine::Transform& t = label->Owner().GetTransform();
    // Scale zero keeps the label invisible until its delayed tween starts.
    t.SetLocalScale({0, 0, 0});
    const int change = ChangeOf(*resultData, attribute);
    if (change == 0) {
      ShowRow(*label, false);
      continue;
    }
    label->SetColor(change > 0 ? statColorGreen : statColorRed);
    label->SetText(StatChangeAmountShower::SignedText(change));
    const auto sound = change > 0 ? AudioManager::SoundType::elmasYukariGiderken
                                  : AudioManager::SoundType::elmasYerlesirken;
    // The delay uses the count before its increment: the first changed label starts at 0.5 s, the
    // second at 0.75 s, the third at 1 s. Unchanged labels don't advance it, so they leave no gap.
    engine::Tweens::Scale(t, 1.0f, 0.25)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(countOfChangedResult * 0.25 + 0.5)
        .SetRealTime()
        .OnStart([sound] { PlaySound(sound); })
        .OnComplete([&t] {
          // Two yoyo loops grow the label to 1.25 and bring it back to 1.
          engine::Tweens::Scale(t, 1.25f, 1.25)
              .SetEase(engine::Ease::InBounce)
              .SetLoops(2, engine::LoopType::Yoyo)
              .SetRealTime();
        });
    ++countOfChangedResult;
  }
}

void PopupResult::BringStatsToFront(const PopupManager::StatItemsToFront& dictStatItemsToFront) {
  int a = 0;
  for (const auto& [attribute, items] : dictStatItemsToFront) {
    if (ChangeOf(*resultData, attribute) == 0) continue;
    for (const auto& item : items) {
      // The try block covers a single item, so one that throws is logged and the others still
      // move.
      try {
        engine::Transform& t = item->GetTransform();
        engine::Tweens::Scale(t, 1.1f, 1.25)
            .SetEase(engine::Ease::InBounce)
            .SetDelay(a * 0.25 + 0.5)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetRealTime();
        // The local position only has meaning under the present parent, so it is read before the
        // item moves.
        const engine::Vec3 local = t.LocalPosition();
        ItemsToFront entry{
            item, engine::Ref<engine::SceneObject>(item->Parent()), {local.x, local.y}};
        // A result still queued may hold the bar: this popup takes it over with its real place,
        // so that neither popup's end leaves the bar under a dead parent.
        if (engine::SceneObject* parent = item->Parent()) {
          PopupResult* holder = parent->GetComponentInParent<PopupResult>();
          if (holder && holder != this) holder->HandOver(*item, entry);
        }
        // Recorded before the move, so that GiveBackStats also knows an item whose move fails.
        listStatsToFront.push_back(entry);
        item->SetParent(progressbarParent.Get(), true);
      } catch (const std::exception& e) {
        engine::Log::Warning(std::string("A stat bar item cannot come to the front: ") + e.what());
      }
    }
    // Advances per changed attribute, so all items of one attribute pulse together.
    ++a;
  }
}

float PopupResult::BarStepDelay() const { return countOfChangedResult * 0.25f + 0.5f; }

IGameplayPopup& PopupResult::Show(OnClosed onClosed) {
  onClosed_ = std::move(onClosed);
  OpenAndScaleIn(*panel);
  PlayShowSound(0.1f);
  WaitAndDoUtil::WaitAndDoRealtime(*this, 0.2f, [sound = audioName] {
    if (AudioManager* audio = AudioManager::instance()) audio->PlayGameplaySound(sound);
  });
  // The bar step belongs to the routine host: it also runs once the popup has closed.
  std::vector<std::pair<EditorUtil::Attribute, int>> changes;
  // Only labelled attributes are passed on. A stored 0 is passed on too, although its label row is
  // hidden.
  for (const auto& [attribute, label] : statValueFields) {
    if (auto found = resultData->changes.find(attribute); found != resultData->changes.end()) {
      changes.emplace_back(attribute, found->second);
    }
  }
  // Two changed labels give 2 * 0.25 + 0.5 = 1 s. The lambda owns its list and looks up the
  // managers when it runs, so it needs nothing from the popup.
  WaitAndDoUtil::WaitAndDoRealtimeHb(this, BarStepDelay(), [changes = std::move(changes)] {
    GamePlayManager* gameplay = GamePlayManager::instance();
    if (!gameplay) return;
    for (const auto& [attribute, amount] : changes) gameplay->OnAttributeChanged(attribute, amount);
    if (PopupManager* popups = PopupManager::instance()) {
      popups->ShowStatsChangedPopup(*gameplay, nullptr);
    }
  });
  return *this;
}

void PopupResult::Close() {
  CloseablePopup::Close();
  // Once the popup has ended, a further close plays no click, asks for no interstitial and calls
  // nobody back.
  if (HasEnded()) return;
  AudioManager::PlayButtonClick();
  for (const auto& [attribute, label] : statValueFields) {
    if (label) engine::Tweens::Kill(label->Owner().GetTransform());
  }
  // The bars must leave before the popup is destroyed, or they would go with it as its children.
  GiveBackStats();
  if (AdController* ads = AdController::instance()) ads->ShowInterstitial(nullptr);
  DestroyAndNotify(onClosed_);
}

void PopupResult::OnDropped() { GiveBackStats(); }

void PopupResult::GiveBackStats() {
  for (const ItemsToFront& entry : listStatsToFront) {
    if (!entry.item) continue;
    engine::Transform& t = entry.item->GetTransform();
    // The pulse is stopped first, since it could overwrite the scale set below. The position is
    // set after the parent because it is relative to that parent.
    engine::Tweens::Kill(t);
    entry.item->SetParent(entry.parent.Get(), true);
    t.SetLocalScale(engine::Vec3::One());
    t.SetLocalPosition({entry.position.x, entry.position.y, 0});
  }
  // An empty list makes a second call do nothing.
  listStatsToFront.clear();
}

// If this popup took a bar from the gameplay screen, `taker` first records this popup's holder
// object as the parent. The saved place replaces that, and erasing the entry keeps this popup's
// own end from moving the bar again.
void PopupResult::HandOver(const engine::SceneObject& item, ItemsToFront& taker) {
  auto held = std::find_if(listStatsToFront.begin(), listStatsToFront.end(),
                           [&](const ItemsToFront& entry) { return entry.item.Get() == &item; });
  if (held == listStatsToFront.end()) return;
  taker.parent = held->parent;
  taker.position = held->position;
  listStatsToFront.erase(held);
}

}  // namespace game
