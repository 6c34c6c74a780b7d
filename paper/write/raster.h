// A sheet ruled into pixels a band of rows at a time, each pixel an index
// into a palette of white and the sheet's colours, packed 1, 2, 4 or 8 bits
// a pixel as a PNG stores them. A pixel is inked when its centre lies in a
// shape: a line within half its width of the line (round ends), a circle
// or arc within half its width of the curve, a dot within its radius.
// Lines and circles are at least a pixel wide, dots at least a pixel
// across, so that nothing thin vanishes between pixel centres. A dashed
// line or arc is one item whose dashes are found as the rows meet them:
// the memory a sheet takes is one item a shape, whatever its dashes.
#pragma once

#include "paper/sheet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace paper {

class Raster {
  public:
    // Throws Error when the sheet cannot be ruled (too many colours, text
    // without a font system).
    Raster(const Sheet &sheet, double dpi);
    ~Raster();
    Raster(const Raster &) = delete;
    Raster &operator=(const Raster &) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }           // bits a pixel
    std::size_t stride() const { return stride_; } // bytes a row
    const std::vector<Rgb> &palette() const { return palette_; }

    // Rules rows top .. top + rows - 1 into `bits` (rows x stride bytes);
    // bands are asked for from the top down.
    void band(int top, int rows, std::uint8_t *bits);

    // A pen's dash pattern in pixels (raster.cpp).
    struct Dash;

  private:
    struct Item;
    void add(Item item);

    int width_, height_, depth_ = 1;
    std::size_t stride_;
    std::vector<Rgb> palette_;
    std::vector<Item> items_;
    std::vector<Dash> dashes_;
    std::vector<std::size_t> pending_, active_; // by first row; in drawing order
    std::size_t next_ = 0;
};

} // namespace paper
