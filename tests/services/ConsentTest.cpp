// The consent flow on the main scene over the stand-in consent SDK and IP-geolocation service:
// the ad start-up after the consent step (once, whichever way the step ends), the privacy
// options that apply, the region answer and its cache, the do-not-sell panel with its switch
// and links, and the texts by system language.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Settings.h"
#include "engine/document/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/ads/AdSdk.h"
#include "platform/consent/ConsentSdk.h"
#include "platform/geolocation/IpGeolocation.h"
#include "services/consent/GdprController.h"
#include "services/consent/PrivacySettingsButton.h"
#include "services/consent/TarvoGdprManager.h"
#include "tests/support/game/GameplayTest.h"

namespace gameplaytest {
namespace {

using platform::consent::ConsentSdk;
using platform::consent::ConsentStatus;
using platform::geolocation::IpGeolocation;
using VadavAzavov::TarvoLibs::GDPR::GdprController;
using VadavAzavov::TarvoLibs::GDPR::TarvoGdprManager;
using VadavAzavov::TarvoLibs::GDPR::TarvoGdprType;

constexpr const char* kPanel = "Consent/CustomGdpr";

class ConsentTest : public GameplayTest {
 protected:
  // Starts a run with the consent SDK and the IP-geolocation service answering as given.
  void Run(ConsentSdk::Options consent, std::string region = "Texas") {
    // Both services need their answers before Engine(), because the consent step runs with the
    // start: tests look for the form as soon as Run returns.
    ConsentSdk::SetOptions(consent);
    IpGeolocation::Options geolocation;
    // The raw string stops just after the opening quote of the region and the last literal closes
    // it, giving for example {"country": "US", "region": "Texas"}. The region goes in unescaped,
    // so it must not contain quotes or backslashes.
    geolocation.answer = R"({"country": "US", "region": ")" + region + "\"}";
    IpGeolocation::SetOptions(geolocation);
    Engine();
    // Subscribes after the start. The remembered-answer test expects one notice with no time
    // advanced, so a subscriber that comes after the step has ended must be told at once.
    TarvoGdprManager::Instance().SubscribeOnInitialize([this] { ++notices_; });
  }
  void Restart(ConsentSdk::Options consent, std::string region = "Texas") {
    EndEngine();
    // Reset so that the count covers the new run only; the preferences are left alone, which is
    // what makes this a later start of the same installation.
    notices_ = 0;
    Run(consent, region);
  }
  bool FormShown() { return Engine().FindByPath("ConsentForm") != nullptr; }
  engine::SceneObject& PrivacyButton() {
    // Each call adds another button under Popups, so a test that acts on one button several times
    // has to keep the reference.
    engine::Template<VadavAzavov::TarvoLibs::GDPR::PrivacySettingsButton> button(
        "Consent/PrivacySettingsButton");
    return button.Instantiate(Engine().FindByPath("Popups")).Owner();
  }

