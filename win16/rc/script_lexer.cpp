/*
 * Turns resource-script text into the Token list that the parser reads, in one left-to-right pass
 * of Lexer::run. run skips blanks and comments, then picks the token form from the first
 * character: a '#' at the start of a line opens a directive, a quote starts a string, a digit or a
 * minus before a digit starts a number, a letter or underscore starts a word, and anything else is
 * punctuation. Line counting and the #define state meet in newline(), which closes an open #define
 * with an EndOfLine token. Each error throws a std::runtime_error prefixed with a line number, and
 * a finished list always ends with EndOfFile.
 */
#include "win16/rc/script_lexer.h"

#include <cctype>
#include <stdexcept>

namespace win16::rc {
namespace {

// Words begin with a letter or underscore, so a leading digit starts a number instead.
bool wordStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool wordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Upper-cases only a's characters, so b must already be upper case; both must end together, so
// "BEGINS" does not match "BEGIN".
bool equalsNoCase(const std::string &a, const char *b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && !b[i];
}

class Lexer {
  public:
    explicit Lexer(const std::string &text) : s_(text) {}

    std::vector<Token> run() {
        while (true) {
            skipSpaceAndComments();
            if (pos_ >= s_.size()) break;
            const char c = s_[pos_];
            // A '#' is a directive only while no token has been read on this line; anywhere else
            // it falls to punctuation and fails.
            if (c == '#' && atLineStart_) {
                directive();
                continue;
            }
            atLineStart_ = false;
            if (c == '"') {
                string();
            } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                       (c == '-' && pos_ + 1 < s_.size() &&
                        std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
                // A minus counts as a sign only directly before a digit, so "-1" is one Number
                // token with value -1, while a lone '-' is an unexpected character.
                number();
            } else if (wordStart(c)) {
                word();
            } else {
                punctuation(c);
            }
        }
        // A #define on the last line with no newline after it still gets its EndOfLine, which the
        // parser's define() needs to stop collecting its value.
        if (inDefine_) push(Token::Kind::EndOfLine, "");
        push(Token::Kind::EndOfFile, "");
        return std::move(tokens_);
    }

  private:
    [[noreturn]] void fail(const std::string &what) const {
        throw std::runtime_error("line " + std::to_string(line_) + ": " + what);
    }

    // Each token takes the current line, which the parser's error messages report.
    void push(Token::Kind kind, std::string text, int64_t value = 0) {
        tokens_.push_back(Token{kind, std::move(text), value, line_});
    }

    // Every line break, including one inside a block comment, ends an open #define, so a
    // definition never continues onto the next line.
    void newline() {
        if (inDefine_) {
            push(Token::Kind::EndOfLine, "");
            inDefine_ = false;
        }
        ++line_;
        atLineStart_ = true;
    }

    void skipSpaceAndComments() {
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\n') {
                newline();
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/') {
                // A line comment stops before its '\n', so newline() still runs for it and a
                // #define on that line is closed.
                while (pos_ < s_.size() && s_[pos_] != '\n')
                    ++pos_;
            } else if (c == '/' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '*') {
                // An unclosed block comment is reported at the line where it opened, not at the
                // end of the text.
                const int startLine = line_;
                pos_ += 2;
                while (pos_ < s_.size() &&
                       !(s_[pos_] == '*' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '/')) {
                    if (s_[pos_] == '\n') newline();
                    ++pos_;
                }
                if (pos_ >= s_.size()) {
                    line_ = startLine;
                    fail("comment not closed");
                }
                pos_ += 2;
            } else {
                return;
            }
        }
    }

    // A preprocessor line. #define NAME value and #include "file" are kept;
    // #pragma and #undef lines are skipped; conditionals are not supported.
    void directive() {
        ++pos_;
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
        const std::size_t start = pos_;
        while (pos_ < s_.size() && wordChar(s_[pos_]))
            ++pos_;
        const std::string name = s_.substr(start, pos_ - start);
        if (name == "define") {
            while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
                ++pos_;
            const std::size_t nameStart = pos_;
            while (pos_ < s_.size() && wordChar(s_[pos_]))
                ++pos_;
            // The name must start like a word: a bare "#define" or "#define 1X" fails.
            if (nameStart == pos_ || !wordStart(s_[nameStart])) fail("#define without a name");
            push(Token::Kind::Define, s_.substr(nameStart, pos_ - nameStart));
            // The value is left to the ordinary token loop; inDefine_ makes the next line break
            // emit EndOfLine, and clearing atLineStart_ keeps a '#' in the value from being read
            // as a directive.
            inDefine_ = true;
            atLineStart_ = false;
            return;
        }
        if (name == "include") {
            include();
            return;
        }
        // These lines are dropped up to, but not including, their '\n', which skipSpaceAndComments
        // then counts.
        if (name == "pragma" || name == "undef") {
            while (pos_ < s_.size() && s_[pos_] != '\n')
                ++pos_;
            return;
        }
        // Any other directive, such as a conditional, stops the whole tokenization.
        fail("unsupported preprocessor line #" + name);
    }

