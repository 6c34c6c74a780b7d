/*
 * Lets a PDF show text in the unembedded standard Helvetica. winAnsi decodes UTF-8 and maps each
 * code point to one WinAnsi byte or '?'. helveticaWidth sums the widths of those bytes in
 * thousandths of an em and returns ems.
 */
#include "paper/write/helvetica.h"

#include <cstdint>

namespace paper {

namespace {

// Advance widths in thousandths of an em of the printable ASCII characters.
const short kAscii[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' ' .. '/'
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // '0' .. '?'
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // '@' .. 'O'
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // 'P' .. '_'
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // '`' .. 'o'
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,      // 'p' .. '~'
};

// The characters of 0x80 .. 0x9F in WinAnsi, as Unicode.
const std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char toWinAnsi(std::uint32_t code) {
    // WinAnsi agrees with Unicode on printable ASCII and on 0xA0 to 0xFF, so those code points are
    // their own bytes. Control characters fall through and become '?'.
    if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == code) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string winAnsi(const std::string &utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // Lead bytes of the form 110, 1110 and 11110 start two, three and four byte sequences. A
        // continuation byte or any other byte in lead position gives 0.
        const int length = byte < 0x80       ? 1
                           : byte >> 5 == 6  ? 2
                           : byte >> 4 == 14 ? 3
                           : byte >> 3 == 30 ? 4
                                             : 0;
        if (length == 0 || i + length > utf8.size()) {
            out += '?';
            ++i;
            continue;
        }
        // Masks off the lead byte's marker bits: 0x1F, 0x0F or 0x07 for two, three or four bytes.
        // "é" (C3 A9) gives 0xE9, which toWinAnsi returns unchanged.
        std::uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        out += valid ? toWinAnsi(code) : '?';
        // After a broken sequence only the lead byte is consumed, so the bytes after it are read
        // again as leads.
        i += valid ? length : 1;
    }
    return out;
}

double helveticaWidth(const std::string &winAnsiText) {
    long width = 0;
    for (char c : winAnsiText) {
        const auto code = static_cast<unsigned char>(c);
        // Bytes outside printable ASCII and the three special cases count 556 thousandths each;
        // "°" alone measures 0.4 em.
        if (code >= 0x20 && code < 0x7F)
            width += kAscii[code - 0x20];
        else if (code == 0xB0) // degree
            width += 400;
        else if (code == 0xB7 || code == 0xA0) // middle dot, no-break space
            width += 278;
        else
            width += 556;
    }
    return width / 1000.0;
}

} // namespace paper
