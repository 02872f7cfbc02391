// ArrowScript is a hint arrow that a scene may place to point at a row of targets in turn: it
// bounces up and back over each target and slides sideways to the next, once over the row, and
// then stands at the last. The targets share the arrow's parent (the moves are in local units).
// Main thread only; the engine owns it, the targets belong to the scene.
#pragma once

#include <boost/describe/class.hpp>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace game {

class ArrowScript : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::SceneObject>> targets;

 protected:
  void Start() override;

 private:
  engine::Routine PointAtTargets();

  // The members that scene and template documents set, each under its own name.
  BOOST_DESCRIBE_CLASS(ArrowScript, (engine::Behaviour), (targets), (), ())
};

}  // namespace game
