/*
 * Gives each title at most one underlined character and writes it into the label as a "_". For a
 * whole menu, labels() has places() pick a position per title and marked() write it in. label()
 * instead settles one title against the letters its caller has gathered so far, and letterOf()
 * reads the letter back out of a finished label. Taken letters are held in lower case, so a
 * character is lowered before it is looked up.
 */
#include "platform/UI/MenuMnemonics.h"

#include <functional>

namespace platform {

namespace {

bool isMnemonicChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isFree(char c, const std::string& taken) { return isMnemonicChar(c) && taken.find(lower(c)) == std::string::npos; }

// A word starts after a space, a hyphen or a slash (bytes of other scripts never start one).
bool startsWord(const std::string& title, size_t at) {
    // The test for 0 must come first, since at - 1 would wrap round there.
    return at == 0 || title[at - 1] == ' ' || title[at - 1] == '-' || title[at - 1] == '/';
}

// The first character of the title that the test accepts and is free.
std::optional<size_t> firstFree(const std::string& title, const std::string& taken,
                                const std::function<bool(size_t)>& accepts) {
    for (size_t i = 0; i < title.size(); ++i)
        if (isFree(title[i], taken) && accepts(i)) return i;
    return std::nullopt;
}

}  // namespace

std::vector<std::optional<size_t>> MenuMnemonics::places(const std::vector<std::string>& titles) {
    std::vector<std::optional<size_t>> at(titles.size());
    std::string taken;
    // The letters that start a word somewhere in the menu are kept for those words.
    std::string initials;
    for (const std::string& title : titles)
        for (size_t i = 0; i < title.size(); ++i)
            if (startsWord(title, i) && isMnemonicChar(title[i])) initials += lower(title[i]);
    // A letter found goes into `taken` at once, so a later title of the same pass cannot get it
    // too.
    const auto pass = [&](const std::function<bool(const std::string&, size_t)>& accepts) {
        for (size_t n = 0; n < titles.size(); ++n) {
            if (at[n]) continue;
            const std::string& title = titles[n];
            at[n] = firstFree(title, taken, [&](size_t i) { return accepts(title, i); });
            if (at[n]) taken += lower(title[*at[n]]);
        }
    };
    // For "File" and "Format" this pass gives F to "File". "Format" has no other word, so the
    // third pass gives it "o", which starts no word here: "_File", "F_ormat".
    pass([](const std::string&, size_t i) { return i == 0; });
    pass([](const std::string& title, size_t i) { return startsWord(title, i); });
    pass([&](const std::string& title, size_t i) { return initials.find(lower(title[i])) == std::string::npos; });
    pass([](const std::string&, size_t) { return true; });
    return at;
}

std::string MenuMnemonics::marked(const std::string& title, std::optional<size_t> at) {
    std::string out;
    out.reserve(title.size() + 4);
    for (size_t i = 0; i < title.size(); ++i) {
        // With "a_b" and the place 2 the label is "a___b": a doubled "_", then the mark before b.
        // The mark never falls on a "_", which is no mnemonic character.
        if (at && i == *at) out += '_';
        out += title[i];
        if (title[i] == '_') out += '_';
    }
    return out;
}

std::string MenuMnemonics::label(const std::string& title, std::string& taken) {
    std::optional<size_t> at = firstFree(title, taken, [&](size_t i) { return startsWord(title, i); });
    if (!at) at = firstFree(title, taken, [](size_t) { return true; });
    if (at) taken += lower(title[*at]);
    return marked(title, at);
}

std::vector<std::string> MenuMnemonics::labels(const std::vector<std::string>& titles) {
    const std::vector<std::optional<size_t>> at = places(titles);
    std::vector<std::string> out;
    out.reserve(titles.size());
    for (size_t n = 0; n < titles.size(); ++n) out.push_back(marked(titles[n], at[n]));
    return out;
}

std::optional<char> MenuMnemonics::letterOf(const std::string& label) {
    // Stopping one short keeps label[i + 1] in range; a single "_" at the end underlines nothing.
    for (size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '_') continue;
        if (label[i + 1] != '_') return lower(label[i + 1]);
        ++i;  // a doubled "_" is the character itself
    }
    return std::nullopt;
}

}  // namespace platform
