#include "engine/ui/Fonts.h"

#include <SDL_ttf.h>

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

int Pixels(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

Fonts& Fonts::Instance() {
  static Fonts fonts;
  return fonts;
}

Fonts::~Fonts() {
  for (auto& entry : open_) TTF_CloseFont(entry.second);
  if (ready_) TTF_Quit();
}

void Fonts::SetFiles(std::string regular, std::string bold) {
  regular_ = std::move(regular);
  bold_ = std::move(bold);
  failed_ = false;
}

TTF_Font* Fonts::Get(float pixels, bool bold) {
  if (failed_) return nullptr;
  if (!ready_) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("The font library cannot start: ") + TTF_GetError());
      failed_ = true;
      return nullptr;
    }
    ready_ = true;
  }
  auto key = std::make_pair(Pixels(pixels), bold);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  const std::string& file = bold ? bold_ : regular_;
  TTF_Font* font = TTF_OpenFont(file.c_str(), key.first);
  if (!font) {
    Log::Error("The font " + file + " cannot be opened (" + TTF_GetError() +
               "); text is measured without it and not drawn.");
    failed_ = true;
    return nullptr;
  }
  open_.emplace(key, font);
  return font;
}

float Fonts::Width(std::string_view utf8, float pixels, bool bold) {
  if (utf8.empty()) return 0;
  TTF_Font* font = Get(pixels, bold);
  int w = 0, h = 0;
  if (font && TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) == 0) {
    return static_cast<float>(w);
  }
  return 0.55f * Pixels(pixels) * static_cast<float>(RichText::CodePoints(utf8));
}

Fonts::Metrics Fonts::MetricsOf(float pixels, bool bold) {
  if (TTF_Font* font = Get(pixels, bold)) {
    return {static_cast<float>(TTF_FontAscent(font)), static_cast<float>(-TTF_FontDescent(font)),
            static_cast<float>(TTF_FontLineSkip(font))};
  }
  float p = static_cast<float>(Pixels(pixels));
  return {0.8f * p, 0.2f * p, 1.17f * p};
}

}  // namespace engine
