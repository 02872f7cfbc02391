/*
 * Plays the part of an ad SDK on one process-wide State, with a Unit for each kind of ad. A load
 * goes from Load through a wait in SdkHost to Answer, which settles the flags and then calls the
 * listeners. Show uses up a loaded ad and builds an overlay, whose AdPlayback reports the display,
 * the reward and the end. Loads have no effect until InitializeSdk has been answered. The banner
 * works apart from Show: its view is switched by the game, the strip inside it by whether an ad is
 * there.
 */
#include "platform/ads/AdSdk.h"

#include <array>
#include <map>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/SdkHost.h"
#include "platform/StandInUi.h"

namespace platform::ads {
namespace {

// The values index kReadySettings, kFormats, kKindNames and State::units, so a new or moved kind
// must be matched in all of them.
enum Kind { kBanner, kInterstitial, kRewarded };
constexpr std::array<const char*, 3> kReadySettings = {"ads_banner_ready", "ads_interstitial_ready",
                                                       "ads_rewarded_ready"};
constexpr std::array<const char*, 3> kFormats = {"BANNER", "INTER", "REWARDED"};
constexpr std::array<const char*, 3> kKindNames = {"banner", "interstitial", "rewarded"};
constexpr double kInitSeconds = 0.1;

// The load state and listeners of one kind, not of one ad unit: a load for another id takes over
// the same slot.
struct Unit {
  // The ad unit of the last load.
  std::string id;
  // While loading is set, further loads of the kind are dropped. Answer or a Set...Ready call sets
  // loaded; showing a full-screen ad clears it.
  bool loading = false, loaded = false;
  bool failureLogged = false;
  // Without a value the settings decide whether ads are to be had; with one, the settings are not
  // asked.
  std::optional<bool> override;
  AdEvents events;
};

struct State {
  AdSdk::Setup setup;
  bool initializing = false;
  engine::Listeners<> initialized;
  std::array<Unit, 3> units;
  bool showing = false;
  engine::Ref<engine::SceneObject> bannerView;
  std::map<std::string, int> loadsAsked;
};

// Made at first use and never moved. Reset assigns over it in place, so references to its units
// and listeners stay valid.
State& TheState() {
  static State state;
  return state;
}

Unit& UnitOf(Kind kind) { return TheState().units[kind]; }

// The members not given keep their defaults: network name "StandIn" and revenue 0.
AdInfo InfoOf(Kind kind, const std::string& adUnitId) { return {adUnitId, kFormats[kind]}; }

// Gives a function that builds the text when called. It keeps only the pointer, so the event name
// must outlive it, as a string literal does.
auto Describe(const char* event) {
  return [event] { return std::string("An ad SDK listener of ") + event; };
}

bool Available(Kind kind) {
  return UnitOf(kind).override.value_or(
      engine::Settings::Global().GetBool(kReadySettings[kind], true));
}

// The banner's strip, drawn only while it has an ad.
engine::SceneObject* BannerStrip() {
  engine::SceneObject* view = TheState().bannerView.Get();
  return view ? view->Find("Strip") : nullptr;
}

// Ends a load. Availability is read here and not when the load was asked, so a setting changed
// during the wait counts. The flags are settled before the listeners run, so a listener may ask
// for the next load at once without being turned away as still loading.
void Answer(Kind kind, const std::string& adUnitId) {
  Unit& unit = UnitOf(kind);
  unit.loading = false;
  if (adUnitId.empty() || !Available(kind)) {
    unit.loaded = false;
    // An empty id is reported as invalid even when the kind has no ads to give.
    const ErrorInfo error = adUnitId.empty() ? ErrorInfo{-5603, "Invalid ad unit identifier"}
                                             : ErrorInfo{204, "No Fill"};
    if (!unit.failureLogged) {
      unit.failureLogged = true;
      engine::Log::Warning(std::string("Ad SDK: the ") + kKindNames[kind] + " ad unit \"" +
                           adUnitId + "\" could not load an ad (" + error.message +
                           "); its next failures are not logged until it loads one");
    }
    // The view may have been destroyed during the wait, hence the test for a strip. Only the strip
    // is hidden, so a banner the game has shown reappears with the next successful load.
    if (kind == kBanner && BannerStrip()) BannerStrip()->SetActive(false);
    unit.events.OnAdLoadFailedEvent.Call(Describe("OnAdLoadFailedEvent"), adUnitId, error);
    return;
  }
  unit.loaded = true;
  unit.failureLogged = false;
  if (kind == kBanner && BannerStrip()) BannerStrip()->SetActive(true);
  unit.events.OnAdLoadedEvent.Call(Describe("OnAdLoadedEvent"), adUnitId, InfoOf(kind, adUnitId));
}

void Load(Kind kind, const std::string& adUnitId) {
  // Counted before the checks: two calls in a row give a count of 2 but a single answer.
  ++TheState().loadsAsked[adUnitId];
  Unit& unit = UnitOf(kind);
  if (!TheState().setup.initialized || unit.loading) return;
  unit.loading = true;
  // Set when the load starts, not when it ends, so the banner calls that compare ids already
  // accept this one during the wait.
  unit.id = adUnitId;
  SdkHost::After(engine::Settings::Global().GetDouble("ads_load_seconds", 0.1),
                 [kind, adUnitId] { Answer(kind, adUnitId); });
}

bool Ready(Kind kind, const std::string& adUnitId) {
  const Unit& unit = UnitOf(kind);
  return unit.loaded && !TheState().showing && (unit.id.empty() || unit.id == adUnitId);
}

// The overlay's clock: the ad ends after its seconds of real time, or when it is closed.
class AdPlayback : public engine::Behaviour {
 public:
  AdPlayback(Kind kind, std::string adUnitId) : kind_(kind), adUnitId_(std::move(adUnitId)) {}

