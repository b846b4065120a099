// The two data-object menus, filled each time they open: the open data
// objects to add the table's selected columns to (tag 199), and those to add
// to the table (tag 200).
#include <filesystem>
#include <set>

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/KRDataColumnNumber.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "platform/UI/Menu.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

// Compares the table's selected columns with the open data objects to decide which menu items are
// enabled, then carries out the item chosen. The selection is split into number and text names,
// and each object's structure is tested against both groups. An item holds only its document's
// position in the list as its tag, so the add methods must be given the same documents in the same
// order as the fill.
struct ColumnNames {
    std::vector<std::string> numbers;  // columns kept as numbers: binary-like
    std::vector<std::string> texts;
};

// None when two selected columns share a name.
std::optional<ColumnNames> selectedNames(DataDocumentTable& table) {
    std::vector<AmbrelColumn*> columns = table.selectedColumns();
    // The row number column can stand at the front of the selection but is no data to add, so it
    // is dropped before names are compared.
    if (!columns.empty() && columns.front() == &table.rowNumberColumn()) columns.erase(columns.begin());
    ColumnNames names;
    std::set<std::string> seen;
    for (AmbrelColumn* column : columns) {
        const std::string name = column->name().value_or(std::string());
        // A column without a name counts as an empty name, so two unnamed columns also give none.
        if (!seen.insert(name).second) return std::nullopt;
        const std::string type = column->type();
        // These three type strings are matched exactly; a column of another type goes with the
        // texts.
        const bool numbers = type == "Binary" || type == "Expression" || type == "Data Object Binary";
        (numbers ? names.numbers : names.texts).push_back(name);
    }
    return names;
}

// True when no name exists in the structure with the other kind and at least one exists with the
// same kind. With numbers x and y, an object holding only a binary x fits, since y may be missing;
// if y is a string column there, it does not. An empty selection never fits, because nothing sets
// the match.
bool fits(const ColumnNames& names, const DSStructureTable& structure) {
    bool any = false;
    for (const std::string& name : names.numbers) {
        if (structure.containsStringColumn(name)) return false;
        any |= structure.containsBinaryColumn(name);
    }
    for (const std::string& name : names.texts) {
        if (structure.containsBinaryColumn(name)) return false;
        any |= structure.containsStringColumn(name);
    }
    return any;
}

// Null when the document has no object or the object no structure; the caller does not own the
// result.
const DSStructureTable* tableStructure(const KRDataObjectDocument& document) {
    const std::shared_ptr<DSObject>& object = document.object();
    return object ? object->structure().get() : nullptr;
}

}  // namespace

void VQAmbrelApp::fillDataObjectMenu(platform::Menu& menu, int parentTag, DataDocumentTable* table,
                                     const std::vector<KRDataObjectDocument*>& documents) {
    menu.removeAllItems();
    // The names are worked out once for all documents. For the other menu, without a table or with
    // duplicate names they stay none, and in the add-columns menu that disables each document's
    // item.
    const std::optional<ColumnNames> names =
        parentTag == kAddColumnsToDataObjectTag && table ? selectedNames(*table) : std::nullopt;
    for (size_t position = 0; position < documents.size(); ++position) {
        const KRDataObjectDocument& document = *documents[position];
        auto item = platform::MenuItem::create(document.displayName(), static_cast<int>(position));
        if (parentTag == kAddColumnsToDataObjectTag) {
            const DSStructureTable* structure = tableStructure(document);
            const bool enabled = names && structure && fits(*names, *structure);
            item->setEnabled(enabled);
            if (enabled) item->setAction("addColumnsToDataObject:");
        } else if (table) {
            item->setAction("addDataObjectToTable:");
            item->setEnabled(false);  // the menu's own validation decides
        }
        menu.addItem(std::move(item));
    }
    // The placeholder gets no action, so an empty list still shows why there is nothing to choose.
    if (menu.numberOfItems() == 0) menu.addItem(platform::MenuItem::create("No open data objects"));
}

bool VQAmbrelApp::addColumnsToDataObject(const platform::MenuItem& item, DataDocumentTable& table,
                                         const std::vector<KRDataObjectDocument*>& documents) {
    // A tag outside the list, such as 3 with three documents, is refused before it is used as an
    // index.
    if (item.tag() < 0 || static_cast<size_t>(item.tag()) >= documents.size()) return false;
    table.addSelectedColumnsToDataObject(*documents[static_cast<size_t>(item.tag())]);
    return true;
}

bool VQAmbrelApp::addDataObjectToTable(const platform::MenuItem& item, DataDocumentTable& table,
                                       const std::vector<KRDataObjectDocument*>& documents) {
    if (item.tag() < 0 || static_cast<size_t>(item.tag()) >= documents.size()) return false;
    // The table's own answer is returned here, while addColumnsToDataObject reports true for any
    // tag in range.
    return table.addDataObject(documents[static_cast<size_t>(item.tag())]->object().get());
}

// The document controller keeps the open data objects, one per package,
// beside the documents (their recent list and bookmarks too).
KRDataObjectDocument* VQAmbrelApp::openDataObjectDocument(const std::string& path) {
    std::string error;
    KRDataObjectDocument* document =
        MBDocumentController::sharedDocumentController().openDataObjectWithContentsOfURL(path, &error);
    if (!document && !error.empty()) VQMessageCenter::addMessage(error);
    return document;
}

std::vector<KRDataObjectDocument*> VQAmbrelApp::dataObjectDocuments() const {
    return MBDocumentController::sharedDocumentController().dataObjectDocuments();
}

void VQAmbrelApp::closeDataObjectDocument(KRDataObjectDocument* document) {
    MBDocumentController::sharedDocumentController().closeDataObjectDocument(document);
}
