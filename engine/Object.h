// Object is the base of everything the engine destroys: scene objects and their components. Its
// life token is shared with every Ref to it and turns dead when the engine carries out the
// destruction (at the end of the frame), or when the object is freed in any other way.
// Main thread only. The engine (through the object's parent or scene) owns every Object.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/Blocks.h"

namespace engine {

namespace detail {
struct Life {
  bool alive = true;
};

// While one lives, new objects take their life tokens from one block made for them all, so that
// building a document makes one allocation for its tokens instead of one per object and
// component. The block is freed when the last of its tokens is. Made on the main thread and
// nested like the builds that make them.
class LifeBatch {
 public:
  explicit LifeBatch(size_t count)
      : block_(std::make_shared<Life[]>(count)), count_(count), previous_(current_) {
    current_ = this;
  }
  ~LifeBatch() { current_ = previous_; }
  LifeBatch(const LifeBatch&) = delete;
  LifeBatch& operator=(const LifeBatch&) = delete;

  // A token from the current batch, or one of its own when there is none or it is used up.
  static std::shared_ptr<Life> Next() {
    LifeBatch* batch = current_;
    if (!batch || batch->next_ == batch->count_) return std::make_shared<Life>();
    return std::shared_ptr<Life>(batch->block_, &batch->block_[batch->next_++]);
  }

 private:
  std::shared_ptr<Life[]> block_;
  size_t next_ = 0;
  size_t count_;
  LifeBatch* previous_;
  static inline thread_local LifeBatch* current_ = nullptr;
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

  // A document's build makes thousands at once: their memory is kept by size (see Blocks).
  static void* operator new(size_t size) { return detail::Blocks::Take(size); }
  static void operator delete(void* block, size_t size) { detail::Blocks::Give(block, size); }

 protected:
  Object() = default;

 private:
  friend class Engine;
  std::shared_ptr<detail::Life> life_ = detail::LifeBatch::Next();
  bool destroyPending_ = false;
};

}  // namespace engine
