// The window's drawing, offscreen: a software renderer on a surface, checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/present/FrameRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiObjects.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::Image;
using engine::SceneObject;
using testsupport::EngineTest;
using testsupport::MakeCanvas;
using testsupport::MakeRect;

class FrameRendererTest : public EngineTest {
 protected:
  FrameRendererTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
  ~FrameRendererTest() override {
    // Files go first, then the renderer before the surface, because the software renderer draws
    // into the surface's memory.
    for (const auto& file : files_) std::filesystem::remove(file);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  // With `direct`, the renderer is told the surface it draws into.
  void Draw(bool direct = false) {
    // A new FrameRenderer is made for each call over the same SDL renderer, so a test can change
    // the scene and draw again onto the same surface.
    engine::FrameRenderer renderer(renderer_, {540, 960}, direct ? surface_ : nullptr);
    renderer.Draw(engine_);
  }
  // The pixel at a screen point (origin at the lower left) as #RRGGBB.
  std::string At(int x, int y) {
    // Surface rows run from the top, so y is flipped: y = 0 reads row 959 and y = 959 reads row 0.
    // The pitch counts bytes, hence the byte pointer until the row is found. Points must lie
    // within 540 by 960, as nothing checks them.
    auto* row = static_cast<uint8_t*>(surface_->pixels) + (959 - y) * surface_->pitch;
    uint32_t p = reinterpret_cast<uint32_t*>(row)[x];
    // Cutting to seven characters keeps "#" and the six colour digits.
    return Color::Bytes(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF).ToCode().substr(0, 7);
  }
  Image& Box(SceneObject& parent, const char* name, engine::Vec2 at, engine::Vec2 size,
             const char* color) {
    auto& image = MakeRect(parent, name, at, size).AddComponent<Image>();
    // The parsed colour is dereferenced unchecked, so callers must pass a valid code.
    image.SetColor(*Color::Parse(color));
    return image;
  }

  // A sprite over a PNG of `pixels` (ARGB, rows from the top) written for the test.
  engine::Sprite Picture(const std::string& name, int w, int h, std::vector<uint32_t> pixels) {
    // The surface borrows the vector's memory instead of copying it. The by-value parameter
    // outlives the surface, which is freed before the function returns.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    // The process id keeps test processes running side by side from sharing a file. Within one
    // test each picture needs its own name, or the later one overwrites the earlier.
    const auto file = std::filesystem::temp_directory_path() /
                      ("frame_renderer_" + std::to_string(getpid()) + "_" + name + ".png");
    EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
    files_.push_back(file);
    return {name, file.string(), {static_cast<float>(w), static_cast<float>(h)}, {}};
  }

  // Must stay declared before renderer_: members are initialised in declaration order, and the
  // renderer is created from this surface.
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::vector<std::filesystem::path> files_;
};

TEST_F(FrameRendererTest, ImagesDrawInTheirRectanglesInTreeOrder) {
  auto& ui = MakeCanvas();
  Box(ui, "Back", {0, 0}, {540, 960}, "#1E2633");
  Box(ui, "Button", {0, 0}, {260, 96}, "#3A7BD5");
  Box(ui, "Over", {100, 0}, {20, 20}, "#FF0000");
  Draw();
  EXPECT_EQ(At(270, 480), "#3A7BD5");
  // Positions are offsets between centres: the button spans 270 ± 130 by 480 ± 48, so its lower
  // left corner is (140, 432) and this point lies just inside.
  EXPECT_EQ(At(141, 433), "#3A7BD5");
  EXPECT_EQ(At(138, 480), "#1E2633") << "left of the button";
  EXPECT_EQ(At(370, 480), "#FF0000") << "drawn after, on top";
}

TEST_F(FrameRendererTest, FillsGroupsAndMissingSpritesShowAsTheyShould) {
  auto& ui = MakeCanvas();
  Box(ui, "Back", {0, 0}, {540, 960}, "#000000");
  Image& bar = Box(ui, "Bar", {0, 300}, {200, 20}, "#FFFFFF");
  bar.SetType(engine::ImageType::Filled);
  bar.SetFillAmount(0.25f);
  Image& faded = Box(ui, "Faded", {0, 0}, {100, 100}, "#FFFFFF");
  faded.Owner().AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
  Image& panel = Box(ui, "Panel", {0, -300}, {200, 100}, "#3A7BD5");
  panel.SetSprite(engine::Sprite::Load("Frames/frame_0"));
  Draw();
  // The bar spans x 170 to 370, and a quarter of its 200 pixels ends at 220, between the two
  // probes.
  EXPECT_EQ(At(175, 780), "#FFFFFF") << "the filled quarter";
  EXPECT_EQ(At(230, 780), "#000000") << "the rest";
  EXPECT_EQ(At(270, 480), "#808080") << "half the group's alpha over black";
  EXPECT_EQ(At(180, 180), "#3A7BD5") << "a panel in the image's colour";
  // The panel spans 170 to 370 by 130 to 230, so this point is inside the rectangle and only the
  // rounding leaves it black.
  EXPECT_EQ(At(171, 131), "#000000") << "with rounded corners";
}

TEST_F(FrameRendererTest, SpritesScaleTintFillAndCutAtTheScreensEdge) {
  auto& ui = MakeCanvas();
  Box(ui, "Back", {0, 0}, {540, 960}, "#000000");
  // Stretched to 200 pixels, the two source pixels have their centres at x 220 and 320. The probes
  // at 200 and 340 lie outside that span, so smoothing between the colours would not change them.
  const engine::Sprite halves = Picture("halves", 2, 1, {0xFFFF0000, 0xFF0000FF});
  Box(ui, "Whole", {0, 300}, {200, 100}, "#FFFFFF").SetSprite(halves);
  Box(ui, "Tinted", {0, 150}, {200, 100}, "#808080").SetSprite(halves);
  Image& half = Box(ui, "Half", {0, 0}, {200, 100}, "#FFFFFF");
  half.SetSprite(halves);
  half.SetType(engine::ImageType::Filled);
  half.SetFillAmount(0.5f);
  Box(ui, "Edge", {-270, -150}, {200, 100}, "#FFFFFF").SetSprite(halves);
  Draw();
  EXPECT_EQ(At(200, 780), "#FF0000");
  EXPECT_EQ(At(340, 780), "#0000FF");
  EXPECT_EQ(At(340, 630), "#000080") << "tinted by the image's colour";
  EXPECT_EQ(At(200, 480), "#FF0000");
  EXPECT_EQ(At(340, 480), "#000000") << "the fill shows the left half";
  // The box is centred on x = 0 and spans -100 to 100, so the visible part is the blue half. A
  // picture squeezed into the visible part would be red here.
  EXPECT_EQ(At(5, 330), "#0000FF") << "the half left of the screen is cut off";
  EXPECT_EQ(At(95, 330), "#0000FF");
}

TEST_F(FrameRendererTest, GradientsShadeAlongTheirAxisOverSpritesToo) {
  auto& ui = MakeCanvas();
  Image& plain = Box(ui, "Plain", {-135, 0}, {270, 960}, "#FFFFFF");
  plain.Owner().AddComponent<engine::GradientEffect>().SetKeys(Color::Black(), Color::White());
  Image& sprite = Box(ui, "Sprite", {135, 0}, {270, 960}, "#FFFFFF");
  sprite.SetSprite(Picture("white", 1, 1, {0xFFFFFFFF}));
  sprite.Owner().AddComponent<engine::GradientEffect>().SetKeys(Color::Black(), Color::White());
  Image& across = Box(ui, "Across", {0, -400}, {540, 20}, "#FFFFFF");
  auto& effect = across.Owner().AddComponent<engine::GradientEffect>();
  effect.SetKeys(Color::Black(), Color::White());
  effect.SetHorizontal(true);
  Draw();
  for (int x : {100, 400}) {
    EXPECT_EQ(At(x, 959), "#000000") << x;
    // The first key is at the top. Row 480 of 960 is halfway down, and half of 255 rounds to 128,
    // or 80 in hex.
    EXPECT_EQ(At(x, 479), "#808080") << x;
    EXPECT_EQ(At(x, 0), "#FFFFFF") << x;
  }
  EXPECT_EQ(At(0, 80), "#000000");
  EXPECT_EQ(At(539, 80), "#FFFFFF");
  Draw();  // from the cached pictures
  EXPECT_EQ(At(400, 479), "#808080");
}

TEST_F(FrameRendererTest, OnlyAnOpaquePictureOverTheScreenHidesWhatLiesBelow) {
  auto& ui = MakeCanvas();
  Box(ui, "Below", {0, 0}, {100, 100}, "#FF0000");
  Image& cover = Box(ui, "Cover", {0, 0}, {540, 960}, "#FFFFFF");
  cover.SetSprite(Picture("holed", 2, 1, {0xFF00FF00, 0x00000000}));
  Draw();
  EXPECT_EQ(At(250, 480), "#00FF00");
  // The cover's right half is fully transparent, so covering the screen is not enough for it to
  // hide the red box.
  EXPECT_EQ(At(290, 480), "#FF0000") << "through the clear pixel";
  cover.SetSprite(Picture("solid", 1, 1, {0xFF00FF00}));
  cover.SetColor(Color{1, 1, 1, 0.5f});
  Draw();
  // The picture is opaque but the image's colour is not, so the box below still has to be drawn.
  // With alpha 128 of 255, green gives 128 (80) and the red beneath keeps 127 (7F).
  EXPECT_EQ(At(290, 480), "#7F8000") << "through the half alpha";
  cover.SetColor(Color::White());
  Draw();
  EXPECT_EQ(At(290, 480), "#00FF00");
}

// Drawn into the surface directly, see-through rectangles give the renderer's bytes exactly: over
// every byte below, in any colour and alpha, across the screen's edge and cut by a scroll view.
TEST_F(FrameRendererTest, SeeThroughFillsBlendedDirectlyGiveTheRenderersBytes) {
  auto& ui = MakeCanvas();
  std::vector<uint32_t> ramp;
  for (uint32_t x = 0; x < 256; ++x) {
    // Red rises while green falls. Blue steps by 7 and wraps, so 37 * 7 = 259 becomes 3; as 7 is
    // odd, each byte value still occurs once.
    ramp.push_back(0xFF000000 | x << 16 | (255 - x) << 8 | ((x * 7) & 0xFF));
  }
  Box(ui, "Back", {0, 0}, {512, 960}, "#FFFFFF").SetSprite(Picture("ramp", 256, 1, ramp));
  const char* colors[] = {"#0E0B1EB3", "#FFFFFF01", "#00000080", "#FF00FFFE",
                          "#3A7BD57F", "#12345678", "#FFFFFF33", "#000000CC"};
  int i = 0;
  for (const char* color : colors) {
    // The steps are smaller than the boxes, so neighbours overlap and blends stack on blends. The
    // first box starts at x = -80 and the last ends at 605, crossing both sides of the screen.
    Box(ui, color, {-200.0f + 55 * i, -350.0f + 90 * i}, {300, 260}, color);
    ++i;
  }
  Box(ui, "Edge", {-250, 400}, {200, 300}, "#FF000080");
  Box(ui, "Dim", {0, 0}, {540, 960}, "#0E0B1EB3");
  Box(ui, "Grouped", {100, 0}, {200, 200}, "#20C040FF")
      .Owner()
      .AddComponent<engine::CanvasGroup>()
      .SetAlpha(0.3f);
  auto& view = MakeRect(ui, "View", {0, -200}, {200, 100});
  view.AddComponent<engine::ScrollView>();
  // Larger than the view in both directions, so the view cuts it on all four sides.
  Box(view, "Inside", {0, 0}, {400, 400}, "#40FF2099");
  Draw();
  const size_t bytes = static_cast<size_t>(surface_->pitch) * surface_->h;
  const std::vector<uint8_t> drawn(static_cast<uint8_t*>(surface_->pixels),
                                   static_cast<uint8_t*>(surface_->pixels) + bytes);
  // Wiped so that a direct draw that left pixels untouched could not pass on what the first draw
  // had put there.
  std::memset(surface_->pixels, 0, bytes);
  Draw(true);
  EXPECT_EQ(std::memcmp(drawn.data(), surface_->pixels, bytes), 0);
  // Two evenly coloured surfaces would also compare equal, so this makes sure there is a picture
  // to compare.
  EXPECT_NE(At(270, 480), At(270, 100)) << "the dim lies over the ramp";
}

TEST_F(FrameRendererTest, ALabelDrawsItsShownCharacters) {
  auto& ui = MakeCanvas();
  Box(ui, "Back", {0, 0}, {540, 960}, "#000000");
  auto& label = MakeRect(ui, "Text", {0, 0}, {400, 60}).AddComponent<engine::Label>();
  // Redraws on every call, then counts the pixels that are not black within the label's rectangle,
  // 270 ± 200 by 480 ± 30.
  auto lit = [&] {
    Draw();
    int n = 0;
    for (int x = 70; x < 470; ++x) {
      for (int y = 450; y < 510; ++y) n += At(x, y) != "#000000";
    }
    return n;
  };
  label.PlayTypewriter("Hello world", 10);
  EXPECT_EQ(lit(), 0);
  Frame(30);
  // Only growth is checked, because the exact number of lit pixels depends on the glyphs' shapes.
  int half = lit();
  EXPECT_GT(half, 0);
  Frame(60);
  EXPECT_GT(lit(), half);
}

}  // namespace
}  // namespace enginetest
