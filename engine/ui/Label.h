// Label is a UI behaviour that shows a text. Main thread only; owned by its object.
#pragma once

#include <string>

#include "engine/Behaviour.h"

namespace engine {

class Label : public Behaviour {
 public:
  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

}  // namespace engine
