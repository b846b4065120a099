/*
 * Keeps the function library as a tree of shared entries and converts it to and from property
 * lists, for its own file as well as for imported and exported ones. Reading goes through a size
 * check and then Entry::fromPropertyList(), which drops what is not an entry; writing goes through
 * Entry::propertyList(). The editing methods find the list that holds the selected entry, change
 * it, and then reload the outline and save, in that order where both are needed. Saving does
 * nothing until useLibraryFile() has named a file.
 */
#include "app/Foundation/Shell/KRPreferences_Functions.h"

#include <algorithm>
#include <filesystem>

#include "app/Foundation/Views/KRFloatingAlert.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/Settings/Settings.h"

using platform::PropertyList;
namespace codec = platform::PropertyListCodec;

namespace {

// Libraries and "mbfunctions" files are small; anything larger is no such file.
constexpr uintmax_t kMaximumFileBytes = 16u << 20;

// Strips spaces and tabs at both ends and leaves inner ones; a text of nothing else becomes empty.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::optional<PropertyList> readSmallFile(const std::string& path) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before anything is read, so an oversized file is never loaded. A missing
    // file ends here too, through `error`.
    if (error || size > kMaximumFileBytes) return std::nullopt;
    return codec::readFile(path);
}

// A text the library can store again (UTF-8 without NUL); none otherwise.
const std::string* text(const PropertyList& dictionary, std::string_view key) {
    // The result points into `dictionary` and is valid only as long as that lives; callers copy
    // the string. A missing key, another type and unstorable text all give null.
    const PropertyList* value = dictionary.get(key);
    if (!value || !value->isString() || !codec::isStorableText(value->asString())) return nullptr;
    return &value->asString();
}

}  // namespace

// ---- entries ----

KRPreferences_Functions::EntryPtr KRPreferences_Functions::Entry::function(std::string name, std::string expression) {
    auto entry = std::make_shared<Entry>();
    entry->name = std::move(name);
    entry->expression = std::move(expression);
    return entry;
}

KRPreferences_Functions::EntryPtr KRPreferences_Functions::Entry::group(std::string name, EntryList members) {
    auto entry = std::make_shared<Entry>();
    entry->name = std::move(name);
    entry->isGroup = true;
    entry->entries = std::move(members);
    return entry;
}

// The expanded flag counts, so an open group differs from a closed one with the same members.
// Members are compared pairwise in order, and lists of different length are unequal; a shared
// entry equals itself without a descent.
bool KRPreferences_Functions::Entry::sameAs(const Entry& other) const {
    if (name != other.name || isGroup != other.isGroup || expanded != other.expanded) return false;
    if (!isGroup) return expression == other.expression;
    return std::equal(entries.begin(), entries.end(), other.entries.begin(), other.entries.end(),
                      [](const EntryPtr& a, const EntryPtr& b) { return a == b || a->sameAs(*b); });
}

PropertyList KRPreferences_Functions::Entry::propertyList() const {
    PropertyList dictionary = PropertyList::dictionary();
    dictionary.set("Name", PropertyList::string(name));
    if (!isGroup) {
        dictionary.set("Expression", PropertyList::string(expression));
        return dictionary;
    }
    PropertyList members = PropertyList::array();
    for (const EntryPtr& member : entries) members.push(member->propertyList());
    dictionary.set("Entries", std::move(members));
    // The key's presence is the mark: fromPropertyList() only asks whether it is there and ignores
    // the value.
    if (expanded) dictionary.set("Expanded", PropertyList::string(""));
    return dictionary;
}

