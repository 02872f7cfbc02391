// FrameRenderer draws the engine's UI (see UiTree) with an SDL renderer: images as their sprite
// (a PNG from the resources), as a plain rectangle without a sprite, or as a rounded panel with
// the sprite's name in small type when its file is missing; their fill, gradient effect and the
// alpha of canvas groups; labels with wrapping, rich text, the typewriter's shown part and an
// outline; scroll views clip. Screen units are the renderer's pixels, y flipped. Images are
// copies of textures (sprites tinted or scaled, gradients and panels are made once at their drawn
// size and kept while drawn); only radial fills and partial fills under a gradient are triangles.
// What an opaque picture over the whole screen hides is skipped. With a software renderer on a
// surface the frames are byte-identical from run to run; given that surface, it blends
// see-through plain rectangles (the popups' dims) into it itself, byte for byte as the renderer
// would, several times faster. Main thread only; it owns the textures it made, not the renderer
// nor the surface.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/Color.h"
#include "engine/Vector.h"

struct SDL_Color;
struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Engine;
class Image;
class Label;
struct DrawItem;

class FrameRenderer {
 public:
  // `target`: the surface `renderer` is a software renderer of (unscaled), or null.
  FrameRenderer(SDL_Renderer* renderer, Vec2 screen, SDL_Surface* target = nullptr);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  // Clears to black and draws every graphic of the engine's UI.
  void Draw(const Engine& engine);

 private:
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
  };
  struct SpriteTexture {
    SDL_Texture* texture = nullptr;  // null when the file cannot be read
    SDL_Surface* pixels = nullptr;   // ARGB8888, for the tinted copies
    int width = 0, height = 0;
    bool opaque = false;
  };
  using TextKey = std::tuple<std::string, int, bool, int>;  // text, pixels, bold, outline
  // The two colours' bytes, the strip's length in pixels, whether it runs left to right.
  using GradientKey = std::tuple<std::array<uint8_t, 8>, int, bool>;
  // A sprite's file ("" for a rounded panel), its size in pixels, and its gradient as above.
  using TintKey = std::tuple<std::string, int, int, std::array<uint8_t, 8>, bool>;

  // Whether the item is an opaque picture over the whole screen.
  bool HidesScreen(const DrawItem& item);
  void DrawImage(const Image& image);
  void DrawLabel(const Label& label);
  // The pixels a rectangle (screen units) covers, in the renderer's coordinates.
  SDL_FRect PixelRect(const Rect& r) const;
  // Draws `texture` (its `source` part; all of it when null) over `dst` tinted by `color`, or fills
  // `dst` with `color` without a texture. `opaque`: every pixel of the texture is.
  void Copy(const SDL_FRect& dst, Color color, SDL_Texture* texture, const SDL_Rect* source,
            bool opaque);
  // A rectangle (screen units) with a colour at each corner: lower left, lower right, upper
  // right, upper left; `texture` spans it when given.
  void Quad(const Rect& r, const Color (&corners)[4], SDL_Texture* texture, const Rect& uv);
  void RoundedPanel(const Rect& r, Color color);
  void Text(const std::string& text, Vec2 topLeft, float pixels, bool bold, int outline,
            Color color);
  const SpriteTexture* SpriteOf(const std::string& file);
  // A strip of `length` pixels from `first` (left or top) to `last`, made once.
  SDL_Texture* GradientStrip(Color first, Color last, int length, bool horizontal);
  // The sprite at the size of `dst`, tinted from `first` to `last`, made once.
  SDL_Texture* TintedSprite(const std::string& file, const SpriteTexture& sprite,
                            const SDL_FRect& dst, Color first, Color last, bool horizontal);
  TextTexture* TextureOf(const std::string& text, int pixels, bool bold, int outline);
  void SetClip(const DrawItem& item);
  // Blends `color` over `dst` (whole pixels) of the target surface as the renderer's blended fill
  // does; false when it cannot (the renderer draws it then).
  bool BlendFill(const SDL_FRect& dst, SDL_Color color);

  // The renderer's blended fill of one colour: each byte of a pixel becomes byte * keep / 255 +
  // add[its place in the pixel] (`exact`: the renderer gives just that for every byte).
  struct FillBlend {
    std::array<uint8_t, 4> add{};
    unsigned keep = 0;
    bool exact = false;
    int64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  Vec2 screen_;
  SDL_Surface* target_;
  SDL_Surface* ramp_ = nullptr;  // 256 pixels, each byte its index: the blends are read off it
  SDL_Renderer* rampRenderer_ = nullptr;
  std::map<uint32_t, FillBlend> blends_;
  int64_t frame_ = 0;
  std::map<std::string, SpriteTexture> sprites_;
  std::map<TextKey, TextTexture> texts_;
  std::map<GradientKey, TextTexture> gradients_;
  std::map<TintKey, TextTexture> tinted_;
};

}  // namespace engine
