// UiSystem is the engine's UI state: the screen size (540 x 960 logical units, portrait), the
// global "UI input off" switch, the sprites loaded so far, and the layout pass, which arranges
// the children of every active layout group in the render phase of each frame (parents before
// children), so what the window draws and what a tap hits agree. The groups sign in when enabled
// and out when disabled, so the pass does not search the whole tree each frame. Main thread
// only; the engine owns it (Engine::Extension), and it keeps plain pointers to the signed-in
// groups, which sign out before they go.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/TextHash.h"
#include "engine/Vector.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Engine;
class LayoutGroup;
class SceneObject;

class UiSystem : public FrameSystem {
 public:
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem& Current();
  static constexpr Vec2 kDefaultScreen{540, 960};

  Vec2 ScreenSize() const { return screen_; }
  void SetScreenSize(Vec2 size) { screen_ = size; }

  // Off: taps on the UI are dropped (the back key still works).
  bool InputEnabled() const { return inputEnabled_; }
  void SetInputEnabled(bool enabled) { inputEnabled_ = enabled; }

  const Sprite& LoadSprite(std::string_view path);
  // Has every sprite's header read ahead on a loading worker, for the sprites a scene loads next.
  void ReadSpritesAhead();

  // The layout pass; also run by Step.
  void Layout();
  void Step() override { Layout(); }
  // An enabled group on an active object, and one that no longer is.
  void SignIn(LayoutGroup& group);
  void SignOut(LayoutGroup& group);

 private:
  Engine& engine_;
  Vec2 screen_ = kDefaultScreen;
  bool inputEnabled_ = true;
  TextMap<Sprite> sprites_;  // looked up for every sprite a document sets
  std::vector<LayoutGroup*> layoutGroups_;
  // The owners of the signed-in groups by their place in the tree, rebuilt by each pass in the
  // lists of the last one (entries past the pass's own are left over and never read).
  std::vector<std::pair<std::vector<size_t>, SceneObject*>> owners_;
};

}  // namespace engine
