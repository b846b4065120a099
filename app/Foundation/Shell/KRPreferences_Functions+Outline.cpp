// The editor's outline: its rows are the entries shown (the members of
// expanded groups under their group), its delete keys delete the selected
// entry, a press selects; and the editor's gear menu with the import panel
// and the export sheet.
#include <algorithm>

#include "app/Foundation/Shell/KRPreferences_Functions.h"
#include "platform/UI/OpenPanel.h"
#include "platform/UI/SavePanel.h"

KRPreferences_Functions::KRPreferences_Functions() : outline_(std::make_shared<KROutlineView>()) {
    outline_->setColumnWidths({160, 20, 260});  // "Name", "Icon", "Description"
    // The outline is handed a plain pointer to this object, which the destructor takes back.
    outline_->setDelegate(this);
    // The drags of entries carry "MBFE".
    outline_->registerForDraggedTypes({"MBFE"});
}

// outlineViewPointer() shares the outline, so it may outlive this object and must not keep calling
// it.
KRPreferences_Functions::~KRPreferences_Functions() { outline_->setDelegate(nullptr); }

// Walks the tree in display order. A collapsed group hides all its descendants, even groups inside
// it that are themselves marked expanded. Row numbers are positions in this list, for
// reloadOutline() and outlineSelectionDidChange() alike.
std::vector<KRPreferences_Functions::EntryPtr> KRPreferences_Functions::visibleRows() const {
    std::vector<EntryPtr> rows;
    const std::function<void(const EntryList&)> add = [&](const EntryList& list) {
        for (const EntryPtr& entry : list) {
            rows.push_back(entry);
            if (entry->isGroup && entry->expanded) add(entry->entries);
        }
    };
    add(library_);
    return rows;
}

// Must follow each change to the library, to an expanded flag or to selected_, or the outline's
// row numbers no longer match visibleRows().
void KRPreferences_Functions::reloadOutline() {
    const std::vector<EntryPtr> rows = visibleRows();
    outline_->setNumberOfRows(static_cast<int64_t>(rows.size()));
    const auto found = std::find(rows.begin(), rows.end(), selected_);
    // Without a selection, or with one hidden in a collapsed group, row -1 is passed and selected_
    // itself is kept. An entry present in two places is shown selected at its first row.
    outline_->selectRow(selected_ && found != rows.end() ? found - rows.begin() : -1);
}

void KRPreferences_Functions::outlineSelectionDidChange(int64_t row) {
    const std::vector<EntryPtr> rows = visibleRows();
    // A row outside the list, such as -1, clears the selection.
    selected_ = row >= 0 && row < static_cast<int64_t>(rows.size()) ? rows[static_cast<size_t>(row)] : nullptr;
}

std::shared_ptr<platform::Menu> KRPreferences_Functions::gearMenu() {
    auto menu = std::make_shared<platform::Menu>();
    menu->addItem(platform::MenuItem::createWithAction("Import From File...", this, "import:"));
    auto exportItem = platform::MenuItem::createWithAction("Export Selection...", this, "export:");
    // Decided when the menu is made, so a menu kept across a selection change would show the
    // earlier state.
    exportItem->setEnabled(selected_ != nullptr);
    menu->addItem(exportItem);
    return menu;
}

void KRPreferences_Functions::import(std::function<void(int imported, int chosen)> done) {
    auto panel = platform::OpenPanel::openPanel();
    panel->setAllowedFileTypes({"mbfunctions"});
    panel->setAllowsMultipleSelection(true);
    // The handler runs when the sheet ends. Cancelling returns before `done`, which therefore
    // hears only of confirmed choices; with three files chosen and one holding no entry it gets
    // (2, 3).
    panel->beginSheetForWindow(outline_->window(), [this, done](platform::OpenPanel& shown, int code) {
        if (code != platform::OpenPanel::kOK) return;
        const std::vector<std::string> chosen = shown.filenames();
        const int imported = importFiles(chosen);
        if (done) done(imported, static_cast<int>(chosen.size()));
    });
}

void KRPreferences_Functions::exportSheet() {
    if (!selected_) return;
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes({"mbfunctions"});
    panel->beginSheetForWindow(outline_->window(), [this](platform::SavePanel& shown, int code) {
        // exportSelection() looks at selected_ at this moment, so the entry written is the one
        // selected when the panel closes.
        if (code == platform::SavePanel::kOK) exportSelection(shown.filename());
    });
}
