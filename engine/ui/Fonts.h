// Fonts gives the UI's typeface (DejaVu Sans, regular and bold) at any pixel size, and measures
// text with it through FreeType and HarfBuzz the way the window's text renderer lays it out, so
// that a label's layout is the same in the window and headless while headless loads no window
// library. When the font files cannot be opened it logs one line and measures with fixed
// proportions instead (nothing can then be drawn). Process-wide; main thread only; it keeps the
// fonts it opened until the process ends.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

struct _TTF_Font;
struct FT_LibraryRec_;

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
  // Font files to use instead of the defaults, from the next measure or draw on.
  void SetFiles(std::string regular, std::string bold);
  const std::string& File(bool bold) const { return bold ? bold_ : regular_; }

  // The renderer's font at `pixels` (rounded, at least 1), or none without font files. Defined
  // with the window (engine/present), the only part that links the text renderer.
  _TTF_Font* Get(float pixels, bool bold);
  float Width(std::string_view utf8, float pixels, bool bold);
  Metrics MetricsOf(float pixels, bool bold);

 private:
  struct Face;
  Fonts() = default;
  Face* FaceAt(float pixels, bool bold);

  std::string regular_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string bold_ = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  FT_LibraryRec_* library_ = nullptr;
  bool failed_ = false;
  std::map<std::pair<int, bool>, std::unique_ptr<Face>> faces_;
};

}  // namespace engine
