#pragma once
// The user's library of functions: named expressions at the top level or in
// groups, which may hold further groups. Commands that take a function offer
// it in their gear menus under "Function Library"; choosing an entry sends
// its expression (the item's represented object) to the command, and "Add to
// Library" keeps the caller's current expression.
//
// The editor is headless: the outline's selection and expanded groups are
// kept here, and its operations are those of the outline (add, edit, delete,
// drag). An entry copied by an option-drag is the same entry in both places,
// so both show later edits. Single entries or whole groups travel as
// "mbfunctions" files (an XML property list of one entry).
//
// The library is kept in a file of its own (an XML property list of the
// entries) beside the preferences, written atomically; until the program
// names that file nothing is read or stored. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Foundation/Views/KROutlineView.h"
#include "platform/PropertyList/PropertyList.h"
#include "platform/UI/Control.h"
#include "platform/UI/Menu.h"

class KRPreferences_Functions : public platform::ControlTarget,
                                public platform::MenuDelegate,
                                public KROutlineViewDelegate {
public:
    struct Entry;
    using EntryPtr = std::shared_ptr<Entry>;
    using EntryList = std::vector<EntryPtr>;
    // A group exactly when `isGroup`; a function's name may be empty.
    struct Entry {
        std::string name;
        std::string expression;   // functions
        bool isGroup = false;
        bool expanded = false;    // groups, while shown open in the editor
        EntryList entries;        // groups

        static EntryPtr function(std::string name, std::string expression);
        static EntryPtr group(std::string name, EntryList members = {});
        // The same keys and values, members compared in depth.
        bool sameAs(const Entry& other) const;
        // One dictionary: "Name" and "Expression", or "Name", "Entries" and
        // ("Expanded" while expanded) for a group.
        platform::PropertyList propertyList() const;
        // An entry read from a dictionary of that shape; none for anything
        // else. Members that are not entries are left out of their group.
        static EntryPtr fromPropertyList(const platform::PropertyList& value);
    };

    // The outline's columns.
    enum class Column { Name, Icon, Description };

    KRPreferences_Functions();
    ~KRPreferences_Functions() override;

    // ---- the library and its file ----
    EntryList& groupStructureArray() { return library_; }
    // Where the library is kept; reads it at once (a file that is missing or
    // holds no list leaves the library empty).
    void useLibraryFile(const std::string& path);
    static std::string defaultLibraryFile();  // beside the preferences file
    // Writes the library to its file; false when there is none or it failed.
    bool saveToPreferences();
    // An "mbfunctions" file: its entry; none when it holds no entry.
    static EntryPtr readFunctionsFile(const std::string& path);
    static EntryPtr functionsFromData(const void* bytes, size_t length);

    // ---- the editor ----
    void selectEntry(EntryPtr entry) {
        selected_ = std::move(entry);
        reloadOutline();
    }
    const EntryPtr& selectedEntry() const { return selected_; }
    // Expanding sets "Expanded", collapsing removes it.
    void setExpanded(const EntryPtr& group, bool expanded);
    // {"Name": "Group", "Entries": []} or {"Name": "f", "Expression": "x"}:
    // appended to the top level without a selection, to an expanded group
    // that is selected, else right after the selected entry. It becomes the
    // selection and the library is stored.
    EntryPtr addGroup() { return addEntry(true); }
    EntryPtr addFunction() { return addEntry(false); }
    EntryPtr addEntry(bool isGroup);
    // What a cell shows.
    std::string objectValue(const Entry& entry, Column column) const;
    // An edited cell, trimmed of spaces and tabs. A group's name may not be
    // empty: the floating alert says so and nothing changes.
    void setObjectValue(const EntryPtr& entry, Column column, const std::string& text);
    // The selected entry's list loses every entry equal to it (always handled).
    bool deleteOutlineSelection() override;

    // ---- the outline ----
    // Its rows: the top level, each expanded group followed by its members.
    std::vector<EntryPtr> visibleRows() const;
    KROutlineView& outlineView() { return *outline_; }
    // The outline as a window's subview (where its sheets and alerts appear).
    const std::shared_ptr<KROutlineView>& outlineViewPointer() const { return outline_; }
    // The outline shows the rows again, the selected entry's row selected.
    void reloadOutline();
    void outlineSelectionDidChange(int64_t row) override;
    // The editor's gear menu: "Import From File..." and "Export Selection..."
    // (enabled only with a selected entry).
    std::shared_ptr<platform::Menu> gearMenu();
    // An open panel for "mbfunctions" files, several at once, as a sheet on
    // the outline's window; the chosen files are imported, and `done` hears
    // how many of how many chosen were.
    void import(std::function<void(int imported, int chosen)> done = {});

    // ---- dragging ----
    // The dragged entry and its chain from the top level ("MBFE").
    platform::PropertyList beginDrag(const EntryPtr& entry);
    void endDrag() { dragging_.reset(); }
    // Only between entries (index >= 0), never into the dragged entry or
    // any of its members.
    bool validateDrop(const EntryPtr& into, int index) const;
    // Into a group (copy with the option key) or into the top level (always
    // a move); the library is stored after a change.
    bool acceptDrop(const EntryPtr& into, int index, bool optionKey);

    // ---- the menu ----
    void populateMenu(platform::Menu& menu, platform::ControlTarget* target, const std::string& action,
                      const std::string& contribution);
    void menuNeedsUpdate(platform::Menu& menu) override;
    // "addFunctionToLibrary:" and "editFunctionLibrary:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // What brings the editor to the front; the preferences window sets it.
    void setEditorPresenter(std::function<void()> presenter) { presenter_ = std::move(presenter); }

    // ---- files ----
    // Each file that holds an entry is appended to the top level, in order;
    // answers how many were.
    int importFiles(const std::vector<std::string>& paths);
    // The selected entry, written whole; "Couldn't write the file" in the
    // floating alert when that fails.
    bool exportSelection(const std::string& path);
    // The export's save panel as a sheet on the outline's window (with a
    // selected entry only), taking "mbfunctions" files; the chosen file
    // gets the selected entry.
    void exportSheet();

    void resetForTesting();

private:
    struct GroupMenu;
    EntryList* listHolding(const EntryPtr& entry);
    void addItems(platform::Menu& menu, const EntryList& entries, const std::shared_ptr<GroupMenu>& context);

    EntryList library_;
    std::shared_ptr<KROutlineView> outline_;
    EntryPtr selected_;
    EntryPtr dragging_;
    std::string file_;
    std::function<void()> presenter_;
    std::vector<std::pair<std::weak_ptr<platform::Menu>, std::shared_ptr<GroupMenu>>> groupMenus_;
};