// "Entries" decides the kind: with that key the dictionary is a group, even if it also has an
// "Expression", and a value there that is no array rejects it. A group lacking a usable name is
// called "Group", a function is left unnamed, but a function without a usable expression is no
// entry.
KRPreferences_Functions::EntryPtr KRPreferences_Functions::Entry::fromPropertyList(const PropertyList& value) {
    if (!value.isDictionary()) return nullptr;
    const std::string* name = text(value, "Name");
    if (const PropertyList* members = value.get("Entries")) {
        if (!members->isArray()) return nullptr;
        EntryPtr group = Entry::group(name ? *name : std::string("Group"));
        group->expanded = value.contains("Expanded");
        for (const PropertyList& member : members->asArray())
            if (EntryPtr entry = fromPropertyList(member)) group->entries.push_back(std::move(entry));
        return group;
    }
    const std::string* expression = text(value, "Expression");
    if (!expression) return nullptr;
    return function(name ? *name : std::string(), *expression);
}

// ---- the library's file ----

std::string KRPreferences_Functions::defaultLibraryFile() {
    return (std::filesystem::path(platform::Settings::userFile()).parent_path() / "Function Library.plist").string();
}

// Replaces the library in memory without saving it first. The path is kept even when no file
// exists there yet, so the first save creates it.
void KRPreferences_Functions::useLibraryFile(const std::string& path) {
    file_ = path;
    library_.clear();
    selected_.reset();
    const std::optional<PropertyList> stored = readSmallFile(path);
    if (stored && stored->isArray())
        for (const PropertyList& value : stored->asArray())
            if (EntryPtr entry = Entry::fromPropertyList(value)) library_.push_back(std::move(entry));
    reloadOutline();
}

bool KRPreferences_Functions::saveToPreferences() {
    if (file_.empty()) return false;
    PropertyList list = PropertyList::array();
    for (const EntryPtr& entry : library_) list.push(entry->propertyList());
    std::error_code ignored;
    // An error here is ignored because the answer rests on writeFile() alone.
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), ignored);
    return codec::writeFile(file_, list);
}

KRPreferences_Functions::EntryPtr KRPreferences_Functions::readFunctionsFile(const std::string& path) {
    const std::optional<PropertyList> value = readSmallFile(path);
    return value ? Entry::fromPropertyList(*value) : nullptr;
}

// The same as readFunctionsFile() for bytes already in memory, under the same size limit.
KRPreferences_Functions::EntryPtr KRPreferences_Functions::functionsFromData(const void* bytes, size_t length) {
    if (length > kMaximumFileBytes) return nullptr;
    const std::optional<PropertyList> value = codec::fromData(bytes, length);
    return value ? Entry::fromPropertyList(*value) : nullptr;
}

int KRPreferences_Functions::importFiles(const std::vector<std::string>& paths) {
    int added = 0;
    for (const std::string& path : paths) {
        // A file without an entry is skipped and the rest still go in; the count tells the caller
        // how many did.
        if (EntryPtr entry = readFunctionsFile(path)) {
            library_.push_back(std::move(entry));
            ++added;
        }
    }
    reloadOutline();
    if (added > 0) saveToPreferences();
    return added;
}

bool KRPreferences_Functions::exportSelection(const std::string& path) {
    if (!selected_) return false;
    if (codec::writeFile(path, selected_->propertyList())) return true;
    KRFloatingAlert::createAlertWithStringForView("Couldn't write the file", outline_.get());
    return false;
}

// ---- the editor ----

KRPreferences_Functions::EntryList* KRPreferences_Functions::listHolding(const EntryPtr& entry) {
    // Depth first: an entry shared by two places answers the first.
    std::function<EntryList*(EntryList&)> search = [&](EntryList& list) -> EntryList* {
        // A list's own members are checked before any of its groups is entered, so an entry both
        // at the top level and in a group answers the top level.
        if (std::find(list.begin(), list.end(), entry) != list.end()) return &list;
        for (const EntryPtr& member : list)
            if (member->isGroup)
                if (EntryList* found = search(member->entries)) return found;
        return nullptr;
    };
    // The result points at library_ itself or at the entries of a group, so callers change the
    // library through it; null means the entry is in neither.
    return search(library_);
}

