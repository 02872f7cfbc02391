/*
 * Draws one frame from the list UiTree::Graphics gives: Draw finds where the visible part of the
 * list begins, then clips and draws each image or label in turn. DrawImage picks the cheapest way
 * that gives the right pixels, and most ways, text included, end in Copy, which fills, copies a
 * texture or hands see-through fills to BlendFill. The helpers keep what they make in maps and
 * stamp it with frame_; the end of Draw drops entries by that stamp, so a texture taken from those
 * maps is good only within the current Draw. Sprites are the exception and stay until the
 * destructor.
 */
#include "engine/present/FrameRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace engine {
namespace {

constexpr int kNamePixels = 12;
// Text pictures, gradient strips and blends outlive their last use by this many frames: one last
// used in frame 10 survives the sweep of frame 130 and goes in 131.
constexpr int64_t kKeepTextFrames = 120;

Uint8 Byte(float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// Whether every pixel of a picture (ARGB8888) is fully opaque, so that it hides what lies below it.
bool Opaque(const SDL_Surface* pixels) {
  for (int y = 0; y < pixels->h; ++y) {
    // Rows are found by pitch, as a surface may pad them beyond w * 4 bytes.
    auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels->pixels) +
                                                y * pixels->pitch);
    for (int x = 0; x < pixels->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// Each byte of `pixels` pixels becomes byte * keep / 255 + add[its place]: the compiler makes this
// loop many pixels a step, which a table per byte would prevent.
void BlendRow(uint8_t* p, int pixels, unsigned keep, std::array<uint8_t, 4> add) {
  for (int x = 0; x < pixels; ++x, p += 4) {
    // With keep 127 and add 64, a byte of 200 becomes 25400 / 255 = 99, plus 64 = 163. The sum
    // must fit a byte; BlendFill ensures that by calling this only for blends it found exact.
    for (size_t j = 0; j < 4; ++j) p[j] = static_cast<uint8_t>(p[j] * keep / 255 + add[j]);
  }
}

// The colour of an image at a point of its rectangle, with its gradient effect when it has one.
struct Tint {
  Color base;
  const GradientEffect* gradient = nullptr;
  // The image's whole rectangle, not its filled part, so a partial fill shows a slice of the
  // gradient rather than a squeezed one.
  Rect rect;

  // The gradient runs from 0 at the left or the top to 1 at the right or the bottom; y grows
  // upwards here, hence MaxY() - p.y. In a rectangle at x 100 and 200 wide, x 150 gives 0.25. An
  // empty side gives 0 instead of a division by zero.
  Color At(Vec2 p) const {
    if (!gradient) return base;
    float t = gradient->Horizontal() ? (rect.width > 0 ? (p.x - rect.x) / rect.width : 0)
                                     : (rect.height > 0 ? (rect.MaxY() - p.y) / rect.height : 0);
    return base * gradient->Gradient().Evaluate(t);
  }
};

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, Vec2 screen, SDL_Surface* target)
    : renderer_(renderer), screen_(screen), target_(target) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // BlendFill writes four-byte pixels straight into the target, so it is set up for this format
  // only, and the ramp shares the format so that byte places agree. If either object cannot be
  // made, rampRenderer_ stays null and the renderer does every fill.
  if (target_ && target_->format->format == SDL_PIXELFORMAT_ARGB8888) {
    ramp_ = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    rampRenderer_ = ramp_ ? SDL_CreateSoftwareRenderer(ramp_) : nullptr;
  }
}

// The textures belong to renderer_, which must therefore still exist when this runs. The ramp's
// renderer goes before the surface it draws on.
FrameRenderer::~FrameRenderer() {
  for (auto& [file, sprite] : sprites_) {
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    if (sprite.pixels) SDL_FreeSurface(sprite.pixels);
  }
  for (auto& [key, text] : texts_) SDL_DestroyTexture(text.texture);
  for (auto& [key, strip] : gradients_) SDL_DestroyTexture(strip.texture);
  for (auto& [key, picture] : tinted_) SDL_DestroyTexture(picture.texture);
  if (rampRenderer_) SDL_DestroyRenderer(rampRenderer_);
  if (ramp_) SDL_FreeSurface(ramp_);
}

void FrameRenderer::Draw(const Engine& engine) {
  // Counted before anything is drawn, so that whatever this frame touches carries its number when
  // the sweeps below compare.
  ++frame_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const std::vector<DrawItem> items = UiTree::Graphics(engine);
  // What an opaque picture over the whole screen hides is not drawn at all.
  auto first = std::find_if(items.rbegin(), items.rend(),
                            [&](const DrawItem& item) { return HidesScreen(item); });
  // The search runs from the back, so it finds the topmost hiding item. base() points one past it
  // in forward order, hence prev: for a hider at index 2, base() is index 3 and drawing starts at
  // 2, the hider itself included.
  for (auto it = first == items.rend() ? items.begin() : std::prev(first.base()); it != items.end();
       ++it) {
    const DrawItem& item = *it;
    SetClip(item);
    if (auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(*image);
    if (auto* label = dynamic_cast<const Label*>(item.graphic)) DrawLabel(*label);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Map entries hold bare pointers, so the texture must be destroyed here, before erase_if drops
  // the entry that knows it.
  auto unused = [&](auto& entry) {
    if (frame_ - entry.second.lastUsed <= kKeepTextFrames) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  };
  std::erase_if(texts_, unused);
  std::erase_if(gradients_, unused);
  std::erase_if(blends_,
                [&](auto& entry) { return frame_ - entry.second.lastUsed > kKeepTextFrames; });
  // Big pictures: kept only while they are drawn, so a tween of the size makes no pile of them.
  std::erase_if(tinted_, [&](auto& entry) {
    if (entry.second.lastUsed == frame_) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
}

// A wrong yes would leave out visible items, so each doubtful case answers false. The sprite comes
// last, because asking for it may load the file.
bool FrameRenderer::HidesScreen(const DrawItem& item) {
  auto* image = dynamic_cast<const Image*>(item.graphic);
  if (!image || image->EffectiveAlpha() < 1) return false;
  if (image->Type() == ImageType::Filled && image->FillAmount() < 1) return false;
  // Looking at the two ends is enough: a full image is drawn by interpolating between its end
  // colours alone, and partial fills were turned away above.
  auto* gradient = image->Owner().GetComponent<GradientEffect>();
  if (gradient && gradient->Enabled() &&
      (gradient->Gradient().Evaluate(0).a < 1 || gradient->Gradient().Evaluate(1).a < 1)) {
    return false;
  }
  auto* rectTransform = image->Owner().GetComponent<RectTransform>();
  if (!rectTransform) return false;
  const Rect screen{0, 0, screen_.x, screen_.y};
  auto covers = [&](const Rect& r) {
    return r.x <= 0 && r.y <= 0 && r.MaxX() >= screen.MaxX() && r.MaxY() >= screen.MaxY();
  };
  // The clip has to cover the screen too, or the items below would show around it.
  if (!covers(rectTransform->WorldRect()) || (item.clip && !covers(*item.clip))) return false;
  const Sprite& sprite = image->GetSprite();
  if (sprite.IsNone()) return true;
  const SpriteTexture* loaded = sprite.Exists() ? SpriteOf(sprite.file) : nullptr;
  return loaded && loaded->texture && loaded->opaque;
}

// Called before every item, also to lift the clip the previous one left behind.
void FrameRenderer::SetClip(const DrawItem& item) {
  if (!item.clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect& c = *item.clip;
  // SDL counts rows from the top, so the clip's upper edge becomes its y: on a screen 720 high, a
  // clip at y 100 and 200 high starts at row 720 - 300 = 420.
  SDL_Rect r{static_cast<int>(std::floor(c.x)), static_cast<int>(std::floor(screen_.y - c.MaxY())),
             static_cast<int>(std::ceil(c.width)), static_cast<int>(std::ceil(c.height))};
  SDL_RenderSetClipRect(renderer_, &r);
}

SDL_FRect FrameRenderer::PixelRect(const Rect& r) const {
  // Edges on the pixel centres they pass, as the triangles of the shapes cover them, so a copy and
  // a shape with the same rectangle cover the same pixels.
  auto edge = [](float v) { return std::ceil(v - 0.5f); };
  // Each edge is rounded by itself and the size is their difference, so two rectangles that share
  // an edge neither overlap nor leave a gap. From 10.4 to 15.6 gives 10 to 16, six pixels; from
  // 10.6 to 11.4 gives 11 to 11, no pixel, and Copy then draws nothing.
  float left = edge(r.x), top = edge(screen_.y - r.MaxY());
  return {left, top, edge(r.MaxX()) - left, edge(screen_.y - r.y) - top};
}

void FrameRenderer::Copy(const SDL_FRect& dst, Color color, SDL_Texture* texture,
                         const SDL_Rect* source, bool opaque) {
  SDL_Color c = ToSdl(color);
  if (dst.w <= 0 || dst.h <= 0 || c.a == 0) return;
  // Blending at full alpha gives the source's bytes: a plain copy gives the same, faster.
  const SDL_BlendMode blend =
      c.a == 255 && (opaque || !texture) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  if (!texture) {
    // BlendFill answers true when nothing is left to do, and false when the renderer must make the
    // fill after all.
    if (blend == SDL_BLENDMODE_BLEND && BlendFill(dst, c)) return;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderFillRectF(renderer_, &dst);
    // Puts back the mode the constructor set, so a plain fill leaves no trace in the renderer's
    // state.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  // Colour, alpha and blend mode stay on the texture, which several images may share, so they are
  // set anew for each copy.
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, blend);
  const float left = std::max(dst.x, 0.0f), top = std::max(dst.y, 0.0f);
  const float right = std::min(dst.x + dst.w, screen_.x),
              bottom = std::min(dst.y + dst.h, screen_.y);
  if (left >= right || top >= bottom) return;
  if (left == dst.x && top == dst.y && right == dst.x + dst.w && bottom == dst.y + dst.h) {
    SDL_RenderCopyF(renderer_, texture, source, &dst);
    return;
  }
  // The renderer scales a copy that crosses the screen's edge through a picture of its whole
  // size: only the part on the screen is copied.
  SDL_Rect whole{0, 0, 0, 0};
  if (source) {
    whole = *source;
  } else {
    SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
  }
  // Texture pixels per drawn pixel. A texture 100 wide drawn 200 wide from x -50 has kx 0.5: the
  // 50 hidden pixels skip 25 texture pixels, and the other 75 fill the 150 pixels on the screen.
  const double kx = whole.w / static_cast<double>(dst.w), ky = whole.h / static_cast<double>(dst.h);
  auto at = [](double v) { return static_cast<int>(std::lround(v)); };
  SDL_Rect part{whole.x + at((left - dst.x) * kx), whole.y + at((top - dst.y) * ky), 0, 0};
  // The far edge is rounded and the near one subtracted, so both follow the same rounding; a
  // sliver thinner than about half a texture pixel may come out empty and is dropped.
  part.w = whole.x + at((right - dst.x) * kx) - part.x;
  part.h = whole.y + at((bottom - dst.y) * ky) - part.y;
  if (part.w <= 0 || part.h <= 0) return;
  const SDL_FRect shown{left, top, right - left, bottom - top};
  SDL_RenderCopyF(renderer_, texture, &part, &shown);
}

// Works in two stages: the renderer's blend of a colour is measured once on the ramp and kept,
// then applied to the target's bytes directly. True means the fill is done, also when the clip
// leaves nothing of it.
bool FrameRenderer::BlendFill(const SDL_FRect& dst, SDL_Color color) {
  if (!rampRenderer_) return false;
  // The renderer's rectangle: truncated, at least a pixel wide and high.
  SDL_Rect area{static_cast<int>(dst.x), static_cast<int>(dst.y),
                std::max(static_cast<int>(dst.w), 1), std::max(static_cast<int>(dst.h), 1)};
  SDL_Rect bounds{0, 0, target_->w, target_->h};
  // Writing to the surface bypasses the renderer's clip, so it is applied here by hand; the result
  // also lies within the target, which keeps the row pointers below in bounds.
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return true;
  }
  if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
  const uint32_t key =
      Uint32{color.a} << 24 | Uint32{color.r} << 16 | Uint32{color.g} << 8 | Uint32{color.b};
  auto it = blends_.find(key);
  if (it == blends_.end()) {
    // The renderer's own blend over every byte, to check that the sum gives its result exactly.
    auto* ramp = static_cast<Uint32*>(ramp_->pixels);
    // Pixel i holds i in all four bytes, for example 0x03030303 for 3, so one fill shows what the
    // blend does to every byte value in every place.
    for (Uint32 i = 0; i < 256; ++i) ramp[i] = i * 0x01010101u;
    SDL_SetRenderDrawBlendMode(rampRenderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(rampRenderer_, color.r, color.g, color.b, color.a);
    if (SDL_RenderFillRect(rampRenderer_, nullptr) != 0) return false;
    // The renderer may queue its commands; without the flush the ramp could still hold the values
    // from before the blend.
    SDL_RenderFlush(rampRenderer_);
    const auto* bytes = static_cast<const uint8_t*>(ramp_->pixels);
    FillBlend blend;
    blend.keep = 255u - color.a;
    // Pixel 0 was all zeros, so what it holds now is exactly the part the colour adds.
    std::copy(bytes, bytes + 4, blend.add.begin());
    blend.exact = true;
    for (unsigned i = 0; i < 256; ++i) {
      for (size_t j = 0; j < 4; ++j) {
        // Alpha 128 gives keep 127, so byte 200 must have become 99 plus the added part. One
        // mismatch among the 1024 bytes clears the flag, and that verdict is kept as well, so such
        // a colour is not measured again while in use.
        blend.exact = blend.exact && bytes[4 * i + j] == i * blend.keep / 255 + blend.add[j];
      }
    }
    it = blends_.emplace(key, blend).first;
  }
  it->second.lastUsed = frame_;
  if (!it->second.exact) return false;
  // What the renderer has queued lands first.
  SDL_RenderFlush(renderer_);
  if (SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) != 0) return false;
  for (int y = area.y; y < area.y + area.h; ++y) {
    BlendRow(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch + area.x * 4, area.w,
             it->second.keep, it->second.add);
  }
  if (SDL_MUSTLOCK(target_)) SDL_UnlockSurface(target_);
  return true;
}

// Null, for an empty size, a sprite without pixels or a failed texture, sends DrawImage on to its
// slower ways.
SDL_Texture* FrameRenderer::TintedSprite(const std::string& file, const SpriteTexture& sprite,
                                         const SDL_FRect& dst, Color first, Color last,
                                         bool horizontal) {
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w <= 0 || h <= 0 || !sprite.pixels) return nullptr;
  const SDL_Color a = ToSdl(first), b = ToSdl(last);
  // Colours enter the key as bytes, so shades too close to differ on the screen share one picture.
  const TintKey key{file, w, h, {a.r, a.g, a.b, a.a, b.r, b.g, b.b, b.a}, horizontal};
  if (auto it = tinted_.find(key); it != tinted_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!texture) return nullptr;
  // Each pixel takes the picture's pixel and the gradient's colour at its centre.
  const int length = horizontal ? w : h;
  std::vector<SDL_Color> shades(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    // With a length of 4 the samples lie at 0.125, 0.375, 0.625 and 0.875, so neither end colour
    // is taken whole.
    shades[static_cast<size_t>(i)] = ToSdl(Color::Lerp(first, last, (i + 0.5f) / length));
  }
  const SDL_Surface* src = sprite.pixels;
  std::vector<Uint32> out(static_cast<size_t>(w) * h);
  // Adding 127 rounds to the nearest value, and 255 by 255 stays 255, so a white tint leaves the
  // picture's bytes as they are.
  auto scale = [](Uint32 channel, Uint8 by) { return (channel * by + 127) / 255; };
  for (int y = 0; y < h; ++y) {
    // Nearest source row to the centre of this one: 10 rows drawn as 4 take rows 1, 3, 6 and 8.
    // The min guards the last row against rounding past the end.
    const int sy = std::min(static_cast<int>((y + 0.5) * src->h / h), src->h - 1);
    auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    for (int x = 0; x < w; ++x) {
      const Uint32 p = row[std::min(static_cast<int>((x + 0.5) * src->w / w), src->w - 1)];
      const SDL_Color c = shades[static_cast<size_t>(horizontal ? x : y)];
      out[static_cast<size_t>(y) * w + x] = scale(p >> 24, c.a) << 24 |
                                            scale(p >> 16 & 0xFF, c.r) << 16 |
                                            scale(p >> 8 & 0xFF, c.g) << 8 | scale(p & 0xFF, c.b);
    }
  }
  SDL_UpdateTexture(texture, nullptr, out.data(), w * static_cast<int>(sizeof(Uint32)));
  tinted_.emplace(key, TextTexture{texture, w, h, frame_});
  return texture;
}

// The strip is one pixel thick, and Copy stretches it across the other axis. When no texture can
// be made, null lets DrawImage fall back to Quad.
SDL_Texture* FrameRenderer::GradientStrip(Color first, Color last, int length, bool horizontal) {
  const SDL_Color a = ToSdl(first), b = ToSdl(last);
  const GradientKey key{{a.r, a.g, a.b, a.a, b.r, b.g, b.b, b.a}, length, horizontal};
  if (auto it = gradients_.find(key); it != gradients_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                        horizontal ? length : 1, horizontal ? 1 : length);
  if (!texture) return nullptr;
  // Each pixel takes the colour at its centre, as the shape's triangles would give it.
  std::vector<Uint32> pixels(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) {
    SDL_Color c = ToSdl(Color::Lerp(first, last, (i + 0.5f) / length));
    pixels[static_cast<size_t>(i)] =
        Uint32{c.a} << 24 | Uint32{c.r} << 16 | Uint32{c.g} << 8 | Uint32{c.b};
  }
  SDL_UpdateTexture(texture, nullptr, pixels.data(),
                    horizontal ? length * 4 : static_cast<int>(sizeof(Uint32)));
  gradients_.emplace(
      key, TextTexture{texture, horizontal ? length : 1, horizontal ? 1 : length, frame_});
  return texture;
}

void FrameRenderer::Quad(const Rect& r, const Color (&corners)[4], SDL_Texture* texture,
                         const Rect& uv) {
  const Vec2 points[4] = {{r.x, r.y}, {r.MaxX(), r.y}, {r.MaxX(), r.MaxY()}, {r.x, r.MaxY()}};
  const Vec2 tex[4] = {{uv.x, uv.y}, {uv.MaxX(), uv.y}, {uv.MaxX(), uv.MaxY()}, {uv.x, uv.MaxY()}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // Both y and v are flipped, since rectangles and uv count upwards while SDL counts downwards:
    // v 0.25 becomes 0.75.
    v[i] = SDL_Vertex{
        {points[i].x, screen_.y - points[i].y}, ToSdl(corners[i]), {tex[i].x, 1 - tex[i].y}};
  }
  // Two triangles that share the diagonal from lower left to upper right; the corner order above
  // must match the one of `corners`.
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

void FrameRenderer::RoundedPanel(const Rect& r, Color color) {
  const SDL_FRect dst = PixelRect(r);
  const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
  if (w <= 0 || h <= 0) return;
  Color solid = color;
  // Alpha stays out of the shape and its key and is applied by the copy, so a fading panel reuses
  // one texture instead of making one per step.
  solid.a = 1;
  const SDL_Color c = ToSdl(solid);
  // The shape is made once per size and colour (a file name no sprite has stands for it).
  const TintKey key{"", w, h, {c.r, c.g, c.b, c.a, c.r, c.g, c.b, c.a}, false};
  auto it = tinted_.find(key);
  if (it == tinted_.end()) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return;
    // No more than half of either side, so opposite corners cannot overlap: a panel of 100 by 16
    // gets a radius of 8.
    const float radius = std::min({12.0f, w / 2.0f, h / 2.0f});
    const Uint32 ink = Uint32{c.r} << 16 | Uint32{c.g} << 8 | Uint32{c.b};
    std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The pixel's centre against the nearest corner's circle.
        float px = x + 0.5f, py = y + 0.5f;
        // Distance past the corner circle's centre, 0 in the straight middle part. At radius 12,
        // pixel (3, 3) has 8.5 both ways, and 144.5 exceeds 144, so it is outside; pixel (4, 3)
        // gives 128.5 and is inside.
        float dx = std::max({radius - px, px - (w - radius), 0.0f});
        float dy = std::max({radius - py, py - (h - radius), 0.0f});
        bool inside = dx * dx + dy * dy <= radius * radius;
        pixels[static_cast<size_t>(y) * w + x] = inside ? 0xFF000000 | ink : ink;
      }
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), w * static_cast<int>(sizeof(Uint32)));
    it = tinted_.emplace(key, TextTexture{texture, w, h, frame_}).first;
  }
  it->second.lastUsed = frame_;
  Copy(dst, Color{1, 1, 1, color.a}, it->second.texture, nullptr, false);
}

// The cases are tried in order, and each returns once it has drawn: radial fan, panel for an
// unreadable sprite, ready-made picture, one-colour copy, gradient strip, and at last the Quad
// that handles the rest.
void FrameRenderer::DrawImage(const Image& image) {
  auto* rectTransform = image.Owner().GetComponent<RectTransform>();
  if (!rectTransform) return;
  Rect rect = rectTransform->WorldRect();
  Color color = image.GetColor();
  color.a = image.EffectiveAlpha();
  if (color.a <= 0 || rect.width <= 0 || rect.height <= 0) return;
  auto* gradient = image.Owner().GetComponent<GradientEffect>();
  Tint tint{color, gradient && gradient->Enabled() ? gradient : nullptr, rect};
  const Sprite& sprite = image.GetSprite();
  const SpriteTexture* loaded = sprite.Exists() ? SpriteOf(sprite.file) : nullptr;
  SDL_Texture* texture = loaded ? loaded->texture : nullptr;
  // A sprite is named but has no texture; an image with no sprite at all is a plain rectangle
  // instead.
  bool panel = !sprite.IsNone() && !texture;

  Rect visible = rect, uv{0, 0, 1, 1};
  float f = image.Type() == ImageType::Filled ? image.FillAmount() : 1;
  if (f <= 0) return;
  if (image.Type() == ImageType::Filled && image.GetFillMethod() == FillMethod::Radial360 &&
      f < 1) {
    // A fan from the centre, clockwise from the top, through the rectangle's edge.
    Vec2 c = rect.Center();
    double sweep = f * 2 * std::numbers::pi;
    std::vector<double> angles;
    for (int i = 0; i <= 64; ++i) angles.push_back(sweep * i / 64);
    // The angles from the top to the four corners, 45 degrees for a square. Without points exactly
    // there, the fan would cut the corners off.
    for (double corner : {std::atan2(rect.width, rect.height)}) {
      for (double a : {corner, std::numbers::pi - corner, std::numbers::pi + corner,
                       2 * std::numbers::pi - corner}) {
        if (a < sweep) angles.push_back(a);
      }
    }
    // The triangles join neighbouring points, so the corners must take their place among the even
    // steps.
    std::sort(angles.begin(), angles.end());
    std::vector<SDL_Vertex> v;
    auto vertex = [&](Vec2 p) {
      Vec2 t{(p.x - rect.x) / rect.width, (p.y - rect.y) / rect.height};
      v.push_back(SDL_Vertex{{p.x, screen_.y - p.y}, ToSdl(tint.At(p)), {t.x, 1 - t.y}});
    };
    vertex(c);
    for (double a : angles) {
      // Sine goes to x and cosine to y because the angle starts at the top and turns clockwise.
      float dx = static_cast<float>(std::sin(a)), dy = static_cast<float>(std::cos(a));
      // How far the direction runs before it meets the nearer edge: in a 200 by 100 rectangle,
      // straight right gives 100. The huge value rules out an edge the direction runs parallel to.
      float k = std::min(std::abs(dx) > 1e-6f ? rect.width / 2 / std::abs(dx) : 1e9f,
                         std::abs(dy) > 1e-6f ? rect.height / 2 / std::abs(dy) : 1e9f);
      vertex({c.x + dx * k, c.y + dy * k});
    }
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(v.size()); ++i)
      indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), indices.data(),
                       static_cast<int>(indices.size()));
    return;
  }
  if (f < 1) {
    bool fromEnd = image.FillOrigin() == 1;
    if (image.GetFillMethod() == FillMethod::Vertical) {
      visible.height *= f;
      uv.height = f;
      // The rectangle and the texture part must move together: here both keep the top. Across, a
      // 200 wide image filled to 0.25 from the right starts 150 in, with uv.x 0.75.
      if (fromEnd) visible.y = rect.MaxY() - visible.height, uv.y = 1 - f;
    } else {
      visible.width *= f;
      uv.width = f;
      if (fromEnd) visible.x = rect.MaxX() - visible.width, uv.x = 1 - f;
    }
  }
  if (panel) {
    RoundedPanel(visible, color);
    // Black on bright panels and white on dark ones, by weighted brightness: pure green counts
    // 0.59 and gets black, pure red 0.3 and gets white.
    Color ink = color.r * 0.3f + color.g * 0.59f + color.b * 0.11f > 0.55f ? Color::Black()
                                                                           : Color::White();
    ink.a = color.a;
    // Asked for here only to learn its size for centring; Text then finds the same picture in the
    // map.
    TextTexture* name = TextureOf(sprite.name, kNamePixels, false, 0);
    if (name) {
      Vec2 c = rect.Center();
      Text(sprite.name, {c.x - name->width / 2.0f, c.y + name->height / 2.0f}, kNamePixels, false,
           0, ink);
    }
    return;
  }
  const SDL_FRect dst = PixelRect(visible);
  // Leaves before any texture is made for an image that is wholly off the screen.
  if (dst.x >= screen_.x || dst.y >= screen_.y || dst.x + dst.w <= 0 || dst.y + dst.h <= 0) return;
  // The colours at the start and the end of the gradient (the image's colour without one),
  // at full alpha: the image's alpha fades the copy.
  const bool horizontal = tint.gradient && tint.gradient->Horizontal();
  Tint solid = tint;
  solid.base.a = 1;
  // Sampled at the ends of the visible part but measured against the whole rectangle, so a partial
  // fill gets the colours of its own slice.
  const Color first = solid.At({visible.x, visible.MaxY()});
  const Color last =
      horizontal ? solid.At({visible.MaxX(), visible.MaxY()}) : solid.At({visible.x, visible.y});
  const bool opaqueEnds = first.a >= 1 && last.a >= 1;
  if (texture && f >= 1) {
    // The picture at its drawn size and in its colours is made once (as long as the image keeps
    // them): a copy of it pixel for pixel is far cheaper than scaling and tinting every frame.
    const SDL_Color ink = ToSdl(first);
    // Already the right size and untinted: the sprite's own texture serves, without a second
    // picture of the same pixels.
    const bool plain = !tint.gradient && ink.r == 255 && ink.g == 255 && ink.b == 255 &&
                       static_cast<int>(dst.w) == loaded->width &&
                       static_cast<int>(dst.h) == loaded->height;
    if (plain) {
      Copy(dst, color, texture, nullptr, loaded->opaque);
      return;
    }
    if (SDL_Texture* made = TintedSprite(sprite.file, *loaded, dst, first, last, horizontal)) {
      Copy(dst, Color{1, 1, 1, color.a}, made, nullptr, loaded->opaque && opaqueEnds);
      return;
    }
  }
  if (!tint.gradient) {
    // One colour over the whole rectangle: a copy (or a fill) is far cheaper than triangles.
    SDL_Rect part{0, 0, texture ? loaded->width : 0, texture ? loaded->height : 0};
    if (texture && f < 1) {
      auto at = [](float u, int size) { return static_cast<int>(std::lround(u * size)); };
      int left = at(uv.x, part.w), right = at(uv.MaxX(), part.w);
      // Texture rows count from the top: the lowest quarter of a sprite 100 high has uv.y 0 and
      // height 0.25, which gives rows 75 to 100.
      int top = at(1 - uv.MaxY(), part.h), bottom = at(1 - uv.y, part.h);
      part = {left, top, right - left, bottom - top};
      if (part.w <= 0 || part.h <= 0) return;
    }
    Copy(dst, color, texture, texture ? &part : nullptr, loaded && loaded->opaque);
    return;
  }
  if (!texture && f >= 1) {
    // A gradient alone changes along one axis only: a strip of its colours made once, stretched.
    const int length = static_cast<int>(horizontal ? dst.w : dst.h);
    if (SDL_Texture* strip = GradientStrip(first, last, length, horizontal)) {
      Copy(dst, Color{1, 1, 1, color.a}, strip, nullptr, opaqueEnds);
      return;
    }
  }
  // Taken from tint, not solid: the corners must carry the image's alpha, as Quad has no other
  // place for it.
  const Color corners[4] = {tint.At({visible.x, visible.y}), tint.At({visible.MaxX(), visible.y}),
                            tint.At({visible.MaxX(), visible.MaxY()}),
                            tint.At({visible.x, visible.MaxY()})};
  Quad(visible, corners, texture, uv);
}