    // #include "file" or #include <file>: an Include token naming the file.
    void include() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t'))
            ++pos_;
        // At the end of the text, open is taken as '\n', which fails just like a missing name.
        const char open = pos_ < s_.size() ? s_[pos_] : '\n';
        if (open != '"' && open != '<') fail("#include without a file name");
        const char close = open == '"' ? '"' : '>';
        const std::size_t start = ++pos_;
        while (pos_ < s_.size() && s_[pos_] != close && s_[pos_] != '\n')
            ++pos_;
        // The name must be non-empty and closed on the same line: "#include <>" and an unclosed
        // quote both fail.
        if (pos_ >= s_.size() || s_[pos_] != close || pos_ == start)
            fail("#include without a file name");
        push(Token::Kind::Include, s_.substr(start, pos_ - start));
        ++pos_;
        // Whatever follows the closing quote or bracket on that line is ignored.
        while (pos_ < s_.size() && s_[pos_] != '\n')
            ++pos_;
    }

    void string() {
        std::string out;
        ++pos_;
        while (true) {
            // Strings cannot span lines; a line break or the end of the text before the closing
            // quote fails.
            if (pos_ >= s_.size() || s_[pos_] == '\n') fail("string not closed");
            const char c = s_[pos_++];
            if (c == '"') {
                if (pos_ < s_.size() && s_[pos_] == '"') { // "" stands for one quote
                    out += '"';
                    ++pos_;
                    continue;
                }
                break;
            }
            if (c == '\\' && pos_ < s_.size()) {
                const char e = s_[pos_];
                // \a is the platform's right-alignment mark in menu texts (0x08).
                const char *escapes = "tna\\\"";
                const char *values = "\t\n\b\\\"";
                bool known = false;
                for (int i = 0; escapes[i]; ++i) {
                    if (e == escapes[i]) {
                        out += values[i];
                        known = true;
                    }
                }
                if (known) {
                    ++pos_;
                    continue;
                }
            }
            out += c;
        }
        push(Token::Kind::String, std::move(out));
    }

    void number() {
        const std::size_t start = pos_;
        bool negative = false;
        if (s_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        // There is no octal: "010" reads as ten; only a 0x or 0X prefix switches to base 16.
        int base = 10;
        if (s_[pos_] == '0' && pos_ + 1 < s_.size() &&
            (s_[pos_ + 1] == 'x' || s_[pos_ + 1] == 'X')) {
            base = 16;
            pos_ += 2;
        }
        uint64_t value = 0;
        std::size_t digits = 0;
        while (pos_ < s_.size()) {
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_])));
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else
                break;
            // The check after each digit keeps value within 32 bits, so 0xFFFFFFFF is accepted and
            // 0x100000000 fails, with the message showing the digits up to the one that
            // overflowed.
            value = value * base + d;
            if (value > 0xFFFFFFFFu)
                fail("number too large: " + s_.substr(start, pos_ + 1 - start));
            ++digits;
            ++pos_;
        }
        // C suffixes such as L or UL are skipped and do not change the value.
        while (pos_ < s_.size() &&
               (s_[pos_] == 'L' || s_[pos_] == 'l' || s_[pos_] == 'U' || s_[pos_] == 'u'))
            ++pos_;
        // No digits (a bare "0x") or a letter straight after the number ("12ab") is an error,
        // reported with the whole run of word characters.
        if (digits == 0 || (pos_ < s_.size() && wordChar(s_[pos_]))) {
            while (pos_ < s_.size() && wordChar(s_[pos_]))
                ++pos_;
            fail("bad number " + s_.substr(start, pos_ - start));
        }
        // The sign is applied after reading, so "-0x10" gives -16; the token text keeps the source
        // spelling.
        const int64_t v = static_cast<int64_t>(value);
        push(Token::Kind::Number, s_.substr(start, pos_ - start), negative ? -v : v);
    }

    void word() {
        const std::size_t start = pos_;
        while (pos_ < s_.size() && wordChar(s_[pos_]))
            ++pos_;
        std::string w = s_.substr(start, pos_ - start);
        // BEGIN and END in any case become the same kinds as '{' and '}', so the parser treats
        // both spellings alike.
        if (equalsNoCase(w, "BEGIN"))
            push(Token::Kind::Begin, std::move(w));
        else if (equalsNoCase(w, "END"))
            push(Token::Kind::End, std::move(w));
        else
            push(Token::Kind::Word, std::move(w));
    }

    void punctuation(char c) {
        switch (c) {
        case ',':
            push(Token::Kind::Comma, ",");
            break;
        case '|':
            push(Token::Kind::Pipe, "|");
            break;
        case '(':
            push(Token::Kind::LParen, "(");
            break;
        case ')':
            push(Token::Kind::RParen, ")");
            break;
        case '{':
            push(Token::Kind::Begin, "{");
            break;
        case '}':
            push(Token::Kind::End, "}");
            break;
        default:
            fail(std::string("unexpected character '") + c + "'");
        }
        ++pos_;
    }

    // A reference to the caller's text, so a Lexer must not outlive that string; tokenize builds
    // and runs it within one expression.
    const std::string &s_;
    std::size_t pos_ = 0;
    int line_ = 1;
    // True until the first token of a line, so a directive may be indented but may not follow
    // other tokens.
    bool atLineStart_ = true;
    // Set between a #define's name and the end of its line.
    bool inDefine_ = false;
    std::vector<Token> tokens_;
};

} // namespace

std::vector<Token> tokenize(const std::string &script) {
    return Lexer(script).run();
}

// A Number shows its source spelling, and Comma, Pipe and the parentheses fall to the default and
// show their character in quotes, as a '{' read as Begin does.
std::string describe(const Token &token) {
    switch (token.kind) {
    case Token::Kind::Word:
    case Token::Kind::Begin:
    case Token::Kind::End:
        return "'" + token.text + "'";
    case Token::Kind::Number:
        return token.text;
    case Token::Kind::String:
        return "\"" + token.text + "\"";
    case Token::Kind::Define:
        return "#define";
    case Token::Kind::Include:
        return "#include";
    case Token::Kind::EndOfLine:
        return "end of line";
    case Token::Kind::EndOfFile:
        return "end of file";
    default:
        return "'" + token.text + "'";
    }
}

} // namespace win16::rc
