// CodelessIAPAutoPriceBinder fills the price labels of the codeless purchase buttons below it
// with the store's localized prices: each time it becomes active it writes the loading text,
// then tries every `retryInterval` seconds (scaled time) until the store has started and at
// least one label has its price, and after `timeout` seconds writes the unavailable text. Labels
// whose product had no price when the others got theirs keep the loading text. Main thread
// only; the engine owns it, the buttons belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "platform/store/CodelessIAPButton.h"

namespace game {

class IAPPriceLabel;

class CodelessIAPAutoPriceBinder : public engine::Behaviour {
 public:
  // Set in the scene.
  float retryInterval = 0.5f;
  float timeout = 15;
  std::string loadingText = "...";
  std::string unavailableText = "N/A";

 protected:
  // Collects the codeless purchase buttons below, inactive ones included.
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine Bind();
  bool TryBind();
  void SetAll(const std::string& text);
  static IAPPriceLabel* LabelOf(platform::store::CodelessIAPButton& button);

  std::vector<engine::Ref<platform::store::CodelessIAPButton>> _buttons;

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(CodelessIAPAutoPriceBinder, (engine::Behaviour),
                       (retryInterval, timeout, loadingText, unavailableText), (), ())
};

}  // namespace game
