// The columns, subgroups and parameters a data-file group makes for the
// variables of its file. Each way of making them accepts its own type
// names: making all of them takes the list types (and, outside a table
// file, "NumberList"); a pick from the gear menu takes the list types of a
// plain file or the single-row types of a table file, and also the single
// values, which become parameters.
#include <any>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRGroupCommonEntries.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinChildren.h"
#include "platform/UI/Menu.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/VariableClasses/VQVariableStructure.h"

using KRQXBinChildren::Creation;
using KRQXBinChildren::kindOf;
using KRQXBinChildren::Way;

void KRDataColumnQXBinFile::createAllSubEntries() {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    std::shared_ptr<VQDataFile> file = dataFile();
    if (!doc || doc->isReadOnly() || !t || !file) return;
    const KRQXBinFileContents& c = contents();
    // Part of the caller's undo stream (the new group's, or the subgroup
    // being filled): streams do not nest.
    Creation creation(*this, *t, *file);
    if (c.isATable()) {
        const std::vector<std::string> names = c.tableNames();
        for (size_t i = 0; i < names.size(); ++i)
            creation.make(kindOf(c.tableType(i), Way::AllInTableFile), names[i], true);
    } else {
        for (const auto& v : c.variables())
            if (v.structure) creation.make(kindOf(v.structure->type(), Way::AllInPlainFile), v.name, true);
    }
}

void KRDataColumnQXBinFile::createEntry(const std::vector<std::string>& names) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    std::shared_ptr<VQDataFile> file = dataFile();
    if (!doc || doc->isReadOnly() || !t || !file || names.empty() || contents().isATable()) return;
    doc->startingAnUndoStream();
    Creation creation(*this, *t, *file);
    for (const std::string& name : names)
        if (const KRQXBinFileContents::Variable* v = contents().variable(name); v && v->structure)
            creation.make(kindOf(v->structure->type(), Way::Pick), name, false);
    doc->endingAnUndoStream();
}

void KRDataColumnQXBinFile::createTableEntry(const std::vector<int64_t>& positions) {
    KRDocumentLink* doc = document();
    KRDataTableLink* t = table();
    std::shared_ptr<VQDataFile> file = dataFile();
    if (!doc || doc->isReadOnly() || !t || !file || positions.empty() || !contents().isATable()) return;
    const std::vector<std::string> names = contents().tableNames();
    doc->startingAnUndoStream();
    Creation creation(*this, *t, *file);
    for (int64_t p : positions)
        if (p >= 0 && size_t(p) < names.size())
            creation.make(kindOf(contents().tableType(size_t(p)), Way::TablePick), names[size_t(p)], false);
    doc->endingAnUndoStream();
}

std::shared_ptr<platform::Menu> KRDataColumnQXBinFile::gearMenuFor() {
    auto menu = std::make_shared<platform::Menu>();
    menu->setAutoenablesItems(false);
    if (contents().isATable()) {
        const std::vector<std::string> names = contents().tableNames();
        for (size_t i = 0; i < names.size(); ++i) {
            auto item = platform::MenuItem::createWithAction(names[i], this, "createTableEntry:");
            item->setRepresentedObject(std::vector<int64_t>{int64_t(i)});
            menu->addItem(item);
        }
    } else {
        for (const auto& v : contents().variables()) {
            auto item = platform::MenuItem::createWithAction(v.name, this, "createEntry:");
            item->setRepresentedObject(std::vector<std::string>{v.name});
            menu->addItem(item);
        }
    }
    commonEntries_ = KRGroupCommonEntries::addTo(*this, *menu);
    if (menu->numberOfItems() > 0 && !menu->items().back()->isSeparator())
        menu->addItem(platform::MenuItem::separatorItem());
    menu->addItem(platform::MenuItem::createWithAction("Help", this, "showHelp:"));
    return menu;
}

void KRDataColumnQXBinFile::performAction(const std::string& action, platform::ActionSender& sender) {
    const auto* item = dynamic_cast<const platform::MenuItem*>(&sender);
    if (action == "createEntry:" && item) {
        if (const auto* names = std::any_cast<std::vector<std::string>>(&item->representedObject())) createEntry(*names);
    } else if (action == "createTableEntry:" && item) {
        if (const auto* positions = std::any_cast<std::vector<int64_t>>(&item->representedObject()))
            createTableEntry(*positions);
    } else if (action == "setDataFile:") {
        setDataFile();
    } else if (action == "refresh:") {
        refresh();
    } else {
        KRDataColumnCollapserOpen::performAction(action, sender);
    }
}