  // Both the play timer and the close button lead here, and ended_ lets only the first through, so
  // the closing events are sent once. The showing flag is cleared before the listeners run, so a
  // listener can already find another ad ready and show it.
  void End(bool watched) {
    if (ended_) return;
    ended_ = true;
    TheState().showing = false;
    engine::Destroy(Owner());
    AdEvents& events = UnitOf(kind_).events;
    const AdInfo info = InfoOf(kind_, adUnitId_);
    // The reward comes before the hidden event, so a listener of the latter already knows whether
    // it was earned. Closing early sends the hidden event alone.
    if (watched && kind_ == kRewarded) {
      events.OnAdReceivedRewardEvent.Call(Describe("OnAdReceivedRewardEvent"), adUnitId_,
                                          Reward{"coins", 1}, info);
    }
    events.OnAdHiddenEvent.Call(Describe("OnAdHiddenEvent"), adUnitId_, info);
  }

 protected:
  void Start() override {
    // Sent before the play timer starts, so a listener's work does not come after the ad's own
    // end.
    UnitOf(kind_).events.OnAdDisplayedEvent.Call(Describe("OnAdDisplayedEvent"), adUnitId_,
                                                 InfoOf(kind_, adUnitId_));
    StartRoutine(Play());
  }

 private:
  engine::Routine Play() {
    co_await engine::WaitRealSeconds(engine::Settings::Global().GetDouble("ads_play_seconds", 3));
    End(true);
  }

