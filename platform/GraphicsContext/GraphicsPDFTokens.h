#pragma once
// Reading the PDF cairo writes, a token at a time (inside the module only):
// enough of the syntax for the dictionaries of its fonts and the text
// operators of its content streams.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::pdftokens {

enum class Kind {
    End,       // nothing more
    Number,    // 12, -0.5
    Name,      // /f-0-0 (text without the slash)
    Word,      // an operator, or true, false, null, R
    String,    // (..) or <..>, its bytes decoded
    Open,      // [
    Close,     // ]
    DictOpen,  // <<
    DictClose, // >>
    Bad,       // what cannot be read (an unclosed string, a stray delimiter)
};

struct Token {
    Kind kind = Kind::End;
    std::string_view text;  // the token as written
    std::string bytes;      // a string's bytes
    double number = 0;
};

bool isSpace(char c);

// The token from `at` on (space and comments skipped first); `at` moves past it.
Token next(std::string_view text, size_t& at);

// An object's tokens, up to the end or what cannot be read.
std::vector<Token> tokensOf(std::string_view text);
// The index of the value of `key` (a name without its slash) in the
// object's outermost dictionary.
std::optional<size_t> valueOf(const std::vector<Token>& tokens, std::string_view key);
// That value when it is a name.
std::optional<std::string_view> nameOf(const std::vector<Token>& tokens, std::string_view key);
// The object number of the reference "n 0 R" whose first token is at `at`.
std::optional<uint64_t> referenceAt(const std::vector<Token>& tokens, size_t at);

}  // namespace platform::pdftokens
