#pragma once
// Regular expressions over UTF-8 texts, through ICU: search, and replacement
// of every match by a template in which "$1" … "$9" (and "${name}") stand
// for the match's groups and a backslash makes the next character literal.
// Every match attempt is bounded by a time limit, so a pattern that
// backtracks without end over one text stops there and says so.
//
// One object matches one text at a time (it keeps ICU's matcher); make one
// per thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Regex {
public:
    enum class Outcome {
        NoMatch,
        Matched,
        TimedOut,  // the time limit ended the attempt; the text is left as it was
        Failed     // the template or the text could not be used (errorText() says why)
    };
    // In ICU's units: roughly a millisecond's worth of match steps each.
    static constexpr int32_t kDefaultTimeLimit = 200;

    // None, with *error saying why, for a pattern ICU refuses.
    static std::optional<Regex> compile(const std::string& pattern, bool ignoreCase, std::string* error = nullptr);
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;
    ~Regex();

    // 0: no limit.
    void setTimeLimit(int32_t limit);
    // Whether the pattern matches somewhere in the text.
    Outcome search(const std::string& text);
    // Every match replaced by the template; `out` is the text unchanged
    // unless the answer is Matched.
    Outcome replaceAll(const std::string& text, const std::string& replacement, std::string& out);
    const std::string& errorText() const { return error_; }

private:
    struct Impl;
    explicit Regex(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace platform

namespace platform {
// A pattern that matches the text itself (every character literal), for
// searches that are not regular expressions but may ignore case.
std::string regexQuoted(const std::string& text);
// A replacement template that inserts the text itself.
std::string regexLiteralTemplate(const std::string& text);
// The text in lower case by Unicode's rules (not the user's language).
std::string lowercaseUTF8(const std::string& text);
}  // namespace platform