void FrameRenderer::DrawLabel(const Label& label) {
  auto* rectTransform = label.Owner().GetComponent<RectTransform>();
  if (!rectTransform) return;
  Rect rect = rectTransform->WorldRect();
  Rect local = rectTransform->LocalRect();
  Vec3 lossy = label.Owner().GetTransform().LossyScale();
  // Screen pixels per unit of the label's layout, measured from the two rectangles; an empty one
  // cannot tell, so the transform's scale stands in.
  float sx = local.width > 0 ? rect.width / local.width : std::abs(lossy.x);
  float sy = local.height > 0 ? rect.height / local.height : std::abs(lossy.y);
  float alpha = label.EffectiveAlpha();
  if (alpha <= 0 || sy <= 0) return;
  size_t shown = label.ShownCharacters();
  const FontMaterial& material = label.Material();
  int outline = static_cast<int>(std::lround(material.outlineWidth * sy));
  for (const TextPiece& piece : label.Layout().Pieces()) {
    if (piece.space || piece.firstChar >= shown) continue;
    // The typewriter may stop inside a piece: with firstChar 10, 5 characters and 12 shown, only
    // its first 2 are drawn.
    std::string text = piece.firstChar + piece.chars <= shown
                           ? piece.text
                           : std::string(RichText::Prefix(piece.text, shown - piece.firstChar));
    Color color = piece.style.color.value_or(label.GetColor());
    // A piece's own colour brings its own alpha, multiplied by the label's; otherwise the label's
    // effective alpha stands alone.
    color.a = (piece.style.color ? piece.style.color->a : 1) * alpha;
    Vec2 topLeft{rect.x + piece.box.x * sx, rect.MaxY() - piece.box.y * sy};
    float pixels = piece.style.size * sy;
    if (outline > 0) {
      Color ink = material.outlineColor;
      ink.a *= color.a;
      // Drawn first, so the letters land on top. The outlined picture is larger by the outline on
      // each side, hence the shift up and left that keeps the two aligned.
      Text(text, {topLeft.x - outline, topLeft.y + outline}, pixels, piece.style.bold, outline,
           ink);
    }
    Text(text, topLeft, pixels, piece.style.bold, 0, color);
  }
}

