/*
 * Installs the single instance as the source of capping values and reads the rating prompt's turns
 * out of a bracketed text.
 */
#include "services/FirebaseRemoteConfigController.h"

#include <charconv>
#include <cstdint>
#include <vector>

namespace game {

void FirebaseRemoteConfigController::Awake() {
  SingletonBehaviour::Awake();
  // A second copy stops here, so it does not replace the first as the source.
  if (instance() != this) return;
  Owner().MarkSurvivesSceneChange();
  Tarvo::TarvoLibs::Utils::MyUtil::SetCappingValues(engine::Ref<engine::Behaviour>(this));
}

int FirebaseRemoteConfigController::GetRateScreenShowLevel(int index) const {
  constexpr int kFallback = 5;
  std::string text;
  for (char c : rate_us_android) {
    if (c != '[' && c != ']' && c != ' ') text += c;
  }
  // "[4, 5, 5]" splits into 4, 5 and 5, so index 0 gives 4 and index 3 falls back.
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == ',') {
      pieces.emplace_back();
    } else {
      pieces.back() += c;
    }
  }
  if (index < 0 || static_cast<size_t>(index) >= pieces.size()) return kFallback;
  std::string piece = pieces[static_cast<size_t>(index)];
  if (!piece.empty() && piece[0] == '+') piece.erase(0, 1);
  int16_t value = 0;
  auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // from_chars must consume the whole piece and fit 16 bits: "4x" and "40000" both give 5.
  if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) {
    return kFallback;
  }
  return value;
}

}  // namespace game
