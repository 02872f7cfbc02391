// TransformFollow keeps its object at the world position of a target object: every frame, after
// all frame steps, when the target is live. Main thread only; owned by its scene object; the
// target is a weak handle.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace Tarvo::TarvoLibs::Utils {

class TransformFollow : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> target;

 protected:
  void LateUpdate() override {
    if (target) Owner().GetTransform().SetPosition(target->GetTransform().Position());
  }
};

}  // namespace Tarvo::TarvoLibs::Utils
