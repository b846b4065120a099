#include "platform/UI/MenuMnemonics.h"

namespace platform {

namespace {

bool isMnemonicChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isFree(char c, const std::string& taken) { return isMnemonicChar(c) && taken.find(lower(c)) == std::string::npos; }

// A word starts after a space, a hyphen or a slash (bytes of other scripts never start one).
bool startsWord(const std::string& title, size_t at) {
    return at == 0 || title[at - 1] == ' ' || title[at - 1] == '-' || title[at - 1] == '/';
}

}  // namespace

std::optional<size_t> MenuMnemonics::choose(const std::string& title, const std::string& taken) {
    for (size_t i = 0; i < title.size(); ++i)
        if (startsWord(title, i) && isFree(title[i], taken)) return i;
    for (size_t i = 0; i < title.size(); ++i)
        if (isFree(title[i], taken)) return i;
    return std::nullopt;
}

std::string MenuMnemonics::label(const std::string& title, std::string& taken) {
    const std::optional<size_t> at = choose(title, taken);
    std::string out;
    out.reserve(title.size() + 4);
    for (size_t i = 0; i < title.size(); ++i) {
        if (at && i == *at) out += '_';
        out += title[i];
        if (title[i] == '_') out += '_';
    }
    if (at) taken += lower(title[*at]);
    return out;
}

std::vector<std::string> MenuMnemonics::labels(const std::vector<std::string>& titles) {
    std::string taken;
    std::vector<std::string> out;
    out.reserve(titles.size());
    for (const std::string& title : titles) out.push_back(label(title, taken));
    return out;
}

std::optional<char> MenuMnemonics::letterOf(const std::string& label) {
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '_') continue;
        if (label[i + 1] != '_') return lower(label[i + 1]);
        ++i;  // a doubled "_" is the character itself
    }
    return std::nullopt;
}

}  // namespace platform
