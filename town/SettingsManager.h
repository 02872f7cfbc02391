// SettingsManager runs the settings panel of the menu screen: the sound and music switches, a
// support mail with the device's details, three social-network buttons that open the network's
// app and, when the game was not left within a second, its web page, a share button, the terms
// of use and privacy policy pages, and a restore button that stays hidden. The navigation slides
// the panel in and out through it. The addresses are settings (DefineSettings). A single-instance
// behaviour of the main scene; main thread only; the engine owns it, its images belong to the
// scene.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "foundation/SingletonBehaviour.h"

namespace engine {
class Settings;
}

namespace game {

class SettingsManager : public Tarvo::TarvoLibs::Utils::SingletonBehaviour<SettingsManager> {
 public:
  // Set in the scene.
  engine::Ref<engine::Image> topBluredImage;
  engine::Ref<engine::SceneObject> mainContainer;
  engine::Ref<engine::Image> iconSound;
  engine::Sprite spriteSoundOn, spriteSoundOff;
  engine::Ref<engine::Image> iconMusic;
  engine::Sprite spriteMusicOn, spriteMusicOff;
  engine::Ref<engine::SceneObject> restoreButton;

  // The game's share link, from the settings.
  std::string hyperURL;
  // Set whenever the application is paused or resumed.
  bool leftApp = false;

  static void DefineSettings(engine::Settings& settings);

  // Slides the panel's content in and fades the top image in.
  void AnimateAndShow();
  // Slides the content out (the panel's object is deactivated when it is gone) and fades the top
  // image out.
  void CloseElements();

  void ButtonSound_Clicked();
  void ButtonMusic_Clicked();
  void ButtonSupport_Clicked();
  void ButtonTwitter_Clicked();
  void ButtonInstagram_Clicked();
  void ButtonFacebook_Clicked();
  void ButtonShare_Clicked();
  void ButtonTermsOfUse_Clicked();
  void ButtonPrivacyPolicy_Clicked();
  // Opens `appUrl`, and `webUrl` 1 s of scaled time later unless the game was paused or resumed
  // meanwhile (the network's app took over).
  void OpenSocialFuture(const std::string& appUrl, const std::string& webUrl);

  // `text` percent-encoded as a URI string: unreserved and reserved characters stay, every other
  // byte (spaces, line breaks, "%", letters beyond ASCII) becomes %XX.
  static std::string EscapeUriString(std::string_view text);

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  void ShowSwitches();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(SettingsManager,
                       (Tarvo::TarvoLibs::Utils::SingletonBehaviour<SettingsManager>),
                       (topBluredImage, mainContainer, iconSound, spriteSoundOn, spriteSoundOff,
                        iconMusic, spriteMusicOn, spriteMusicOff, restoreButton),
                       (), ())
};

}  // namespace game