void KRPreferences_Functions::setExpanded(const EntryPtr& group, bool expanded) {
    if (!group || !group->isGroup) return;
    group->expanded = expanded;
    reloadOutline();
}

KRPreferences_Functions::EntryPtr KRPreferences_Functions::addEntry(bool isGroup) {
    EntryPtr entry = isGroup ? Entry::group("Group") : Entry::function("f", "x");
    // Looked up while selected_ is still the old selection, which determines where the new entry
    // goes.
    EntryList* holder = selected_ ? listHolding(selected_) : nullptr;
    if (selected_ && selected_->isGroup && selected_->expanded) {
        // Only an expanded group takes the entry in; a collapsed one gets it as its next
        // neighbour, where its row can be seen.
        selected_->entries.push_back(entry);
    } else if (holder) {
        // The holder contains the selection, so the search cannot reach the end and the + 1 is
        // valid: with the selection at index 2 the new entry lands at 3.
        holder->insert(std::find(holder->begin(), holder->end(), selected_) + 1, entry);
    } else {
        // Reached without a selection, and also when the selected entry is no longer in the
        // library.
        library_.push_back(entry);
    }
    // Set before the reload, which selects the row of selected_; the edit below starts on that
    // row.
    selected_ = entry;
    reloadOutline();
    // The new entry's name is edited at once.
    if (const int64_t row = outline_->selectedRow(); row >= 0)
        outline_->editColumnRowWithEventSelect(static_cast<int64_t>(Column::Name), row, nullptr, true);
    saveToPreferences();
    return entry;
}

std::string KRPreferences_Functions::objectValue(const Entry& entry, Column column) const {
    switch (column) {
        case Column::Name: return entry.name;
        case Column::Icon: return std::string();
        case Column::Description:
            if (!entry.isGroup) return entry.expression;
            if (entry.entries.empty()) return "Empty";
            if (entry.entries.size() == 1) return "1 Entry";
            // Counts direct members only: two functions and a subgroup of five read "3 Entries".
            return std::to_string(entry.entries.size()) + " Entries";
    }
    return std::string();
}

// Edits the entry in place, so a copy made by an option-drag changes with it. The rows stay the
// same, hence no reload.
void KRPreferences_Functions::setObjectValue(const EntryPtr& entry, Column column, const std::string& value) {
    if (!entry) return;
    const std::string clean = trimmed(value);
    if (column == Column::Description) {
        // A group's description is the count made by objectValue(), not stored text, so an edit of
        // it is dropped.
        if (entry->isGroup) return;
        entry->expression = clean;
    } else if (column == Column::Name) {
        // A function may lose its name, since menus then show its expression; a group has nothing
        // else to be shown by.
        if (entry->isGroup && clean.empty()) {
            KRFloatingAlert::createAlertWithStringForView("Name can not be empty, hit delete to delete entry",
                                                          outline_.get());
            return;
        }
        entry->name = clean;
    }
    saveToPreferences();
}

bool KRPreferences_Functions::deleteOutlineSelection() {
    EntryList* holder = selected_ ? listHolding(selected_) : nullptr;
    if (!holder) return true;
    const EntryPtr gone = selected_;
    // Equality is by content and within this one list: two functions "f" with expression "x" side
    // by side go together, while an equal one in another group stays. `gone` keeps the entry alive
    // for the comparison while the list shifts its pointers.
    std::erase_if(*holder, [&](const EntryPtr& e) { return e == gone || e->sameAs(*gone); });
    selected_.reset();
    reloadOutline();
    saveToPreferences();
    return true;
}

void KRPreferences_Functions::resetForTesting() {
    library_.clear();
    selected_.reset();
    dragging_.reset();
    // With no file named, saveToPreferences() returns false and writes nothing until
    // useLibraryFile() is called again.
    file_.clear();
    presenter_ = nullptr;
    groupMenus_.clear();
    reloadOutline();
}