  Kind kind_;
  std::string adUnitId_;
  bool ended_ = false;
};

// Either starts the overlay or reports a failure, never both. With "ads_display_error" set to "x",
// a loaded ad is lost and the error is -23 with "x"; with the setting empty and nothing ready, the
// error is -24 and the unit's flags stay as they were.
void Show(Kind kind, const std::string& adUnitId) {
  Unit& unit = UnitOf(kind);
  const std::string displayError = engine::Settings::Global().Get("ads_display_error");
  if (!Ready(kind, adUnitId) || !displayError.empty()) {
    // A failed show uses the loaded ad up.
    if (!displayError.empty()) unit.loaded = false;
    const ErrorInfo error = displayError.empty() ? ErrorInfo{-24, "No ad is ready to show"}
                                                 : ErrorInfo{-23, displayError};
    // Even with no wait the answer goes through SdkHost, so the listeners are not called from
    // inside Show. The values are captured as copies because the caller's id may be gone by then.
    SdkHost::After(0, [kind, adUnitId, error] {
      UnitOf(kind).events.OnAdDisplayFailedEvent.Call(Describe("OnAdDisplayFailedEvent"), adUnitId,
                                                      error, InfoOf(kind, adUnitId));
    });
    return;
  }
  // The ad is spent as soon as it is shown; another show needs a new load.
  unit.loaded = false;
  TheState().showing = true;
  // The order 1000 puts the overlay above the banner's canvas, which has 900.
  auto& root = StandInUi::Root("AdOverlay", 1000);
  root.MarkSurvivesSceneChange();
  auto& screen = StandInUi::Stretched("Screen", root);
  StandInUi::Fill(screen, engine::Color::Bytes(12, 12, 16, 240));
  StandInUi::Text(StandInUi::Stretched("Title", screen),
                  kind == kRewarded ? "Rewarded ad" : "Advertisement", 40, true);
  auto& playback = root.AddComponent<AdPlayback>(kind, adUnitId);
  // The button holds a reference it can test, not a bare pointer, so a click that comes after the
  // playback is gone does nothing.
  engine::Ref<AdPlayback> ref(playback);
  StandInUi::CaptionButton(screen, "Close", "Close ad", {0, -400}, {200, 60},
                           engine::Color::Bytes(70, 70, 80), [ref] {
                             if (ref) ref->End(false);
                           });
}

}  // namespace

// The names must match those read in kReadySettings, Load, Play and Show, where the same defaults
// are given again as fallbacks. An empty "ads_display_error" lets shows succeed.
void AdSdk::DefineSettings(engine::Settings& settings) {
  settings.Define("ads_banner_ready", "true", "the stand-in ad SDK has banners to show");
  settings.Define("ads_interstitial_ready", "true",
                  "the stand-in ad SDK has interstitials to show");
  settings.Define("ads_rewarded_ready", "true", "the stand-in ad SDK has rewarded ads to show");
  settings.Define("ads_load_seconds", "0.1", engine::SecondsRange(),
                  "seconds a load of the stand-in ad SDK takes");
  settings.Define("ads_play_seconds", "3", engine::SecondsRange(),
                  "seconds an ad of the stand-in ad SDK plays");
  settings.Define("ads_display_error", "",
                  "non-empty: showing an ad of the stand-in ad SDK fails with this message");
}

void AdSdk::SetHasUserConsent(bool hasUserConsent) {
  TheState().setup.hasUserConsent = hasUserConsent;
}

void AdSdk::SetDoNotSell(bool doNotSell) { TheState().setup.doNotSell = doNotSell; }

void AdSdk::SetSdkKey(std::string sdkKey) { TheState().setup.sdkKey = std::move(sdkKey); }

void AdSdk::InitializeSdk() {
  State& state = TheState();
  // A repeated call, during the wait or after it, does nothing, so the listeners are not told
  // twice.
  if (state.initializing || state.setup.initialized) return;
  state.initializing = true;
  SdkHost::After(kInitSeconds, [] {
    State& state = TheState();
    state.initializing = false;
    // Set before the listeners are called, so that they can start loads right away; Load would
    // drop them otherwise.
    state.setup.initialized = true;
    engine::Log::Info("Ad SDK: initialised");
    state.initialized.Call(Describe("OnSdkInitializedEvent"));
  });
}

void AdSdk::SetCreativeDebuggerEnabled(bool enabled) {
  TheState().setup.creativeDebuggerEnabled = enabled;
}

engine::Listeners<>& AdSdk::OnSdkInitializedEvent() { return TheState().initialized; }

const AdSdk::Setup& AdSdk::CurrentSetup() { return TheState().setup; }

AdEvents& AdSdk::Banner() { return UnitOf(kBanner).events; }
AdEvents& AdSdk::Interstitial() { return UnitOf(kInterstitial).events; }
AdEvents& AdSdk::Rewarded() { return UnitOf(kRewarded).events; }

void AdSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  State& state = TheState();
  // There is one banner view at a time; a second call replaces the first, whatever its ad unit.
  if (engine::SceneObject* old = state.bannerView.Get()) engine::Destroy(*old);
  auto& view = StandInUi::Root("AdBanner", 900);
  view.MarkSurvivesSceneChange();
  const bool top = position == BannerPosition::TopCenter;
  auto& strip = engine::SceneObject::Create("Strip", &view);
  auto& rect = engine::RectTransform::Of(strip);
  // Anchor and pivot lie on the same edge, so at offset 0 the strip, 50 high, sits wholly inside
  // the screen: y is 1 for the top, 0 for the bottom.
  rect.SetAnchors({0.5f, top ? 1.0f : 0.0f});
  rect.SetPivot({0.5f, top ? 1.0f : 0.0f});
  rect.SetSizeDelta({320, 50});
  rect.SetAnchoredPosition({0, 0});
  strip.AddComponent<engine::Image>().SetRaycastTarget(false);
  // The strip's own image is the background that SetBannerBackgroundColor colours; this plate
  // stands for the ad and lies over it.
  auto& content = StandInUi::Stretched("Content", strip);
  auto& plate = content.AddComponent<engine::Image>();
  plate.SetColor(engine::Color::Bytes(230, 230, 235));
  plate.SetRaycastTarget(false);
  StandInUi::Text(StandInUi::Stretched("Text", content), "Advertisement", 18)
      .SetColor(engine::Color::Bytes(90, 90, 100));
  // Two switches, both off at first: the strip waits for a loaded ad, the view for ShowBanner. The
  // banner is drawn only when both are on, in whichever order that happens.
  strip.SetActive(false);
  view.SetActive(false);
  state.bannerView = engine::Ref<engine::SceneObject>(view);
  Load(kBanner, adUnitId);
}