  int notices_ = 0;
};

ConsentSdk::Options Eea() {
  ConsentSdk::Options options;
  options.eea = true;
  return options;
}

TEST_F(ConsentTest, InTheEeaTheFirstStartAsksAndAdsStartOnlyAfterTheAnswer) {
  Run(Eea());
  ASSERT_TRUE(FormShown());
  // Five seconds with the form open show that no time limit starts the ads in place of an answer.
  Advance(5);
  EXPECT_EQ(notices_, 0) << "the ad start-up waits for the answer";
  Do("tap-label Consent");
  Advance(0.5);
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(notices_, 1);
  EXPECT_EQ(ConsentSdk::GetConsentStatus(), ConsentStatus::Obtained);

  // Remembered: the next start asks nothing and starts the ads once, though both the update and
  // the form's dismissal find that ads may be requested; the privacy button opens the form again.
  Restart(Eea());
  EXPECT_FALSE(FormShown());
  EXPECT_EQ(notices_, 1);
  EXPECT_EQ(TarvoGdprManager::GdprType(), TarvoGdprType::Default);
  engine::SceneObject& button = PrivacyButton();
  Advance(0.1);
  ASSERT_TRUE(button.ActiveSelf());
  Do("tap " + PathOf(button));
  Advance(0.5);
  ASSERT_TRUE(FormShown());
  EXPECT_EQ(TextAt("ConsentForm/Screen/Panel/Title"), "Privacy options");
  Do("tap-label Do not consent");
  Advance(0.5);
  EXPECT_FALSE(FormShown());
  // Changing the answer later through the privacy options must not start the ads a second time.
  EXPECT_EQ(notices_, 1);
}

TEST_F(ConsentTest, EachWayTheConsentStepEndsStartsTheAdsAtMostOnce) {
  struct Case {
    const char* name;
    ConsentSdk::Options options;
    bool form;
    const char* tap;
    int notices;
    // What the ad SDK was told of consent; none when the ads did not start.
    std::optional<bool> consented;
  };
  ConsentSdk::Options offline = Eea();
  offline.updateError = "No network";
  ConsentSdk::Options brokenForm = Eea();
  brokenForm.formError = "The form cannot load";
  // The EEA option is left at its default, under which the "not required" case shows no form, so
  // here the form can only come from the device identifier.
  ConsentSdk::Options testDevice;
  testDevice.deviceHashedId = "A1BA13C7DCAF8846544503BE9A28BE30";
  // A failed update or form still ends the step: the ads start, but are told there is no consent.
  // Closing the form without an answer is the one case that leaves them stopped.
  const Case cases[] = {
      {"not required", ConsentSdk::Options(), false, nullptr, 1, true},
      {"update failed", offline, false, nullptr, 1, false},
      {"form failed", brokenForm, false, nullptr, 1, false},
      {"consented", Eea(), true, "Consent", 1, true},
      {"declined", Eea(), true, "Do not consent", 1, false},
      {"closed unanswered", Eea(), true, "Close", 0, std::nullopt},
      {"a test device gets the debug region", testDevice, true, "Consent", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Run(c.options);
    EXPECT_EQ(FormShown(), c.form);
    if (c.tap) Do(std::string("tap-label ") + c.tap);
    // A full second, so that a second notice arriving late would still be counted.
    Advance(1);
    EXPECT_EQ(notices_, c.notices);
    // An empty optional differs from false, which keeps ads that did not start apart from ads
    // started without consent.
    EXPECT_EQ(platform::ads::AdSdk::CurrentSetup().hasUserConsent, c.consented);
    EXPECT_FALSE(FormShown());
    // Clearing the preferences makes the next case a first start again, and the counter goes back
    // by hand below because Run does not reset it.
    engine::Prefs::DeleteAll();
    EndEngine();
    notices_ = 0;
  }
}

TEST_F(ConsentTest, OutsideTheEeaTwoUsStatesGetTheCustomPanelAskedOncePerInstallation) {
  Run(ConsentSdk::Options(), "Virginia");
  EXPECT_EQ(TarvoGdprManager::GdprType(), TarvoGdprType::Custom);
  EXPECT_EQ(engine::Prefs::GetInt("com.tarvo.isCustomGdprRegion"), 1);
  Restart(ConsentSdk::Options(), "Virginia");
  engine::SceneObject& button = PrivacyButton();
  Advance(0.1);
  EXPECT_TRUE(button.ActiveSelf());
  EXPECT_EQ(TextAt(PathOf(button)), "Privacy Settings");
  Do("tap " + PathOf(button));
  EXPECT_TRUE(Engine().FindByPath(kPanel)->ActiveSelf());
  EXPECT_EQ(TextAt(std::string(kPanel) + "/Panel/Header"), "Welcome!");
  // The first run had to ask to learn about Virginia, so this count covers only what came after
  // the restart.
  EXPECT_EQ(IpGeolocation::Requests(), 0) << "the stored answer serves";

  // Elsewhere in the US there are no privacy options: a button made before the notice hides
  // itself when it comes, one made after at once.
  engine::Prefs::DeleteAll();
  EndEngine();
  ConsentSdk::SetOptions(ConsentSdk::Options());
  IpGeolocation::Options texas;
  // Virginia's stored answer has been deleted by now; otherwise it would serve again and this one
  // would not be asked for.
  texas.answer = R"({"country": "US", "region": "Texas"})";
  IpGeolocation::SetOptions(texas);
  Engine();
  engine::SceneObject& early = PrivacyButton();
  Advance(0.5);
  EXPECT_FALSE(early.ActiveSelf());
  EXPECT_FALSE(PrivacyButton().ActiveSelf());
  // The default of -1 tells a stored 0 from nothing stored: a "no" is kept just like a "yes".
  EXPECT_EQ(engine::Prefs::GetInt("com.tarvo.isCustomGdprRegion", -1), 0);
}

TEST_F(ConsentTest, AFailedRegionRequestCountsAsNoCustomRegionAndIsAskedAgain) {
  struct Case {
    const char* name;
    IpGeolocation::Options service;
  };
  // Two kinds of failure: the service gives no answer at all, or gives one that does not parse.
  IpGeolocation::Options offline, garbled;
  offline.error = "No network";
  garbled.answer = "<html>busy</html>";
  for (const Case& c : {Case{"offline", offline}, Case{"not JSON", garbled}}) {
    SCOPED_TRACE(c.name);
    ConsentSdk::SetOptions(ConsentSdk::Options());
    IpGeolocation::SetOptions(c.service);
    Engine();
    EXPECT_EQ(TarvoGdprManager::GdprType(), TarvoGdprType::None);
    // The repeated question must be served from the first result, which the request count below
    // confirms.
    EXPECT_EQ(TarvoGdprManager::GdprType(), TarvoGdprType::None);
    EXPECT_EQ(IpGeolocation::Requests(), 1) << "asked once in a run";
    EXPECT_TRUE(log_.Has("Exception : "));
    // Unlike the 0 kept for Texas, a failure stores nothing, so a later run can ask again.
    EXPECT_FALSE(engine::Prefs::HasKey("com.tarvo.isCustomGdprRegion"));
    EndEngine();
  }
}

TEST_F(ConsentTest, ARegionAnswerLaterThanTheTimeOutFailsAndAnEmptyOneIsStored) {
  struct Case {
    const char* name;
    double delay;
    bool neverAnswers;
    const char* answer;
    TarvoGdprType type;
    int stored;  // -1: nothing stored, so the next run asks again
  };
  const char* california = R"({"country": "US", "region": "California"})";
  // Against the limit of 0.2 seconds set below, 0.05 is in time and 0.6 is too late. An empty
  // answer still counts as an answer, so it stores 0, while a time-out stores nothing.
  const Case cases[] = {
      {"in time", 0.05, false, california, TarvoGdprType::Custom, 1},
      {"too slow", 0.6, false, california, TarvoGdprType::None, -1},
      {"never answers", 0, true, california, TarvoGdprType::None, -1},
      {"empty answer", 0, false, "", TarvoGdprType::None, 0},
  };
  engine::Settings& settings = engine::Settings::Global();
  settings.SetFlag("ip_geolocation_timeout", "0.2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log spans the cases, so a time-out message left by an earlier one would break the check
    // that two of them log none.
    log_.Clear();
    ConsentSdk::SetOptions(ConsentSdk::Options());
    IpGeolocation::Options service;
    service.answer = c.answer;
    service.delay = c.delay;
    service.neverAnswers = c.neverAnswers;
    IpGeolocation::SetOptions(service);
    const int before = IpGeolocation::Requests();
    Engine();
    // No time is advanced between the start and this call, so the answer or the time-out must be
    // settled by the time it returns.
    EXPECT_EQ(TarvoGdprManager::GdprType(), c.type);
    EXPECT_EQ(IpGeolocation::Requests(), before + 1);
    EXPECT_EQ(engine::Prefs::GetInt("com.tarvo.isCustomGdprRegion", -1), c.stored);
    // The message is expected in exactly the cases that store nothing.
    EXPECT_EQ(log_.Has("Exception : No answer within 0.2 seconds."), c.stored == -1);
    engine::Prefs::DeleteAll();
    EndEngine();
  }
  // The settings are global and outlive the engine, so the short limit would otherwise stay in
  // force for later tests.
  settings.SetFlag("ip_geolocation_timeout", "5");
}

TEST_F(ConsentTest, TheDoNotSellSwitchStoresItsChoiceAndThePanelOpensItsLinks) {
  Run(ConsentSdk::Options(), "California");
  // Set after the start but before the panel opens; the German texts below show that the language
  // is read after this point.
  Engine().Facts().systemLanguage = "German";
  TarvoGdprManager::OpenCustomGdpr();
  const std::string panel = std::string(kPanel) + "/Panel";
  EXPECT_EQ(TextAt(panel + "/Header"), "Herzlich willkommen!");
  EXPECT_EQ(TextAt(panel + "/Accept"), "AKZEPTIEREN UND FORTFAHREN");
  EXPECT_EQ(TextAt(PathOf(PrivacyButton())), "Datenschutzeinstellungen");

  const std::string knob = panel + "/DoNotSell/Switch/Handle";
  // Taken before the tap, because the switch mirrors its handle: one designed at x = -20, say,
  // must stand at 20 when on.
  const engine::Vec2 designed =
      engine::RectTransform::Of(*Engine().FindByPath(knob)).AnchoredPosition();
  Do("tap " + panel + "/DoNotSell/Switch");
  EXPECT_EQ(engine::Prefs::GetInt(TarvoGdprManager::DO_NOT_SELL_KEY), 1);
  EXPECT_TRUE(TarvoGdprManager::IsDoNotSell());
  EXPECT_EQ(engine::RectTransform::Of(*Engine().FindByPath(knob)).AnchoredPosition().x,
            -designed.x);
  EXPECT_EQ(Engine()
                .FindByPath(panel + "/DoNotSell/Switch")
                ->GetComponent<engine::Image>()
                ->GetSprite()
                .name,
            "UI/switch_on");

  // A tap on the words of the terms link opens its page; a tap beside the links does nothing.
  auto& description = *Engine().FindByPath(panel + "/Description")->GetComponent<engine::Label>();
  const engine::Rect box = engine::RectTransform::Of(description.Owner()).LocalRect();
  // Offsets run right and down from the label's upper left corner, while local coordinates run
  // upwards, hence MaxY() minus y. With box.x = -100 and MaxY() = 50, {1, 1} becomes (-99, 49)
  // before the change to world space.
  auto tapAt = [&](engine::Vec2 fromUpperLeft) {
    engine::Vec3 world = description.Owner().GetTransform().LocalToWorld(
        {box.x + fromUpperLeft.x, box.MaxY() - fromUpperLeft.y, 0});
    Engine().GetInput().QueueTap(description.Owner(), engine::Vec2{world.x, world.y});
    Advance(0.05);
  };
  // Finds the first linked piece of the laid-out text and taps its centre, so the test needs no
  // fixed position for the words. The break keeps it to one tap.
  for (const auto& piece : description.Layout().Pieces()) {
    if (piece.style.link.empty()) continue;
    tapAt(piece.box.Center());
    break;
  }
  tapAt({1, 1});
  // The list holds one address after two taps, which also proves that the tap in the corner opened
  // nothing.
  EXPECT_EQ(engine::Application::OpenedUrls(),
            std::vector<std::string>{"https://vantora.invalid/terms"});

  Do("tap " + panel + "/Accept");
  EXPECT_FALSE(Engine().FindByPath(kPanel)->ActiveSelf());
  // Accepting only closes the panel; the choice was stored by the switch and must survive.
  EXPECT_EQ(engine::Prefs::GetInt(TarvoGdprManager::DO_NOT_SELL_KEY), 1);
}

TEST_F(ConsentTest, PrivacyOptionsWithoutAFormLogTheLoadError) {
  Run(ConsentSdk::Options());
  TarvoGdprManager::ShowPrivacyOptionsForm();
  Advance(0.5);
  EXPECT_FALSE(FormShown());
  // With no form on offer the request ends in the log and leaves the screen as it was.
  EXPECT_TRUE(log_.Has("Loading consent form with error: No available form can be built."));
}

TEST_F(ConsentTest, TheRegionScreenShowsInListedCountriesAndCaliforniaAndIsPassedOnce) {
  struct Case {
    const char* name;
    IpGeolocation::Options service;
    bool shown;
    const char* suffix;
    bool passed;
  };
  auto answer = [](const char* text) {
    IpGeolocation::Options options;
    options.answer = text;
    return options;
  };
  IpGeolocation::Options offline;
  offline.error = "No network";
  // The suffix marks California's events only. An answer without a country, or an empty one, hides
  // the screen but still counts as passed; only the failed request leaves the check open for the
  // next call.
  const Case cases[] = {
      {"Germany", answer(R"({"country": "DE", "region": "Hesse"})"), true, "", true},
      {"California", answer(R"({"country": "US", "region": "California"})"), true, "_US_Ca", true},
      {"Virginia", answer(R"({"country": "US", "region": "Virginia"})"), false, "", true},
      {"no country", answer("{}"), false, "", true},
      {"empty answer", answer(""), false, "", true},
      {"offline", offline, false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IpGeolocation::SetOptions(c.service);
    Engine().Facts().systemLanguage = "French";
    int continued = 0;
    // The callback must run once either way: straight on when no screen is needed, or after Accept
    // when one is shown.
    GdprController::ControlAndShowGdprPanel([&] { ++continued; });
    Advance(0.1);
    if (c.shown) {
      EXPECT_EQ(continued, 0);
      // The blank before the exclamation mark is a no-break space, so an ordinary one would not
      // match.
      EXPECT_EQ(TextAt("Gdpr/Screen/Panel/Header"), "Bienvenue\u00A0!");
      EXPECT_EQ(AnalyticsEvents().back(), std::string("c_open_game") + c.suffix);
      Do("tap Gdpr/Screen/Panel/Accept");
      EXPECT_EQ(AnalyticsEvents().back(), std::string("c_allow_consent") + c.suffix);
    }
    EXPECT_EQ(continued, 1);
    Advance(0.1);
    EXPECT_EQ(Engine().FindByPath("Gdpr"), nullptr);
    EXPECT_EQ(engine::Prefs::HasKey(GdprController::KEY_GDPR_CONTROL), c.passed);

    // Once passed, the next call goes straight on; a failed one asks again.
    GdprController::ControlAndShowGdprPanel([&] { ++continued; });
    EXPECT_EQ(continued, 2);
    // A passed check needs no second request, so the total stays 1; the failed one asks again,
    // making 2.
    EXPECT_EQ(IpGeolocation::Requests(), c.passed ? 1 : 2);
    engine::Prefs::DeleteAll();
    EndEngine();
  }
  // The log is not cleared between the cases, so the offline case's message can still be checked
  // here.
  EXPECT_TRUE(log_.Has("Exception : No network"));
}

}  // namespace
}  // namespace gameplaytest
