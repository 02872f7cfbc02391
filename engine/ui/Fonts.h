// Fonts gives the UI's typeface (DejaVu Sans, regular and bold) at any pixel size, and measures
// text with it, so that the layout of a label is the same in the window and headless. When the
// font files cannot be opened it logs one line and measures with fixed proportions instead
// (nothing can then be drawn). Process-wide; main thread only; it keeps the fonts it opened
// until the process ends.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

struct _TTF_Font;

namespace engine {

class Fonts {
 public:
  struct Metrics {
    float ascent = 0, descent = 0, lineHeight = 0;
  };

  static Fonts& Instance();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  // Font files to use instead of the defaults; takes effect for sizes not opened yet.
  void SetFiles(std::string regular, std::string bold);

  // The font at `pixels` (rounded, at least 1), or none without font files.
  _TTF_Font* Get(float pixels, bool bold);
  float Width(std::string_view utf8, float pixels, bool bold);
  Metrics MetricsOf(float pixels, bool bold);

 private:
  Fonts() = default;
  std::string regular_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  bool ready_ = false, failed_ = false;
  std::map<std::pair<int, bool>, _TTF_Font*> open_;
};

}  // namespace engine
