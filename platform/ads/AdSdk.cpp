#include "platform/ads/AdSdk.h"

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace platform::ads {
namespace {

constexpr const char* kInterstitialSetting = "ads_interstitial_ready";
constexpr const char* kRewardedSetting = "ads_rewarded_ready";
constexpr const char* kSecondsSetting = "ads_play_seconds";
constexpr double kDefaultSeconds = 3;

// The overlay's clock: ends the ad after its seconds of real time.
class AdPlayback : public engine::Behaviour {
 public:
  AdPlayback(double seconds, std::function<void()> onEnd)
      : seconds_(seconds), onEnd_(std::move(onEnd)) {}

 protected:
  void Start() override { StartRoutine(Play()); }

 private:
  engine::Routine Play() {
    co_await engine::WaitRealSeconds(seconds_);
    auto onEnd = std::move(onEnd_);
    engine::Destroy(Owner());
    onEnd();
  }

  double seconds_;
  std::function<void()> onEnd_;
};

engine::SceneObject& Stretched(const char* name, engine::SceneObject& parent) {
  auto& object = engine::SceneObject::Create(name, &parent);
  auto& rect = engine::RectTransform::Of(object);
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  return object;
}

}  // namespace

void AdSdk::DefineSettings(engine::Settings& settings) {
  settings.Define(kInterstitialSetting, "true", "the stand-in ad SDK has interstitials to show");
  settings.Define(kRewardedSetting, "true", "the stand-in ad SDK has rewarded ads to show");
  settings.Define(kSecondsSetting, "3", "seconds an ad of the stand-in ad SDK plays");
}

bool AdSdk::Available(const std::optional<bool>& override, const char* setting) {
  return override.value_or(engine::Settings::Global().GetBool(setting, true));
}

bool AdSdk::IsInterstitialReady() { return interstitialLoaded_ && !showing_; }

void AdSdk::LoadInterstitial() {
  interstitialLoaded_ = Available(interstitialOverride_, kInterstitialSetting);
}

void AdSdk::ShowInterstitial(Action onDismissed) {
  if (!IsInterstitialReady()) return;
  interstitialLoaded_ = false;
  Play("Advertisement", nullptr, std::move(onDismissed));
}

bool AdSdk::IsRewardedReady() { return rewardedLoaded_ && !showing_; }

void AdSdk::LoadRewarded() { rewardedLoaded_ = Available(rewardedOverride_, kRewardedSetting); }

void AdSdk::ShowRewarded(Action onRewarded, Action onDismissed) {
  if (!IsRewardedReady()) return;
  rewardedLoaded_ = false;
  Play("Rewarded ad", std::move(onRewarded), std::move(onDismissed));
}

void AdSdk::SetInterstitialReady(bool ready) {
  interstitialOverride_ = ready;
  interstitialLoaded_ = ready;
}

void AdSdk::SetRewardedReady(bool ready) {
  rewardedOverride_ = ready;
  rewardedLoaded_ = ready;
}

void AdSdk::Reset() {
  interstitialOverride_.reset();
  rewardedOverride_.reset();
  interstitialLoaded_ = rewardedLoaded_ = showing_ = false;
}

void AdSdk::Play(const char* title, Action onRewarded, Action onDismissed) {
  showing_ = true;
  const double seconds = engine::Settings::Global().GetDouble(kSecondsSetting, kDefaultSeconds);
  auto& root = engine::SceneObject::Create("AdOverlay");
  root.AddComponent<engine::Canvas>().SetSortOrder(1000);
  auto& screen = Stretched("Screen", root);
  screen.AddComponent<engine::Image>().SetColor(engine::Color::Bytes(12, 12, 16, 240));
  auto& text = Stretched("Title", screen);
  auto& label = text.AddComponent<engine::Label>();
  label.SetText(title);
  label.SetFontSize(40);
  label.SetBold(true);
  label.SetAlignment(engine::Alignment::MiddleCenter);
  label.SetRaycastTarget(false);
  root.AddComponent<AdPlayback>(
      seconds, [onRewarded = std::move(onRewarded), onDismissed = std::move(onDismissed)] {
        showing_ = false;
        if (onRewarded) onRewarded();
        if (onDismissed) onDismissed();
      });
}

}  // namespace platform::ads
