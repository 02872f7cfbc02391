// The drawing half of Fonts: the text renderer's fonts, opened on first use by the window. It
// lives beside the window so that only the window links the renderer.
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "engine/Log.h"
#include "engine/ui/Fonts.h"

namespace engine {
namespace {

struct DrawFonts {
  ~DrawFonts() {
    for (auto& entry : open) TTF_CloseFont(entry.second);
    if (ready) TTF_Quit();
  }
  bool ready = false, failed = false;
  std::map<std::tuple<std::string, int>, TTF_Font*> open;
  std::set<std::string> unreadable;
};

DrawFonts& Drawn() {
  static DrawFonts fonts;
  return fonts;
}

}  // namespace

TTF_Font* Fonts::Get(float pixels, bool bold) {
  DrawFonts& drawn = Drawn();
  if (drawn.failed) return nullptr;
  if (!drawn.ready) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("The font renderer cannot start: ") + TTF_GetError());
      drawn.failed = true;
      return nullptr;
    }
    drawn.ready = true;
  }
  const std::string& file = File(bold);
  auto key = std::make_tuple(file, std::max(1, static_cast<int>(std::lround(pixels))));
  if (auto it = drawn.open.find(key); it != drawn.open.end()) return it->second;
  if (drawn.unreadable.count(file)) return nullptr;
  TTF_Font* font = TTF_OpenFont(file.c_str(), std::get<1>(key));
  if (!font) {
    Log::Error("The font " + file + " cannot be opened (" + TTF_GetError() +
               "); text is not drawn.");
    drawn.unreadable.insert(file);
    return nullptr;
  }
  drawn.open.emplace(key, font);
  return font;
}

}  // namespace engine
