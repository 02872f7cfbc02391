// The settings panel's behaviour on the main scene: the switches and their icons, the support
// mail, the social links with their web fallback, the share sheet and the policy pages; and the
// quit confirmation's answers.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/audio/AudioSystem.h"
#include "foundation/AudioManager.h"
#include "platform/share/ShareSheet.h"
#include "story/data/DataManagerNEW.h"
#include "tests/support/game/TownTest.h"
#include "town/PopupWarningQuitGame.h"
#include "town/SettingsManager.h"

namespace towntest {
namespace {

using game::SettingsManager;
using Tarvo::TarvoLibs::Utils::AudioManager;

// The helpers read back what the panel did to the engine, such as sprite names, opened addresses,
// played clips and the mixer's level, so a test can press a button and then look at the effect.
// Opened addresses and played clips pile up over a test, which is why the tests compare sizes and
// counts or read the last entry.
class SettingsTest : public TownTest {
 protected:
  // The scene's settings panel.
  SettingsManager& Settings() {
    // The call is made for its effect: the game must be running before the panel's instance is
    // dereferenced below.
    Engine();
    return *SettingsManager::instance();
  }
  std::string Icons() {
    return Settings().iconSound->GetSprite().name + " " + Settings().iconMusic->GetSprite().name;
  }
  std::vector<std::string> Urls() { return engine::Application::OpenedUrls(); }
  int Clicks() {
    int clicks = 0;
    for (const auto& play : engine::AudioSystem::Current().Played()) {
      // The comparison adds 1 or 0, so each played clip with "click" in its name counts once.
      clicks += play.clip.find("click") != std::string::npos;
    }
    return clicks;
  }
  float SoundVolume() {
    // Starts at a value no test expects (they look for -80 and 0), so a read that left it alone
    // could not pass for a result.
    float db = 1;
    AudioManager::instance()->masterMixer->GetFloat("soundvol", db);
    return db;
  }
};

TEST_F(SettingsTest, ThePanelSlidesInWithSwitchesThatInvertTheAudioSettings) {
  Engine();
  // Stored in a first run that is then ended, so the panel of the second run has to pick the
  // setting up at its start. Only music is switched off, hence the mixed pair of icons.
  engine::Prefs::SetInt("musicOn", 0);
  EndEngine();
  SettingsManager& settings = Settings();
  EXPECT_EQ(Icons(), "UI/sound_on UI/music_off");
  EXPECT_EQ(settings.topBluredImage->GetColor().a, 0);
  EXPECT_FALSE(settings.restoreButton->ActiveSelf());

  ASSERT_TRUE(Do("tap TopBar/SettingsButton"));
  Advance(1.6);
  EXPECT_FLOAT_EQ(settings.mainContainer->GetTransform().Position().y, 0);
  EXPECT_FLOAT_EQ(settings.topBluredImage->GetColor().a, 1);
  const std::string panel = "Town/Settings/MainContainer/";
  // Counted after the panel has opened, so the tap on the settings button is not part of the
  // difference.
  const int clicks = Clicks();
  ASSERT_TRUE(Do("tap " + panel + "Sound"));
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(engine::Prefs::GetInt("soundOn"), 0);
  EXPECT_EQ(SoundVolume(), -80);
  ASSERT_TRUE(Do("tap " + panel + "Music"));
  EXPECT_EQ(engine::Prefs::GetInt("musicOn"), 1);
  EXPECT_EQ(Icons(), "UI/sound_off UI/music_on");
  // Called directly this time. The second press undoes the first: the level returns from -80 to 0,
  // and the music switch keeps its own state.
  settings.ButtonSound_Clicked();
  EXPECT_EQ(SoundVolume(), 0);
  EXPECT_EQ(Icons(), "UI/sound_on UI/music_on");
}

TEST_F(SettingsTest, TheSupportMailCarriesTheDeviceDetailsEscaped) {
  Settings().ButtonSupport_Clicked();
  ASSERT_EQ(Urls().size(), 1u);
  const std::string url = Urls()[0];
  // A search from the end that may start only at 0 finds the text only at the very front, so this
  // is a prefix check. The prefix stops at "Model:" because the device's own details follow.
  EXPECT_EQ(url.rfind("mailto:support@vantora.invalid?subject=FEEDBACK/"
                      "SUGGESTION%20for%20VANTORA%202&body=Please%20Enter%20your%20message%20"
                      "here%0A%0A%0A%0A________%0A%0APlease%20Do%20Not%20Modify%20This%0A%0AModel:",
                      0),
            0u)
      << url;
  EXPECT_NE(url.find("%0A%0AApplication%20Version:%20" + engine::Application::Version() +
                     "%0A%0A________"),
            std::string::npos)
      << url;
  // This escape works on a whole address: the space, the percent sign and each byte of a non-ASCII
  // letter are encoded (the two bytes C3 A9 give %C3%A9), while ? = & / : # stay. Text put inside
  // a query field therefore needs a stricter encoding, which the next test checks.
  EXPECT_EQ(SettingsManager::EscapeUriString("a b%c\xC3\xA9?x=1&y=/:#"),
            "a%20b%25c%C3%A9?x=1&y=/:#");
}

// Device details holding a query's own characters stay inside the body.
TEST_F(SettingsTest, TheSupportMailEncodesTheDetailsItInserts) {
  struct Case {
    const char* model;
    const char* encoded;
  };
  const Case cases[] = {{"Tom & Jerry", "Tom%20%26%20Jerry"},
                        {"Box #5", "Box%20%235"},
                        {"Pro+ Max", "Pro%2B%20Max"},
                        {"a=b?c/d", "a%3Db%3Fc%2Fd"}};
  SettingsManager& settings = Settings();
  for (const Case& c : cases) {
    // One text serves as both model and version, so each case covers two places in the body. The
    // facts change while the game runs, so the mail has to read them at the press.
    engine::Engine::Current().Facts().deviceModel = c.model;
    engine::Engine::Current().Facts().version = c.model;
    settings.ButtonSupport_Clicked();
    const std::string url = Urls().back();
    EXPECT_NE(url.find("Model:%20" + std::string(c.encoded) + "%0A%0AOS:"), std::string::npos)
        << url;
    EXPECT_NE(url.find("Version:%20" + std::string(c.encoded) + "%0A%0A________"),
              std::string::npos)
        << url;
    // A bare # would start the address's fragment and cut the body short.
    EXPECT_EQ(url.find('#'), std::string::npos) << url;
    // A second & would end the body and begin another field. The search starts one past the & of
    // "&body=", so that one is not found again.
    EXPECT_EQ(url.find('&', url.find("&body=") + 1), std::string::npos) << url;
  }
}

TEST_F(SettingsTest, ASocialButtonFallsBackToTheWebOnlyWhenTheGameStayedInFront) {
  SettingsManager& settings = Settings();
  settings.ButtonTwitter_Clicked();
  EXPECT_EQ(Urls(), std::vector<std::string>{"twitter://user?screen_name=vantora"});
  // Nothing is added 0.9 s after the press, and the web page is there at 1.1 s, which places the
  // fallback at about one second.
  Advance(0.9);
  EXPECT_EQ(Urls().size(), 1u);
  Advance(0.2);
  EXPECT_EQ(Urls().back(), "https://twitter.vantora.invalid/vantora") << "the app did not open";

  // The app took over: the game was paused (or only resumed) within the second.
  for (const char* step : {"pause", "resume"}) {
    // Each round expects one more address, the app's own. The step comes 0.3 s after the press and
    // the wait ends at 1.3 s, past the moment at which the web page would have opened.
    const size_t before = Urls().size();
    settings.ButtonInstagram_Clicked();
    Advance(0.3);
    ASSERT_TRUE(Do(step));
    Advance(1);
    EXPECT_EQ(Urls().size(), before + 1) << step;
    EXPECT_EQ(Urls().back(), "instagram://user?username=vantora");
  }
  // The pauses and resumes of the earlier presses must not count for this one, so the web page
  // opens again.
  settings.ButtonFacebook_Clicked();
  Advance(1.1);
  EXPECT_EQ(Urls().back(), "https://facebook.vantora.invalid/vantora");
}

TEST_F(SettingsTest, ShareAndThePolicyPages) {
  SettingsManager& settings = Settings();
  settings.ButtonShare_Clicked();
  const auto shares = platform::share::ShareSheet::Shares();
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].at("title").as_string(), "Vantora 2");
  EXPECT_EQ(shares[0].at("text").as_string(),
            "Check this game out!\nhttps://vantora.invalid/share");
  // Counted after the share, so a sound of that button could not disturb the comparison.
  const int clicks = Clicks();
  settings.ButtonTermsOfUse_Clicked();
  settings.ButtonPrivacyPolicy_Clicked();
  EXPECT_EQ(Urls(), (std::vector<std::string>{"https://vantora.invalid/terms",
                                              "https://vantora.invalid/privacy"}));
  EXPECT_EQ(Clicks(), clicks) << "the page links play no click";
}

