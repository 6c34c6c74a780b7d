// Where two pictures of one size differ, for a failure message.
#pragma once

#include <QImage>

#include <string>

inline std::string FirstDifference(const QImage &a, const QImage &b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "none";
}
