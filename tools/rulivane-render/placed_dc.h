// DrawGraph's strokes placed on a picture of the sheet: moved by the
// sheet's margins and passed on to the context that rules them, while the
// ink of each pen is measured, so that a pen too wide for its paper is
// refused before anything is ruled.
#pragma once

#include "win16/gdi/device_context.h"

#include <cstdint>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

class PlacedDc final : public win16::gdi::DeviceContext {
  public:
    // Strokes go to `target` (none: they are only measured), moved by
    // (dx, dy); the device answers as a picture of width x height pixels
    // at dotsPerInch.
    PlacedDc(win16::gdi::DeviceContext *target, int dx, int dy, int width, int height,
             int dotsPerInch);

    int deviceCaps(int index) const override;

    struct WidePen {
        int width;   // the pen's width, in pixels
        double cell; // the mean distance between the lines it rules, in pixels
    };
    // A pen wider than two pixels that is wider than the cells it rules in
    // an area of `area` pixels; nothing when every pen fits. Its lines of
    // one kind (vertical, horizontal, slanted, circles) are taken together,
    // each place once: the cell is the area over their total length, so a
    // pen no wider than it inks the area at most once for each kind, and a
    // picture is ruled in a time bounded by its size. (Pens of one or two
    // pixels are ruled in such a time whatever the paper.)
    std::optional<WidePen> tooWide(double area) const;

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    // Adds the stroke at a place to the ink of the pen, once for each place.
    void measure(int kind, double length, int a, int b, int c, int d);

    win16::gdi::DeviceContext *target_;
    int dx_, dy_, width_, height_, dpi_;
    std::map<std::pair<int, int>, double> length_; // by the kind of line and the pen's width
    struct Place {
        uint64_t coords; // the four coordinates, 16 bits each
        uint32_t style;  // the kind of line and the pen's width
        bool operator==(const Place &) const = default;
    };
    struct PlaceHash {
        std::size_t operator()(const Place &p) const {
            return std::hash<uint64_t>()(p.coords * 0x9E3779B97F4A7C15ull ^ p.style);
        }
    };
    std::unordered_set<Place, PlaceHash> places_; // the places measured, with their pen
};
