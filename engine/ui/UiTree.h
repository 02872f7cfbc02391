// UiTree lists what the UI draws, in drawing order: the enabled graphics on active objects below
// enabled canvases (root canvases by sort order, then in tree order; below an object, its
// graphics before its children), each with the clip rectangle of the scroll views above it. The
// window draws this list front to back and taps hit it back to front, so both agree; a tap walks
// the tree back to front itself and stops at its hit, since it usually lands near the top.
// Main thread only; the list points into the engine's tree and is valid until it changes.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Vector.h"

namespace engine {

class Engine;
class Graphic;

struct DrawItem {
  Graphic* graphic = nullptr;
  std::optional<Rect> clip;  // screen rectangle outside which nothing shows or is hit
};

class UiTree {
 public:
  static std::vector<DrawItem> Graphics(const Engine& engine);
  // The last item of Graphics that `accept` takes, or none; the same answer without the list.
  static Graphic* FindFromTop(const Engine& engine,
                              const std::function<bool(const DrawItem&)>& accept);
};

}  // namespace engine
