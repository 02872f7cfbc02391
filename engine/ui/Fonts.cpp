/*
 * Opens font faces on demand and measures shaped text with them. Width and MetricsOf both go
 * through FaceAt, which starts FreeType once, then caches one face per rounded size and weight,
 * each with its own HarfBuzz shaper, metrics and glyph extents. One failure there sets a flag
 * shared by both weights, and measuring then uses fixed proportions until SetFiles clears it.
 * Faces must be released before the library they came from.
 */
#include "engine/ui/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/ui/RichText.h"

namespace engine {
namespace {

// FreeType's 26.6 fixed point to whole pixels, rounded as the renderer rounds them.
int Floor26(long x) { return static_cast<int>((x & -64) / 64); }
// The mask in Floor26 rounds towards minus infinity, where plain division would round towards
// zero: -70 gives -2. Adding 63 first turns that into a ceiling: 64 gives 1 and 65 gives 2.
int Ceil26(long x) { return Floor26(x + 63); }

int Pixels(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// The renderer prefers a full Unicode map, then any Unicode one.
void ChooseCharmap(FT_Face face) {
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_CharMap map = face->charmaps[i];
    if (map->platform_id == 3 && map->encoding_id == 10) {
      FT_Set_Charmap(face, map);
      return;
    }
  }
  // Reached only without a full map. If nothing matches here either, the face keeps the charmap it
  // had on opening.
  for (int i = 0; i < face->num_charmaps; ++i) {
    FT_CharMap map = face->charmaps[i];
    if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
        (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
      FT_Set_Charmap(face, map);
      return;
    }
  }
}

}  // namespace

struct Fonts::Face {
  struct Extent {
    int left = 0, width = 0;
  };

