#pragma once
// The row layout of each kind of an Import Special entry list: the blocks
// that divide the list, the header actions, the field, search and skip
// entries and the mask entries. A layout names the settings its controls
// show (the keys the converter stores), how each is edited, the titles and
// tags of its menus, and the buttons it offers. A layout of a value entry
// has a disclosure triangle: its first controls stay in sight while the row
// is closed, the rest only while it is open.
#include <string>
#include <utility>
#include <vector>

struct DataDocumentTable_ImportEntryLayout {
    enum class Kind {
        Text,        // a text field; the setting is the text
        Number,      // a text field holding an expression; stored as its text
        Menu,        // a pop-up; the setting is the chosen item's tag
        CheckBox,    // the setting is a boolean
        ColumnMenu,  // a pop-up of the value entries; the setting is the chosen index, -2 for none
    };
    struct Control {
        Kind kind = Kind::Text;
        std::string key = {};
        std::string title = {};
        std::vector<std::pair<int, std::string>> items = {};  // menus: tag and title
        int defaultTag = 1;                               // menus: a missing setting
        bool defaultOn = false;                           // check boxes: a missing setting
        bool whileOpen = false;                           // shown only while the row is open
    };
    struct Button {
        std::string title = {};
        std::string action = {};
    };

    std::string name = {};  // "Import Special Add Number", ...
    std::vector<Control> controls = {};
    std::vector<Button> buttons = {};
    bool toggles = false;  // a disclosure row
    double closedHeight = 24, lineHeight = 24, width = 520;

    // The layout of the kind ("Type"); a kind without one gets an empty row
    // named after it, so that an item this program does not know still shows.
    static const DataDocumentTable_ImportEntryLayout& forType(const std::string& type);
    const Control* control(const std::string& key) const;
    // The height of the row, open or closed.
    double heightOf(bool open) const;
};
