/*
 * Turns the packed bytes of an in-memory dialog template into an rc::DialogTemplate. Reader walks
 * the bytes front to back with one cursor, and its failure is sticky. className decodes a
 * control's class, either one predefined byte or a name. readDialogTemplate reads the header, the
 * font fields that DS_SETFONT adds, and then each control. It gives up on the whole template if
 * any read ran past the end.
 */
#include "win16/user/dialog_template.h"

#include <cstdint>
#include <string>

namespace win16::user {
namespace {

// Reads the packed fields one after the other; once a read runs past the
// end every later read fails too.
class Reader {
  public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    uint8_t byte() {
        // A read past the end yields 0 through fail(), and that 0 also ends the NUL-terminated
        // text loops.
        if (at_ + 1 > bytes_.size()) return fail();
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint16_t word() {
        // The low byte is read in its own statement, so the order of the two reads is fixed: bytes
        // 0x34 0x12 give 0x1234.
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | (byte() << 8));
    }
    int16_t integer() { return static_cast<int16_t>(word()); }
    uint32_t dword() {
        const uint32_t low = word();
        return low | (static_cast<uint32_t>(word()) << 16);
    }
    std::string text() {
        std::string s;
        // Stops at the NUL, which is consumed, or on failure. An empty string costs one byte.
        for (uint8_t c = byte(); ok_ && c; c = byte())
            s.push_back(static_cast<char>(c));
        return s;
    }
    // A name or, after 0xFF, a number written "#N" as a script would.
    std::string nameOrNumber() {
        // Peeks without consuming unless the byte is 0xFF: bytes FF 05 00 give "#5".
        if (at_ < bytes_.size() && static_cast<uint8_t>(bytes_[at_]) == 0xFF) {
            ++at_;
            return "#" + std::to_string(word());
        }
        return text();
    }
    void skip(std::size_t n) {
        // An overlong skip fails like a read, so a creation-data length byte larger than what
        // remains makes the template invalid.
        if (at_ + n > bytes_.size()) {
            fail();
            return;
        }
        at_ += n;
    }

  private:
    uint8_t fail() {
        ok_ = false;
        // Moving the cursor to the end makes every later read fail as well.
        at_ = bytes_.size();
        return 0;
    }

    std::span<const std::byte> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

std::string className(Reader &in) {
    static const char *const kPredefined[] = {"BUTTON",  "EDIT",      "STATIC",
                                              "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    const uint8_t first = in.byte();
    // A high-bit byte is a class code: 0x80 through 0x85 index the table (0x82 gives "STATIC"),
    // and 0x86 through 0xFF give "". Otherwise the byte is the first character of a name, and a 0
    // byte gives "".
    if (first & 0x80) return first - 0x80u < 6 ? kPredefined[first - 0x80u] : "";
    std::string name;
    for (uint8_t c = first; in.ok() && c; c = in.byte())
        name.push_back(static_cast<char>(c));
    return name;
}

} // namespace

std::optional<rc::DialogTemplate> readDialogTemplate(std::span<const std::byte> bytes) {
    Reader in(bytes);
    rc::DialogTemplate t;
    t.style = in.dword();
    // The control count is a single byte, so a template holds at most 255 controls.
    const uint8_t count = in.byte();
    t.x = in.integer();
    t.y = in.integer();
    t.cx = in.integer();
    t.cy = in.integer();
    // Read only to move past it, because the menu is discarded.
    in.nameOrNumber(); // a menu: dialogs have none here
    t.className = in.text();
    t.caption = in.text();
    // The font fields exist only with DS_SETFONT. Without it, fontSize and fontName keep the
    // DialogTemplate defaults.
    if (t.style & DS_SETFONT) {
        t.fontSize = in.integer();
        t.fontName = in.text();
    }
    for (int i = 0; i < count && in.ok(); ++i) {
        rc::ControlTemplate c;
        c.x = in.integer();
        c.y = in.integer();
        c.cx = in.integer();
        c.cy = in.integer();
        c.id = in.integer();
        c.style = in.dword();
        c.className = className(in);
        c.text = in.nameOrNumber();
        // The length byte is read first, then that many creation-data bytes are skipped.
        in.skip(in.byte());
        t.controls.push_back(std::move(c));
    }
    // An overrun anywhere, in the header or in any control, discards the partial template.
    if (!in.ok()) return std::nullopt;
    return t;
}

} // namespace win16::user
