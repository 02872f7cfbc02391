// TestCompression is a developer behaviour of the test panel that does nothing: it has no fields
// and no steps of its own. Main thread only; the engine owns it.
#pragma once

#include <boost/describe/class.hpp>

#include "engine/Behaviour.h"

namespace game {

class TestCompression : public engine::Behaviour {
  BOOST_DESCRIBE_CLASS(TestCompression, (engine::Behaviour), (), (), ())
};

}  // namespace game
