/*
 * Sprites get their size from the fixed places of width and height in a PNG header, without
 * decoding the picture.
 */
#include "engine/ui/Sprite.h"

#include <cstdint>

#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The caller makes sure that four bytes follow `at`. The cast keeps bytes from 0x80 up from being
// sign-extended; 00 00 01 00 gives 256.
uint32_t BigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

Sprite Sprite::Load(std::string_view path) { return UiSystem::Current().LoadSprite(path); }

Sprite Sprite::FromPicture(std::string file, const std::string& bytes, Vec2 pivot) {
  Sprite sprite;
  if (!PngSize(bytes, sprite.size)) sprite.size = {2, 2};
  sprite.pivot = {sprite.size.x * pivot.x, sprite.size.y * pivot.y};
  sprite.name = file;
  sprite.file = std::move(file);
  return sprite;
}

bool Sprite::PngSize(const std::string& bytes, Vec2& size) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  // The length comes first: the reads below reach up to byte 23.
  if (bytes.size() < kPngHeaderBytes || bytes.compare(0, 8, kSignature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0) {
    return false;
  }
  size = {static_cast<float>(BigEndian(bytes, 16)), static_cast<float>(BigEndian(bytes, 20))};
  return true;
}

}  // namespace engine
