// Sprite is a picture by resource path: "Photos/relation_1" is
// assets/Sprites/Photos/relation_1.png. It knows its native size (read from the PNG's header) and
// its pivot in pixels (the centre); a sprite whose file is missing keeps its name, has no native
// size and is drawn as a panel with its name. A sprite can also be made over a picture file outside
// the resources (a downloaded one). The empty sprite is none. Plain value; main thread (loading
// reads the resources).
#pragma once

#include <string>
#include <string_view>

#include "engine/Vector.h"

namespace engine {

struct Sprite {
  std::string name;  // the resource path; empty for none
  std::string file;  // the PNG, "" when missing
  Vec2 size;         // native size in pixels (0 x 0 when missing)
  Vec2 pivot;        // in pixels from the bottom left

  // The sprite at `path` under the Sprites folder of the resources (cached per engine).
  static Sprite Load(std::string_view path);
  // A sprite over the whole of the picture `bytes` that the file `file` holds, named by the file,
  // with its pivot at `pivot` (0..1 of its size). Bytes that are no PNG give a 2 x 2 sprite,
  // which the window draws as a panel.
  static Sprite FromPicture(std::string file, const std::string& bytes, Vec2 pivot);
  // The width and height in a PNG's header (its first kPngHeaderBytes bytes are enough); false
  // when the bytes are no PNG.
  static bool PngSize(const std::string& bytes, Vec2& size);
  static constexpr size_t kPngHeaderBytes = 24;
  bool IsNone() const { return name.empty(); }
  bool Exists() const { return !file.empty(); }
  friend bool operator==(const Sprite& a, const Sprite& b) { return a.name == b.name; }
};

}  // namespace engine
