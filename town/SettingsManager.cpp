/*
 * Drives the settings panel: switches, outgoing links and the slide in and out. Each address lives
 * in a Link record and is resolved by Value, which prefers the configured setting over the
 * built-in fallback. DefineSettings therefore has to run before these settings are looked up with
 * their defaults in place. Button handlers hold no state of their own: the switches are read back
 * from AudioManager after every change, and the social buttons share the leftApp flag between
 * OpenSocialFuture and OnApplicationPause. AnimateAndShow and CloseElements animate the same
 * container and image, so each cancels the other's tweens first.
 */
#include "town/SettingsManager.h"

#include <array>
#include <string_view>

#include "engine/Application.h"
#include "engine/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "foundation/AudioManager.h"
#include "foundation/WaitAndDoUtil.h"
#include "platform/share/ShareSheet.h"
#include "town/MenuManagerNEW.h"

namespace game {
namespace {

using Tarvo::TarvoLibs::Utils::AudioManager;

// An outgoing address: the name of its setting, the value used when that setting is empty, and the
// help text handed to Settings::Define.
struct Link {
  const char* setting;
  const char* fallback;
  const char* help;
};
constexpr Link kSupportAddress{"support_email", "support@vantora.invalid",
                               "the address of the settings panel's support mail"};
constexpr Link kShareLink{"share_link", "https://vantora.invalid/share",
                          "the game's link in the share text"};
// The policy pages are the consent texts' settings (defined there); the fallbacks are theirs.
constexpr Link kTermsOfUse{"terms_url", "https://vantora.invalid/terms", "the terms-of-use page"};
constexpr Link kPrivacyPolicy{"privacy_url", "https://vantora.invalid/privacy",
                              "the privacy-policy page"};
constexpr Link kTwitterApp{"twitter_app_url", "twitter://user?screen_name=vantora",
                           "the maker's account in the Twitter app"};
constexpr Link kTwitterWeb{"twitter_web_url", "https://twitter.vantora.invalid/vantora",
                           "the maker's Twitter page on the web"};
constexpr Link kInstagramApp{"instagram_app_url", "instagram://user?username=vantora",
                             "the maker's account in the Instagram app"};
constexpr Link kInstagramWeb{"instagram_web_url", "https://instagram.vantora.invalid/vantora",
                             "the maker's Instagram page on the web"};
constexpr Link kFacebookApp{"facebook_app_url", "fb://page/vantora",
                            "the maker's page in the Facebook app"};
constexpr Link kFacebookWeb{"facebook_web_url", "https://facebook.vantora.invalid/vantora",
                            "the maker's Facebook page on the web"};
// DefineSettings walks this list, so a new Link has to be added here as well or its setting is not
// defined by this class. The two policy links stay out because the consent texts already define
// them.
constexpr std::array kLinks{kSupportAddress, kShareLink,    kTwitterApp,  kTwitterWeb,
                            kInstagramApp,   kInstagramWeb, kFacebookApp, kFacebookWeb};

// Falls back when the setting is empty, so clearing an address restores the built-in one rather
// than disabling its button.
std::string Value(const Link& link) {
  std::string value = engine::Settings::Global().Get(link.setting);
  return value.empty() ? link.fallback : value;
}

// Characters a URI string keeps as they are: the unreserved ones, then the reserved ones.
constexpr std::string_view kUriKept =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=";
// The first 66 characters are the unreserved ones: 52 letters, 10 digits and the four marks
// "-._~". The count depends on the order of kUriKept, so inserting or moving characters there
// means adjusting it.
constexpr std::string_view kValueKept = kUriKept.substr(0, 66);

// `text` with every byte outside `kept` as %XX.
std::string PercentEncode(std::string_view text, std::string_view kept) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    if (kept.find(c) != std::string_view::npos) {
      out += c;
    } else {
      // The unsigned cast keeps the table index in range where char is signed: byte 0xE9 gives
      // "%E9", high half 14 and low half 9, instead of a negative index. Text in UTF-8 is encoded
      // byte by byte, so one letter can become several %XX groups.
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

// The container's heights in world units of the screen: slid in, its bottom is the screen's; slid
// out, it lies well below the screen.
constexpr float kShownHeight = 0;
constexpr float kHiddenHeight = -1248;

}  // namespace

void SettingsManager::DefineSettings(engine::Settings& settings) {
  for (const Link& link : kLinks) settings.Define(link.setting, link.fallback, link.help);
}

// The share link is resolved once here, while the other addresses are looked up at each click, so
// a later change of "share_link" does not reach hyperURL.
void SettingsManager::Awake() {
  SingletonBehaviour::Awake();
  hyperURL = Value(kShareLink);
}

// The image starts fully transparent so that the first AnimateAndShow has something to fade in
// from.
void SettingsManager::Start() {
  ShowSwitches();
  topBluredImage->SetAlpha(0);
  restoreButton->SetActive(false);
}

// Without an AudioManager both switches are drawn as on. The icons are derived from its state
// rather than toggled, so they cannot drift from it.
void SettingsManager::ShowSwitches() {
  AudioManager* audio = AudioManager::instance();
  const bool soundOn = !audio || audio->SoundOn();
  const bool musicOn = !audio || audio->MusicOn();
  iconSound->SetSprite(soundOn ? spriteSoundOn : spriteSoundOff);
  iconMusic->SetSprite(musicOn ? spriteMusicOn : spriteMusicOff);
}

// The argument is ignored: a pause and a resume both count as having left, which also covers the
// player returning before the one-second check.
void SettingsManager::OnApplicationPause(bool) { leftApp = true; }

void SettingsManager::AnimateAndShow() {
  engine::Transform& container = mainContainer->GetTransform();
  // A slide-out that was still running would pull the container back down and then deactivate the
  // panel the player has just reopened.
  engine::Tweens::Kill(container);
  engine::Tweens::Kill(*topBluredImage);
  engine::Tweens::MoveY(container, kShownHeight, 1);
  // The fade waits half a second and then lasts one, so it ends 0.5 s after the container has
  // arrived.
  engine::UiTweens::Fade(*topBluredImage, 1, 1).SetDelay(0.5);
}

void SettingsManager::CloseElements() {
  engine::Transform& container = mainContainer->GetTransform();
  engine::Tweens::Kill(container);
  engine::Tweens::Kill(*topBluredImage);
  // The panel is looked up now and held by Ref, because it may be gone when the slide ends a
  // second later. Without a menu the Ref stays empty and nothing is deactivated.
  engine::Ref<engine::SceneObject> panel;
  if (MenuManagerNEW* menu = MenuManagerNEW::instance()) panel = menu->canvasSettings;
  // Deactivation has to wait for the end of the slide, otherwise the panel would vanish before the
  // movement could be seen.
  engine::Tweens::MoveY(container, kHiddenHeight, 1).OnComplete([panel] {
    if (panel) panel->SetActive(false);
  });
  engine::UiTweens::Fade(*topBluredImage, 0, 0.5);
}

void SettingsManager::ButtonSound_Clicked() {
  AudioManager::PlayButtonClick();
  if (AudioManager* audio = AudioManager::instance()) audio->SetSoundOn(!audio->SoundOn());
  ShowSwitches();
}

void SettingsManager::ButtonMusic_Clicked() {
  AudioManager::PlayButtonClick();
  if (AudioManager* audio = AudioManager::instance()) audio->SetMusicOn(!audio->MusicOn());
  ShowSwitches();
}

void SettingsManager::ButtonSupport_Clicked() {
  AudioManager::PlayButtonClick();
  // Spaces become %20 and the slash stays, giving "FEEDBACK/SUGGESTION%20for%20VANTORA%202". The
  // reserved characters are kept, so this encoding suits only fixed text without "&" or "#".
  const std::string subject = EscapeUriString("FEEDBACK/SUGGESTION for VANTORA 2");
  // The inserted details are values of the query: a "&", "#" or "+" in them must not end it.
  const std::string body =
      EscapeUriString(
          "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify "
          "This\n\nModel: ") +
      PercentEncode(engine::Application::DeviceModel(), kValueKept) + EscapeUriString("\n\nOS: ") +
      PercentEncode(engine::Application::OperatingSystem(), kValueKept) +
      EscapeUriString("\n\nApplication Version: ") +
      PercentEncode(engine::Application::Version(), kValueKept) + EscapeUriString("\n\n________");
  engine::Application::OpenUrl("mailto:" + Value(kSupportAddress) + "?subject=" + subject +
                               "&body=" + body);
}

void SettingsManager::ButtonTwitter_Clicked() {
  OpenSocialFuture(Value(kTwitterApp), Value(kTwitterWeb));
}

void SettingsManager::ButtonInstagram_Clicked() {
  OpenSocialFuture(Value(kInstagramApp), Value(kInstagramWeb));
}

void SettingsManager::ButtonFacebook_Clicked() {
  OpenSocialFuture(Value(kFacebookApp), Value(kFacebookWeb));
}

void SettingsManager::OpenSocialFuture(const std::string& appUrl, const std::string& webUrl) {
  // Cleared before the app link is opened, so that a pause caused by that link is not wiped out
  // and an earlier one does not suppress the web page.
  leftApp = false;
  engine::Application::OpenUrl(appUrl);
  // webUrl is captured by value because the callers pass temporaries that are destroyed long
  // before the second is over.
  Tarvo::TarvoLibs::Utils::WaitAndDoUtil::WaitAndDo(*this, 1, [this, webUrl] {
    if (!leftApp) engine::Application::OpenUrl(webUrl);
  });
}

void SettingsManager::ButtonShare_Clicked() {
  AudioManager::PlayButtonClick();
  platform::share::ShareSheet::Share("Check this game out!\n" + hyperURL, "Vantora 2");
}

void SettingsManager::ButtonTermsOfUse_Clicked() {
  engine::Application::OpenUrl(Value(kTermsOfUse));
}

void SettingsManager::ButtonPrivacyPolicy_Clicked() {
  engine::Application::OpenUrl(Value(kPrivacyPolicy));
}

std::string SettingsManager::EscapeUriString(std::string_view text) {
  return PercentEncode(text, kUriKept);
}

}  // namespace game
