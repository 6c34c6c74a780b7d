// Splits a resource script into tokens: words, numbers, strings and the
// punctuation of the script syntax. Comments are dropped; of the
// preprocessor lines #define is kept (as a Define token, its value tokens
// and an EndOfLine token) and #include (as an Include token naming the
// file), the others are skipped.
#pragma once

#define WIN16_GATE rc
#include "win16/module_gate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win16::rc {

struct Token {
    enum class Kind {
        Word,
        Number,
        String,
        Comma,
        Pipe,
        LParen,
        RParen,
        Begin,
        End,
        Define,
        Include,
        EndOfLine,
        EndOfFile
    };
    Kind kind = Kind::EndOfFile;
    std::string text;  // the word, the string's contents, the #define's name, the file
    int64_t value = 0; // numbers
    int line = 0;
};

// Throws std::runtime_error "line N: ..." on text that is no token.
std::vector<Token> tokenize(const std::string &script);

// Describes a token for error messages: 'word', "string", number, ','.
std::string describe(const Token &token);

} // namespace win16::rc
