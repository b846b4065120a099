#pragma once
// The user's library of functions: expressions the user keeps, with an
// optional name, at the top level or in named groups. Commands that take a
// function offer it in their gear menus; choosing an entry sends its
// expression (the item's represented object) to the command.
//
// The library lives for the run of the program (it has no stored form yet).
#include <mutex>
#include <string>
#include <vector>

#include "platform/UI/Control.h"

namespace platform {
class Menu;
}  // namespace platform

class KRPreferences_Functions : public platform::ControlTarget {
public:
    struct Entry {
        std::string name;  // may be empty: the expression is shown
        std::string expression;
    };
    struct Group {
        std::string name;
        std::vector<Entry> entries;
    };

    // The entries of the top level, then the groups.
    std::vector<Entry> entries() const;
    std::vector<Group> groups() const;
    void addEntry(Entry entry);
    void addGroup(Group group);
    // "Add to Library": the expression as a new entry of the top level.
    void addToLibrary(const std::string& expression);

    // The library's items (each titled by its name or its expression, tool
    // tip and represented object the expression; groups as submenus), a
    // separator, "Add to Library" when the contribution is not empty, and
    // "Edit Library".
    void populateMenu(platform::Menu& menu, platform::ControlTarget* target, const std::string& action,
                      const std::string& contribution);
    // The menu's own items: "addToLibrary:" (the item's represented object
    // is the contribution) and "editLibrary:" (the editor is not part of
    // this program: nothing happens).
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    void resetForTesting();

private:
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    std::vector<Group> groups_;
};
