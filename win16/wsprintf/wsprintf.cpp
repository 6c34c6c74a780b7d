// wsprintfn: the platform's small formatter, bounded. Conversions %d %i %u
// %x %X %s %c %% with the flags '-' and '0', a width and the 'l' size.
// Output never exceeds the buffer given and always ends with a NUL.
#include "win16/wsprintf.h"

#include <cstdarg>
#include <cstring>

namespace {

// Writes into a buffer of size_ bytes and keeps its last byte for the NUL. Characters past that
// room are dropped and not counted, so finish returns what was written.
class Writer {
  public:
    Writer(char *out, int size) : out_(out), size_(size) {}
    void put(char c) {
        if (length_ + 1 < size_) out_[length_++] = c;
    }
    void pad(int count, char c) {
        while (count-- > 0)
            put(c);
    }
    int finish() {
        // With a size of zero or less, nothing is written at all, not even the NUL.
        if (size_ > 0) out_[length_] = '\0';
        return length_;
    }

  private:
    char *out_;
    int size_;
    int length_ = 0;
};

int format(char *out, int size, const char *fmt, va_list args) {
    Writer w(out, size);
    for (const char *p = fmt; *p; ++p) {
        if (*p != '%') {
            w.put(*p);
            continue;
        }
        ++p;
        bool left = false, zero = false, isLong = false;
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '0')
                zero = true;
            else
                break;
        }
        int width = 0;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        if (*p == 'l') {
            isLong = true;
            ++p;
        }
        char digits[40];
        const char *text = digits;
        int length = 0;
        bool negative = false;
        switch (*p) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': {
            unsigned long magnitude;
            if (*p == 'd' || *p == 'i') {
                // Without 'l' the value is cut to 16 bits, as the platform's int. So 40000 prints
                // as -25536.
                long v = isLong ? va_arg(args, long) : static_cast<short>(va_arg(args, int));
                negative = v < 0;
                // Subtracting in unsigned arithmetic takes the magnitude of LONG_MIN without
                // overflowing a signed negation.
                magnitude = negative ? 0ul - static_cast<unsigned long>(v) : v;
            } else {
                magnitude = isLong ? va_arg(args, unsigned long)
                                   : static_cast<unsigned short>(va_arg(args, unsigned));
            }
            const unsigned base = (*p == 'x' || *p == 'X') ? 16 : 10;
            const char *set = *p == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            // 40 characters hold the longest unsigned long in decimal.
            char reversed[40];
            // A do-loop, so that zero still yields one digit, "0".
            do {
                reversed[length++] = set[magnitude % base];
                magnitude /= base;
            } while (magnitude);
            for (int i = 0; i < length; ++i)
                digits[i] = reversed[length - 1 - i];
            break;
        }
        case 's':
            text = va_arg(args, const char *);
            if (!text) text = "(null)";
            length = static_cast<int>(std::strlen(text));
            break;
        case 'c':
            digits[0] = static_cast<char>(va_arg(args, int));
            length = 1;
            break;
        // A '%' at the very end of the format ends the output there.
        case '\0':
            return w.finish();
        default: // %% and unknown conversions stand for themselves
            digits[0] = *p;
            length = 1;
            break;
        }
        // The fill can be negative, and pad then writes nothing. With "%05d" and -42, the fill is
        // 5 - 2 - 1 = 2, so the output is "-0042". With "%5d" it is "  -42", because spaces go
        // before the sign.
        const int fill = width - length - (negative ? 1 : 0);
        if (!left && !zero) w.pad(fill, ' ');
        if (negative) w.put('-');
        // When both '-' and '0' are given, '-' wins and the padding is spaces on the right.
        if (!left && zero) w.pad(fill, '0');
        for (int i = 0; i < length; ++i)
            w.put(text[i]);
        if (left) w.pad(fill, ' ');
    }
    return w.finish();
}

} // namespace

int16_t wsprintfn(LPSTR lpOut, int16_t cbOut, LPCSTR lpFmt, ...) {
    va_list args;
    va_start(args, lpFmt);
    int n = format(lpOut, cbOut, lpFmt, args);
    va_end(args);
    // The length is always under cbOut, so it fits in int16_t.
    return static_cast<int16_t>(n);
}
