// Text as whole pixels for the rasteriser: the face fontconfig gives for
// Helvetica, its glyphs rendered by FreeType in one bit and hinted to the
// pixel grid, so that a thin stem is not lost between pixels. No window
// system and no Qt application is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace paper {

// A line of text in pixels: `columns` by `rows`, the pen starting at
// column 2 and the baseline at row `baseline`.
struct TextPixels {
    int columns = 0, rows = 0, baseline = 0;
    double advance = 0;              // the text's width in pixels
    std::vector<std::uint8_t> inked; // row by row, 1 where inked
};

class Glyphs {
  public:
    // Throws Error when no face can be found or opened.
    Glyphs();
    ~Glyphs();
    Glyphs(const Glyphs &) = delete;
    Glyphs &operator=(const Glyphs &) = delete;

    // `text` (UTF-8) at a font size of `pixels` (the em).
    TextPixels text(const std::string &text, int pixels);

  private:
    struct Face;
    std::unique_ptr<Face> face_;
};

} // namespace paper
