/*
 * Runs ICU's regular expressions on UTF-8 strings: a call converts its text to UTF-16, works on
 * that copy and turns ICU's status into an outcome. compile() hands out a Regex only when both
 * pattern and matcher exist, so the other methods use the matcher unchecked. replaceAll() goes
 * through search() first, which loads the text and settles the no-match and failure cases. The
 * free functions at the end escape plain text for use as a pattern or a template, and lower-case
 * it.
 */
#include "platform/Regex/Regex.h"

#include <unicode/regex.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace platform {

// The matcher refers to the pattern, so the pattern is declared first and destroyed later. Being
// on the heap, both stay at their addresses when a Regex is moved.
struct Regex::Impl {
    std::unique_ptr<icu::RegexPattern> pattern;
    std::unique_ptr<icu::RegexMatcher> matcher;
    icu::UnicodeString text;  // the matcher reads it in place
};

namespace {
std::string errorName(UErrorCode status) { return u_errorName(status); }
}  // namespace

Regex::Regex(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;
Regex::~Regex() = default;

std::optional<Regex> Regex::compile(const std::string& pattern, bool ignoreCase, std::string* error) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    auto impl = std::make_unique<Impl>();
    impl->pattern.reset(icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(pattern),
                                                   ignoreCase ? UREGEX_CASE_INSENSITIVE : 0, where, status));
    if (U_SUCCESS(status)) impl->matcher.reset(impl->pattern->matcher(status));
    if (U_FAILURE(status) || !impl->matcher) {
        if (error)
            *error = "The regular expression cannot be used (" + errorName(status) + " at offset " +
                     std::to_string(where.offset) + ")";
        return std::nullopt;
    }
    Regex regex(std::move(impl));
    regex.setTimeLimit(kDefaultTimeLimit);
    return regex;
}

void Regex::setTimeLimit(int32_t limit) {
    UErrorCode status = U_ZERO_ERROR;
    impl_->matcher->setTimeLimit(limit, status);
}

Regex::Outcome Regex::search(const std::string& text) {
    impl_->text = icu::UnicodeString::fromUTF8(text);
    // Needed after each assignment, because the matcher still holds positions in the former text.
    impl_->matcher->reset(impl_->text);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = impl_->matcher->find(0, status);
    // Tested before U_FAILURE, which is true for a time-out as well.
    if (status == U_REGEX_TIME_OUT) return Outcome::TimedOut;
    if (U_FAILURE(status)) {
        error_ = errorName(status);
        return Outcome::Failed;
    }
    return found ? Outcome::Matched : Outcome::NoMatch;
}

Regex::Outcome Regex::replaceAll(const std::string& text, const std::string& replacement, std::string& out) {
    out = text;
    const Outcome found = search(text);
    if (found != Outcome::Matched) return found;
    UErrorCode status = U_ZERO_ERROR;
    impl_->matcher->reset();
    const icu::UnicodeString result = impl_->matcher->replaceAll(icu::UnicodeString::fromUTF8(replacement), status);
    if (status == U_REGEX_TIME_OUT) return Outcome::TimedOut;
    if (U_FAILURE(status)) {
        error_ = "The replacement cannot be used (" + errorName(status) + ")";
        return Outcome::Failed;
    }
    // toUTF8String appends, so the copy of the input has to go first.
    out.clear();
    result.toUTF8String(out);
    return Outcome::Matched;
}

}  // namespace platform

namespace platform {

std::string regexQuoted(const std::string& text) {
    // \Q...\E, with every "\E" of the text closed, written and reopened.
    std::string out = "\\Q";
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'E') {
            // For example, a\Eb becomes \Qa\E\\E\Qb\E. Any other backslash is copied, being
            // literal inside the quotes.
            out += "\\E\\\\E\\Q";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out + "\\E";
}

std::string regexLiteralTemplate(const std::string& text) {
    std::string out;
    for (char c : text) {
        // These two are special in a template: $1 becomes \$1 and is inserted as written.
        if (c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string lowercaseUTF8(const std::string& text) {
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

}  // namespace platform
