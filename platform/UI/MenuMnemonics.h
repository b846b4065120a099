#pragma once
// The underlined letters of a menu's titles: Alt and the letter opens a menu
// of the menu bar, the letter alone chooses an entry of an open menu. Each
// title of one menu gets a letter none of its siblings has: the first letter
// of its first word where it is free, else the first free first letter of
// another word, else any free letter or digit of the title; a title with
// none free gets no mnemonic. Letters are told apart without case.
#include <optional>
#include <string>
#include <vector>

namespace platform {

class MenuMnemonics {
public:
    // The label a toolkit shows for the title: "_" before the underlined
    // letter, each "_" of the title doubled. The letter taken is added to
    // `taken` (lower case).
    static std::string label(const std::string& title, std::string& taken);
    // The labels of one menu's titles, in order.
    static std::vector<std::string> labels(const std::vector<std::string>& titles);
    // The letter (lower case) a label underlines; none without one.
    static std::optional<char> letterOf(const std::string& label);

private:
    // Where in the title the letter lies; none when no letter is free.
    static std::optional<size_t> choose(const std::string& title, const std::string& taken);
};

}  // namespace platform
