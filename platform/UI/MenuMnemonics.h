#pragma once
// The underlined letters of a menu's titles: Alt and the letter opens a menu
// of the menu bar, the letter alone chooses an entry of an open menu. Each
// title of one menu gets a letter none of its siblings has. The whole menu is
// settled at once, so that a letter typed in it fires an item one of whose
// words starts with it whenever any item has such a word: first every title
// whose first letter is still free takes it, in menu order; then the others
// take the first free first letter of another of their words; then a free
// letter or digit that starts no word of the menu; and only then any free
// one. A title with none free gets no mnemonic. Letters are told apart
// without case.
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
    // Where in each title its letter lies; none when it gets none.
    static std::vector<std::optional<size_t>> places(const std::vector<std::string>& titles);
    // The title with "_" before the character at `at` and its own "_" doubled.
    static std::string marked(const std::string& title, std::optional<size_t> at);
};

}  // namespace platform
