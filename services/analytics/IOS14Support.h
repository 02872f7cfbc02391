// IOS14Support stands for the other platform's tracking-permission prompt, which this desktop
// build never shows: a plain class whose construction does nothing. Any thread; it owns nothing.
#pragma once

namespace game {

class IOS14Support {
 public:
  IOS14Support() = default;
};

}  // namespace game
