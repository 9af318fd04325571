// A small BDF reader for the text tests: the strikes the build baked, read
// here on their own so the glyph cache is checked by a path it does not share.
#pragma once

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vylo::graphics::testing {

struct BdfGlyph {
  int advance = 0;
  int width = 0, height = 0, xoff = 0, yoff = 0;
  std::vector<unsigned> rows;  // hex words as in the file

  // Whether the pixel at column x of row y (both from the bounding box's top-left) is inked.
  bool ink(int x, int y) const {
    const int bytes = (width + 7) / 8;
    return x >= 0 && y >= 0 && x < width && y < height && (rows[y] >> (bytes * 8 - 1 - x) & 1) != 0;
  }
};

struct BdfFont {
  int ascent = 0, descent = 0;  // FONT_ASCENT and FONT_DESCENT, widened to the glyphs' ink
  std::map<int, BdfGlyph> glyphs;
  bool ok = false;
};

inline BdfFont readBdf(const std::string& path) {
  BdfFont font;
  std::ifstream in(path);
  std::string line;
  int ch = -1;
  BdfGlyph glyph;
  bool bitmap = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (bitmap) {
      if (key == "ENDCHAR") {
        bitmap = false;
        font.glyphs[ch] = glyph;
        // The cell reaches the highest and lowest ink of any glyph.
        if (glyph.height > 0) {
          font.ascent = std::max(font.ascent, glyph.yoff + glyph.height);
          font.descent = std::max(font.descent, -glyph.yoff);
        }
      } else {
        glyph.rows.push_back(static_cast<unsigned>(std::stoul(key, nullptr, 16)));
      }
    } else if (key == "FONT_ASCENT") {
      words >> font.ascent;
    } else if (key == "FONT_DESCENT") {
      words >> font.descent;
    } else if (key == "STARTCHAR") {
      glyph = BdfGlyph();
    } else if (key == "ENCODING") {
      words >> ch;
    } else if (key == "DWIDTH") {
      words >> glyph.advance;
    } else if (key == "BBX") {
      words >> glyph.width >> glyph.height >> glyph.xoff >> glyph.yoff;
    } else if (key == "BITMAP") {
      bitmap = true;
    }
  }
  font.ok = font.ascent > 0 && !font.glyphs.empty();
  return font;
}

}  // namespace vylo::graphics::testing