void AdSdk::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
  engine::SceneObject* view = TheState().bannerView.Get();
  if (!view || UnitOf(kBanner).id != adUnitId) return;
  view->Find("Strip")->GetComponent<engine::Image>()->SetColor(color);
}

void AdSdk::ShowBanner(const std::string& adUnitId) {
  engine::SceneObject* view = TheState().bannerView.Get();
  if (view && UnitOf(kBanner).id == adUnitId) view->SetActive(true);
}

void AdSdk::HideBanner(const std::string& adUnitId) {
  engine::SceneObject* view = TheState().bannerView.Get();
  if (view && UnitOf(kBanner).id == adUnitId) view->SetActive(false);
}

// A call with another unit's id changes nothing. The listeners and any override stay for the next
// banner.
void AdSdk::DestroyBanner(const std::string& adUnitId) {
  engine::SceneObject* view = TheState().bannerView.Get();
  if (!view || UnitOf(kBanner).id != adUnitId) return;
  engine::Destroy(*view);
  TheState().bannerView.Reset();
  UnitOf(kBanner).loaded = false;
}

float AdSdk::BannerBottomInset() {
  engine::SceneObject* view = TheState().bannerView.Get();
  engine::SceneObject* strip = BannerStrip();
  // Being active in the hierarchy covers both switches, so a hidden view and a strip without an ad
  // each give 0.
  if (!view || !strip || !strip->ActiveInHierarchy()) return 0;
  const engine::RectTransform& rect = engine::RectTransform::Of(*strip);
  if (rect.AnchorMin().y > 0) return 0;  // a top banner
  return rect.WorldRect().MaxY();
}

void AdSdk::LoadInterstitial(const std::string& adUnitId) { Load(kInterstitial, adUnitId); }

bool AdSdk::IsInterstitialReady(const std::string& adUnitId) {
  return Ready(kInterstitial, adUnitId);
}

void AdSdk::ShowInterstitial(const std::string& adUnitId, const std::string&, const std::string&) {
  Show(kInterstitial, adUnitId);
}

void AdSdk::LoadRewardedAd(const std::string& adUnitId) { Load(kRewarded, adUnitId); }

bool AdSdk::IsRewardedAdReady(const std::string& adUnitId) { return Ready(kRewarded, adUnitId); }

void AdSdk::ShowRewardedAd(const std::string& adUnitId, const std::string&, const std::string&) {
  Show(kRewarded, adUnitId);
}

bool AdSdk::IsShowing() { return TheState().showing; }

int AdSdk::LoadsAsked(const std::string& adUnitId) {
  // Looked up with find, since indexing the map would add an entry for each id asked about.
  auto found = TheState().loadsAsked.find(adUnitId);
  return found == TheState().loadsAsked.end() ? 0 : found->second;
}

// Takes effect at once and calls no listeners. The override also decides the later loads, until
// Reset clears it.
void AdSdk::SetBannerReady(bool ready) {
  UnitOf(kBanner).override = ready;
  UnitOf(kBanner).loaded = ready;
  if (engine::SceneObject* strip = BannerStrip()) strip->SetActive(ready);
}

// Changes only what can be shown next; an ad already on screen plays on.
void AdSdk::SetInterstitialReady(bool ready) {
  UnitOf(kInterstitial).override = ready;
  UnitOf(kInterstitial).loaded = ready;
}

void AdSdk::SetRewardedReady(bool ready) {
  UnitOf(kRewarded).override = ready;
  UnitOf(kRewarded).loaded = ready;
}

// Replaces settings given by the game, overrides, counts and listeners in one step. Scene objects
// already built are not destroyed here; only the reference to the banner view is dropped.
void AdSdk::Reset() { TheState() = State(); }

}  // namespace platform::ads
