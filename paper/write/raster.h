// A sheet ruled into pixels a band of rows at a time, each pixel an index
// into a palette of white and the sheet's colours, packed 1, 2, 4 or 8 bits
// a pixel as a PNG stores them.
//
// Strokes are snapped to the pixel grid, so that a width is the same number
// of pixels wherever it falls: a pen's width is rounded to whole pixels (at
// least one, and a major pen at least a pixel wider than every narrower
// minor pen, so that heavy stays heavy at any resolution). A line steeper
// than 45 degrees covers the same run of pixels in each row it crosses, a
// flatter one the same run in each column; a circle or arc covers the
// pixels whose centres lie within half its width of the curve, about a
// centre snapped to a pixel corner. A dot, and a stroke's round end, is a
// disc's pattern of whole pixels made once for each diameter and stamped
// wherever it falls. Text is the glyphs of paper/write/glyphs.h. A dashed
// line or arc is one item whose dashes are found as the rows meet them:
// the memory a sheet takes is one item a shape, whatever its dashes.
#pragma once

#include "paper/sheet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace paper {

// The pixels a pen of each of the sheet's pens strokes across at `dpi`
// (zero for a pen that strokes nothing).
std::vector<int> strokePixels(const Sheet &sheet, double dpi);

class Raster {
  public:
    // Throws Error when the sheet cannot be ruled (too many colours, no font
    // for its text).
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
    // The same of any rows, from several threads at once.
    void rule(int top, int rows, std::uint8_t *bits) const;

    // A pen's dash pattern in pixels (raster.cpp).
    struct Dash;

  private:
    struct Item;
    struct Run;
    // Where ruling top down has got to: the items yet to start, by their
    // first row, and those under way, in drawing order.
    struct Cursor {
        std::size_t next = 0;
        std::vector<std::size_t> active;
    };
    using Stamp = std::vector<Run>; // a disc's pixels, row by row

    void add(Item item);
    const Stamp *stamp(int diameter);
    Cursor cursorAt(int row) const;
    void rule(Cursor &cursor, int top, int rows, std::uint8_t *bits) const;
    void flat(const Item &item, int top, int end, std::uint8_t *bits) const;
    // Rules rows from .. to of the band of rows top .. end - 1.
    void ruleItem(const Item &item, int top, int end, int from, int to, std::uint8_t *bits) const;
    void ruleDashes(const Item &item, int top, int end, int from, int to, std::uint8_t *bits) const;

    int width_, height_, depth_ = 1;
    std::size_t stride_;
    std::vector<Rgb> palette_;
    std::vector<Item> items_;
    std::vector<Dash> dashes_;
    std::vector<std::size_t> pending_; // items by first row
    std::map<int, Stamp> stamps_;      // by diameter
    Cursor cursor_;                    // band's
};

} // namespace paper
