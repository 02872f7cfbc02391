// TransformFollow keeps its object at the world position of a target object: every frame, after
// all frame steps, when the target is live. Main thread only; owned by its scene object; the
// target is a weak handle.
#pragma once

#include <boost/describe/class.hpp>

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

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(TransformFollow, (engine::Behaviour), (target), (), ())
};

}  // namespace Tarvo::TarvoLibs::Utils