  ~Face() {
    // The shaper refers to the FreeType face without owning it, so it goes first.
    if (shaper) hb_font_destroy(shaper);
    if (face) FT_Done_Face(face);
  }
  // The horizontal extent of a glyph's bitmap, as FreeType places it with normal hinting.
  bool ExtentOf(FT_UInt glyph, Extent& out) {
    // Extents depend on the size as well as the glyph, which is why the cache lives in the face,
    // opened for one size.
    if (auto it = extents.find(glyph); it != extents.end()) {
      out = it->second;
      return true;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    out = {slot->bitmap_left, static_cast<int>(slot->bitmap.width)};
    // With no bitmap box reported, the extent comes from the outline's metrics: a bearing of 70
    // and a width of 500 (26.6) span pixels 1 to 9, so left is 1 and width 8. A space stays at
    // zero.
    if (out.left == 0 && out.width == 0 && slot->bitmap_top == 0 && slot->bitmap.rows == 0) {
      int minx = Floor26(slot->metrics.horiBearingX);
      out = {minx, Ceil26(slot->metrics.horiBearingX + slot->metrics.width) - minx};
    }
    extents.emplace(glyph, out);
    return true;
  }

  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  Metrics metrics;
  std::unordered_map<FT_UInt, Extent> extents;
};

Fonts& Fonts::Instance() {
  static Fonts fonts;
  return fonts;
}

Fonts::~Fonts() {
  // Cleared by hand because members are destroyed after this body, when the library that the faces
  // need would be gone.
  faces_.clear();
  if (library_) FT_Done_FreeType(library_);
}

void Fonts::SetFiles(std::string regular, std::string bold) {
  regular_ = std::move(regular);
  bold_ = std::move(bold);
  // Cached faces belong to the old files. Clearing the flag lets the new files be tried after a
  // failure.
  faces_.clear();
  failed_ = false;
}

Fonts::Face* Fonts::FaceAt(float pixels, bool bold) {
  if (failed_) return nullptr;
  if (!library_ && FT_Init_FreeType(&library_) != 0) {
    Log::Error("The font library cannot start; text is measured without it and not drawn.");
    library_ = nullptr;
    failed_ = true;
    return nullptr;
  }
  // Sizes are rounded before the lookup, so 15.6 and 16.2 share the face for 16.
  auto key = std::make_pair(Pixels(pixels), bold);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
  const std::string& file = File(bold);
  auto face = std::make_unique<Face>();
  const char* why = nullptr;
  if (FT_New_Face(library_, file.c_str(), 0, &face->face) != 0) {
    // Keeps ~Face from releasing a face that never opened.
    face->face = nullptr;
    why = "not a font file";
  } else if (!FT_IS_SCALABLE(face->face)) {
    why = "not a scalable font";
  } else {
    ChooseCharmap(face->face);
    face->shaper = hb_ft_font_create(face->face, nullptr);
    // The shaper's advances must come from the same hinting as the glyphs.
    hb_ft_font_set_load_flags(face->shaper, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL);
    // Sizes are in 1/64 point; a resolution of 0 means 72 dpi, where a point is a pixel.
    if (FT_Set_Char_Size(face->face, 0, key.first * 64, 0, 0) != 0) {
      why = "no such size";
    } else {
      // The shaper was created before the size was set and must pick up the new scale.
      hb_ft_font_changed(face->shaper);
    }
  }
  if (why) {
    Log::Error("The font " + file + " cannot be opened (" + why +
               "); text is measured without it and not drawn.");
    failed_ = true;
    return nullptr;
  }
  const FT_Face f = face->face;
  const FT_Fixed scale = f->size->metrics.y_scale;
  // The font's descender is normally negative, so it is negated into a positive descent: a scaled
  // -230 rounds up to -3 and gives 3.
  face->metrics = {static_cast<float>(Ceil26(FT_MulFix(f->ascender, scale))),
                   static_cast<float>(-Ceil26(FT_MulFix(f->descender, scale))),
                   static_cast<float>(Ceil26(FT_MulFix(f->height, scale)))};
  return faces_.emplace(key, std::move(face)).first->second.get();
}

float Fonts::Width(std::string_view utf8, float pixels, bool bold) {
  if (utf8.empty()) return 0;
  if (Face* face = FaceAt(pixels, bold)) {
    // Shaped left to right with the font's kerning; the width spans every glyph's bitmap and the
    // pen's end, as the renderer sizes the line it draws.
    const std::string text(utf8);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    // A length of -1 reads up to a terminating null, which a string_view need not have; hence the
    // copy.
    hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
    hb_shape(face->shaper, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    long x = 0;
    // Both bounds start at the origin, so a gap before the first glyph counts, and a glyph
    // reaching left of it widens the text: -1 to 40 gives 41.
    int minx = 0, maxx = 0;
    bool measured = true;
    for (unsigned g = 0; g < count && measured; ++g) {
      Face::Extent extent;
      measured = face->ExtentOf(glyphs[g].codepoint, extent);
      // After shaping, codepoint holds a glyph index. The pen stays in 26.6 units and is floored
      // only for placing, so fractions of advances are not lost.
      const int left = Floor26(x + positions[g].x_offset) + extent.left;
      minx = std::min(minx, left);
      maxx = std::max(maxx, left + extent.width);
      x += positions[g].x_advance;
    }
    hb_buffer_destroy(buffer);
    // The pen's end matters for trailing spaces, which advance without a bitmap. One glyph that
    // cannot be loaded sends the whole text to the estimate below.
    if (measured) return static_cast<float>(std::max(maxx, Floor26(x)) - minx);
  }
  // Ten code points at 20 pixels give 110.
  return 0.55f * Pixels(pixels) * static_cast<float>(RichText::CodePoints(utf8));
}

Fonts::Metrics Fonts::MetricsOf(float pixels, bool bold) {
  if (Face* face = FaceAt(pixels, bold)) return face->metrics;
  float p = static_cast<float>(Pixels(pixels));
  return {0.8f * p, 0.2f * p, 1.17f * p};
}

}  // namespace engine
