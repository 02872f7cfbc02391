// The window's drawing, offscreen: a software renderer on a surface, checked pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include "../engine/TestSupport.h"
#include "../engine/UiTestSupport.h"
#include "engine/present/FrameRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace enginetest {
namespace {

using engine::Color;
using engine::Image;
using engine::SceneObject;

class FrameRendererTest : public EngineTest {
 protected:
  FrameRendererTest()
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
  ~FrameRendererTest() override {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void Draw() {
    engine::FrameRenderer renderer(renderer_, {540, 960});
    renderer.Draw(engine_);
  }
  // The pixel at a screen point (origin at the lower left) as #RRGGBB.
  std::string At(int x, int y) {
    auto* row = static_cast<uint8_t*>(surface_->pixels) + (959 - y) * surface_->pitch;
    uint32_t p = reinterpret_cast<uint32_t*>(row)[x];
    return Color::Bytes(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF).ToCode().substr(0, 7);
  }
  Image& Box(SceneObject& parent, const char* name, engine::Vec2 at, engine::Vec2 size,
             const char* color) {
    auto& image = MakeRect(parent, name, at, size).AddComponent<Image>();
    image.SetColor(*Color::Parse(color));
    return image;
  }

  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
};

TEST_F(FrameRendererTest, ImagesDrawInTheirRectanglesInTreeOrder) {
  auto& ui = MakeCanvas();
  Box(ui, "Back", {0, 0}, {540, 960}, "#1E2633");
  Box(ui, "Button", {0, 0}, {260, 96}, "#3A7BD5");
  Box(ui, "Over", {100, 0}, {20, 20}, "#FF0000");
  Draw();
  EXPECT_EQ(At(270, 480), "#3A7BD5");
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
  EXPECT_EQ(At(175, 780), "#FFFFFF") << "the filled quarter";
  EXPECT_EQ(At(230, 780), "#000000") << "the rest";
  EXPECT_EQ(At(270, 480), "#808080") << "half the group's alpha over black";
  EXPECT_EQ(At(180, 180), "#3A7BD5") << "a panel in the image's colour";
  EXPECT_EQ(At(171, 131), "#000000") << "with rounded corners";
}

TEST_F(FrameRendererTest, ALabelDrawsItsShownCharacters) {
  auto& ui = MakeCanvas();
  Box(ui, "Back", {0, 0}, {540, 960}, "#000000");
  auto& label = MakeRect(ui, "Text", {0, 0}, {400, 60}).AddComponent<engine::Label>();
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
  int half = lit();
  EXPECT_GT(half, 0);
  Frame(60);
  EXPECT_GT(lit(), half);
}

}  // namespace
}  // namespace enginetest
