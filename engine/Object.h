// Object is the base of everything the engine destroys: scene objects and their components. Its
// life token is shared with every Ref to it and turns dead when the engine carries out the
// destruction (at the end of the frame), or when the object is freed in any other way.
// Main thread only. The engine (through the object's parent or scene) owns every Object.
#pragma once

#include <memory>

namespace engine {

namespace detail {
struct Life {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  // True until the engine carried out the destruction.
  bool IsAlive() const { return life_->alive; }
  // Destroy was called and the end of the frame has not come yet.
  bool IsDestroyPending() const { return destroyPending_; }

  const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

 protected:
  Object() = default;

 private:
  friend class Engine;
  std::shared_ptr<detail::Life> life_ = std::make_shared<detail::Life>();
  bool destroyPending_ = false;
};

}  // namespace engine
