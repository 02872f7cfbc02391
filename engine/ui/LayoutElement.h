// LayoutElement marks a child of a layout group that the group leaves where it is (and that
// child counts that honour the flag skip). Main thread only; owned by its SceneObject.
#pragma once

#include "engine/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
 public:
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore) { ignoreLayout_ = ignore; }

 private:
  bool ignoreLayout_ = false;
};

}  // namespace engine
