// TapHandler is implemented by components that take taps (buttons). A tap on an object goes to
// the first object from there up to the root that has an active and enabled handler; that
// handler takes it whether or not it acts on it. Main thread only.
#pragma once

namespace engine {

class TapHandler {
 public:
  virtual ~TapHandler() = default;
  // Active, enabled and so in the way of a tap.
  virtual bool CatchesTaps() const = 0;
  // Would act on a tap now (an interactable button).
  virtual bool ActsOnTap() const = 0;
  virtual void OnTap() = 0;
};

}  // namespace engine
