/*
 * Finds a face once, in the constructor, and keeps it open for every text() call. text() decodes
 * UTF-8 into code points and sums their rounded advances to size a byte-per-pixel grid. The grid
 * has two spare columns at each side and one row above and below. Each glyph is then rendered in
 * one bit and its set bits are copied into the grid at the pen.
 */
#include "paper/write/glyphs.h"

#include "paper/sheet.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace paper {

namespace {

// The code points of UTF-8 text; a byte that starts no character stands
// for itself.
std::vector<char32_t> codePoints(const std::string &text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow and which of its bits belong to
        // the code point. For "é", bytes C3 A9, more is 1, c starts as 3, and 3 << 6 | 0x29 gives
        // 0xE9.
        const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t c = more ? lead & (0x3F >> more) : lead;
        std::size_t k = 1;
        for (; k <= static_cast<std::size_t>(more) && i + k < text.size() &&
               (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
             ++k)
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // A short or broken sequence yields its lead byte alone, and decoding resumes at the byte
        // after it.
        if (k != static_cast<std::size_t>(more) + 1) c = lead, k = 1;
        out.push_back(c);
        i += k;
    }
    return out;
}

// FreeType's 26.6 fixed point to whole pixels.
int pixels(FT_Pos v) {
    // Rounds to the nearest pixel: 96 (1.5 px) gives 2.
    return static_cast<int>((v + 32) >> 6);
}

} // namespace

struct Glyphs::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int size = 0;
    // The face is released before the library that made it.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

Glyphs::Glyphs() : face_(std::make_unique<Face>()) {
    // The file fontconfig matches to Helvetica, as a viewer would choose.
    std::string file;
    int index = 0;
    if (FcInit()) {
        FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>("Helvetica"));
        if (pattern && FcConfigSubstitute(nullptr, pattern, FcMatchPattern)) {
            FcDefaultSubstitute(pattern);
            FcResult result;
            if (FcPattern *match = FcFontMatch(nullptr, pattern, &result)) {
                FcChar8 *path = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
                    file = reinterpret_cast<const char *>(path);
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                FcPatternDestroy(match);
            }
        }
        if (pattern) FcPatternDestroy(pattern);
    }
    // Without a font file no text could be drawn, so construction fails here rather than at the
    // first text().
    if (file.empty()) throw Error("no font for the text of a PNG image (fontconfig found none)");
    if (FT_Init_FreeType(&face_->library) ||
        FT_New_Face(face_->library, file.c_str(), index, &face_->face))
        throw Error("cannot open the font " + file + " for the text of a PNG image");
}

Glyphs::~Glyphs() = default;

TextPixels Glyphs::text(const std::string &text, int size) {
    FT_Face face = face_->face;
    // The pixel size is set only when it differs from the previous call's.
    if (size != face_->size && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)))
        throw Error("cannot size the font for the text of a PNG image");
    face_->size = size;
    const FT_Int32 load = FT_LOAD_TARGET_MONO;
    const std::vector<char32_t> characters = codePoints(text);
    TextPixels out;
    // A first pass, without rendering, only sums advances to size the grid. A character FreeType
    // cannot load adds nothing here and is skipped in the second pass too.
    for (char32_t c : characters)
        if (!FT_Load_Char(face, c, load)) out.advance += pixels(face->glyph->advance.x);
    const int ascent = pixels(face->size->metrics.ascender);
    const int descent = -pixels(face->size->metrics.descender);
    // Two columns before the pen's start and two after the last advance: an advance of 30 px gives
    // 34 columns.
    out.columns = static_cast<int>(std::ceil(out.advance)) + 4;
    out.rows = ascent + descent + 2;
    out.baseline = 1 + ascent;
    out.inked.assign(static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.rows), 0);
    int pen = 2;
    for (char32_t c : characters) {
        if (FT_Load_Char(face, c, load | FT_LOAD_RENDER | FT_LOAD_MONOCHROME)) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap &bitmap = glyph->bitmap;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const unsigned char *row = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
                // A monochrome bitmap packs eight pixels a byte, the leftmost in the high bit.
                if (!(row[x >> 3] & (0x80 >> (x & 7)))) continue;
                const int px = pen + glyph->bitmap_left + static_cast<int>(x);
                const int py = out.baseline - glyph->bitmap_top + static_cast<int>(y);
                // Ink falling outside the grid, such as a glyph reaching past its advance, is
                // dropped.
                if (px >= 0 && py >= 0 && px < out.columns && py < out.rows)
                    out.inked[static_cast<std::size_t>(py) * static_cast<std::size_t>(out.columns) +
                              static_cast<std::size_t>(px)] = 1;
            }
        // The pen moves by the same rounded advances the first pass summed, so the text ends where
        // the grid was sized.
        pen += pixels(glyph->advance.x);
    }
    return out;
}

} // namespace paper