void FrameRenderer::Text(const std::string& text, Vec2 topLeft, float pixels, bool bold,
                         int outline, Color color) {
  TextTexture* t = TextureOf(text, static_cast<int>(std::lround(pixels)), bold, outline);
  if (!t) return;
  // The picture keeps its own size, since the scale already went into the font's pixels;
  // stretching it here would blur the letters.
  Copy({topLeft.x, screen_.y - topLeft.y, static_cast<float>(t->width),
        static_cast<float>(t->height)},
       color, t->texture, nullptr, false);
}

// The pointer stays good while more texts are added, as a std::map does not move its entries, but
// not past the sweep at the end of Draw.
FrameRenderer::TextTexture* FrameRenderer::TextureOf(const std::string& text, int pixels, bool bold,
                                                     int outline) {
  if (text.empty() || pixels <= 0) return nullptr;
  TextKey key{text, pixels, bold, outline};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Fonts::Instance().Get(static_cast<float>(pixels), bold);
  if (!font) return nullptr;
  TTF_SetFontOutline(font, outline);
  // Always rendered white, so one picture serves every colour: Copy multiplies the colour in, and
  // the key needs none.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  // The font is shared with later requests, so the outline is taken off again at once.
  TTF_SetFontOutline(font, 0);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  TextTexture entry{texture, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  // A failure is not kept, so the same text is tried again the next time it is drawn.
  if (!texture) return nullptr;
  return &texts_.emplace(key, entry).first->second;
}

const FrameRenderer::SpriteTexture* FrameRenderer::SpriteOf(const std::string& file) {
  if (auto it = sprites_.find(file); it != sprites_.end()) return &it->second;
  SpriteTexture entry;
  SDL_Surface* surface = IMG_Load(file.c_str());
  if (surface) {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.width = surface->w;
    entry.height = surface->h;
    entry.pixels = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    entry.opaque = entry.pixels && Opaque(entry.pixels);
    SDL_FreeSurface(surface);
  }
  if (!entry.texture) Log::Error("The sprite " + file + " cannot be drawn: " + IMG_GetError());
  // A failed load is kept too, with a null texture, so the file is tried and reported once rather
  // than every frame.
  return &sprites_.emplace(file, entry).first->second;
}

}  // namespace engine