TEST_F(SettingsTest, ThePrivacyButtonHidesWhereNoPrivacyOptionsApply) {
  Settings();
  Advance(1);
  Menu().ShowSettings();
  engine::SceneObject* button =
      Engine().FindByPath("Town/Settings/MainContainer/PrivacySettingsButton");
  ASSERT_TRUE(button);
  // The button may go some time after the panel is shown, so the test polls for up to 10 s. The
  // pointer is checked first because the condition dereferences it.
  ASSERT_TRUE(AdvanceUntil([button] { return !button->ActiveSelf(); }, 10));
}

class QuitDialogTest : public TownTest {
 protected:
  // Returns a reference that turns false once the popup is destroyed, so a test can hold it across
  // the closing and ask whether the popup is gone.
  engine::Ref<game::PopupWarningQuitGame> Open() {
    return engine::Ref<game::PopupWarningQuitGame>(
        &ShowPopup<game::PopupWarningQuitGame>("Popups/PopupWarningQuitGame"));
  }
};

TEST_F(QuitDialogTest, CancelAndTheBackKeyCloseItAndYesQuits) {
  for (const char* how : {"tap-label CANCEL", "back"}) {
    SCOPED_TRACE(how);
    // Both rounds share one fixture, so the count of closings is set back before each popup.
    closed_ = 0;
    auto popup = Open();
    ASSERT_EQ(TopPopup(), &popup->Owner());
    ASSERT_TRUE(Do(how));
    EXPECT_FALSE(popup);
    EXPECT_EQ(closed_, 1);
    EXPECT_FALSE(engine::Engine::Current().QuitRequested());
  }
  Open();
  ASSERT_TRUE(Do("tap-label YES"));
  EXPECT_TRUE(Engine().HasQuit());
}

}  // namespace
}  // namespace towntest
