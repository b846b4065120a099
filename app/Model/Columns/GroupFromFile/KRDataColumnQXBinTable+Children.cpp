// The children a table subgroup makes for the entries of its table, its
// gear menu and the table listing the entries.
#include <any>
#include <functional>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"
#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinChildren.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinTypeNames.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DataStorage/VQDataFile.h"

using KRQXBinChildren::Creation;
using KRQXBinChildren::kindOf;
using KRQXBinChildren::Way;

// Every condition is checked before the undo stream is opened, so a read-only document or a group
// without a file leaves no empty step behind and make is never called. Pass false for ownStream
// when the caller already has a stream open.
void KRDataColumnQXBinTable::creating(const std::function<void(KRQXBinChildren::Creation&)>& make, bool ownStream) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    KRDataColumnQXBinFile* group = fileGroup();
    // Asking for the file can load it on first use. The shared pointer then keeps it alive until
    // make has finished, even if the group switches files meanwhile.
    std::shared_ptr<VQDataFile> file = group ? group->dataFile() : nullptr;
    if (!doc || doc->isReadOnly() || !t || !file) return;
    if (ownStream) doc->startingAnUndoStream();
    Creation creation(*this, *t, *file);
    make(creation);
    if (ownStream) doc->endingAnUndoStream();
}

void KRDataColumnQXBinTable::createAllSubEntries() {
    // Names and types are parallel lists, copied before any child is made so that the loop does
    // not depend on changes the new children cause. It stops at the shorter one.
    const std::vector<std::string> names = entryNames(), types = entryTypes();
    if (names.empty()) return;
    // Filled while its group makes its children, in the group's undo stream.
    creating(
        [&](Creation& creation) {
            for (size_t i = 0; i < names.size() && i < types.size(); ++i)
                creation.make(kindOf(types[i], Way::AllInSubgroup), names[i], false);
        },
        false);
}

// Positions outside either list are skipped: with three entries, {0, 5} makes only the first. A
// position given twice is made twice.
void KRDataColumnQXBinTable::createEntry(const std::vector<int64_t>& positions) {
    const std::vector<std::string> names = entryNames(), types = entryTypes();
    if (positions.empty() || names.empty()) return;
    creating([&](Creation& creation) {
        for (int64_t p : positions)
            if (p >= 0 && size_t(p) < names.size() && size_t(p) < types.size())
                creation.make(kindOf(types[size_t(p)], Way::SubgroupPick), names[size_t(p)], false);
    });
}

// Each item carries positions rather than names, so entries with equal names stay distinct. Three
// entries give items with {0}, {1} and {2}, then "Create all" with {0, 1, 2}; a single entry gets
// no such item, as it would do the same thing.
std::shared_ptr<platform::Menu> KRDataColumnQXBinTable::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    const std::vector<std::string> names = entryNames();
    std::vector<int64_t> all;
    for (size_t i = 0; i < names.size(); ++i) {
        auto item = platform::MenuItem::createWithAction(names[i], this, "createEntry:");
        item->setRepresentedObject(std::vector<int64_t>{int64_t(i)});
        menu->addItem(item);
        all.push_back(int64_t(i));
    }
    if (names.size() > 1) {
        menu->addItem(platform::MenuItem::separatorItem());
        auto item = platform::MenuItem::createWithAction("Create all", this, "createEntry:");
        item->setRepresentedObject(all);
        menu->addItem(item);
    }
    commonEntries_ = KRGroupCommonEntries::addTo(*this, *menu);
    return menu;
}

// any_cast matches the exact type, so the menu must store a std::vector<int64_t>. A "createEntry:"
// from another sender or with another payload falls through to the base class.
void KRDataColumnQXBinTable::performAction(const std::string& action, platform::ActionSender& sender) {
    const auto* item = dynamic_cast<const platform::MenuItem*>(&sender);
    const auto* positions = item ? std::any_cast<std::vector<int64_t>>(&item->representedObject()) : nullptr;
    if (action == "createEntry:" && positions)
        createEntry(*positions);
    else
        KRDataColumnCollapserOpen::performAction(action, sender);
}

// The names alone set the row count, so an entry lacking a type still has its row.
int64_t KRDataColumnQXBinTable::numberOfRowsInTableView() { return int64_t(entryNames().size()); }

std::optional<std::string> KRDataColumnQXBinTable::objectValueForTableColumnRow(const std::string& identifier,
                                                                                int64_t row) {
    const std::vector<std::string> names = entryNames(), types = entryTypes();
    if (row < 0 || size_t(row) >= names.size()) return std::nullopt;
    // A missing type is read as empty text, which shows an empty "Info" and the "other" image.
    const std::string type = size_t(row) < types.size() ? types[size_t(row)] : std::string();
    if (identifier == "Name") return names[size_t(row)];
    if (identifier == "Info") return type;
    if (identifier != "Image") return std::nullopt;
    // Several types can share an image: "Single Date" gives "single number" just as "Single
    // Number" does.
    if (type == "Number") return std::string("number");
    if (type == "Date") return std::string("date");
    if (type == "Text") return std::string("text");
    if (type == "Mesh") return std::string("mesh");
    if (type == "Table") return std::string("table");
    if (KRQXBinTypeIsOneOf(type, {"Single Number", "Single Date"})) return std::string("single number");
    if (type == "Single Text") return std::string("single text");
    return std::string("other");
}
