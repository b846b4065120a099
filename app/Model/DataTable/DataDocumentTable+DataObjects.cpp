// The table and the data objects of the local data store: the selected
// columns saved as a new object (a ".dobject" package), added as a new
// element to an open object, and an object added as a column group linked to
// it.
#include <algorithm>
#include <set>

#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/KRDataColumnDataObjectString.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "app/Model/DataTable/DataSource/DSServer.h"
#include "app/Model/DataTable/DataSource/DSStructure.h"
#include "app/Model/DataTable/DataSource/KRDataObjectDocument.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/UI/SavePanel.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"


// Moves columns between the table and data objects in both directions. On the way out, the
// selection without the row number column is checked for duplicate names and then written to a
// chosen path or to a new place in the store, and the result is opened only after the write has
// succeeded. Columns can also be appended to an open object as one more sequence, matched to its
// structure by name and kind. On the way in, an object's structure becomes a column group whose
// link is read after the group has been inserted.
std::vector<AmbrelColumn*> DataDocumentTable::selectedColumnsForDataObject() {
    std::vector<AmbrelColumn*> columns;
    for (int64_t p : selectedColumnIndexes())
        if (AmbrelColumn* c = columnNumber(p); c && p != 0 && !c->isRowNumberColumn()) columns.push_back(c);
    return columns;
}

bool DataDocumentTable::canSaveSelectionInDataObject() {
    const IndexSet selected = selectedColumnIndexes();
    // The row number column selected alone gives nothing to save.
    if (selected.size() == 1 && selected.front() == 0) return false;
    // Columns in an object are told apart by name, so the second use of a name refuses the save:
    // x, y, x fails at the third column. A column without a name counts as the empty name, so one
    // is accepted and two are not.
    std::set<std::string> names;
    for (AmbrelColumn* c : selectedColumnsForDataObject())
        if (!names.insert(c->name().value_or(std::string())).second) return false;
    return true;
}

bool DataDocumentTable::createDataObject(const std::string& path) {
    if (!canSaveSelectionInDataObject()) return false;
    return KRDataObjectPackage::write(selectedColumnsForDataObject(), path);
}

void DataDocumentTable::createDataObject() {
    if (!canSaveSelectionInDataObject()) return;
    auto panel = platform::SavePanel::savePanel();
    panel->setAllowedFileTypes({"dobject"});
    KRDocumentLink* link = document();
    // The sheet answers later through this callback, which uses the table, so the table has to
    // exist until the sheet has ended.
    panel->beginSheetForWindow(link ? link->window() : nullptr, [this](platform::SavePanel& chosen, int code) {
        createDataObjectPanelDidEnd(code, chosen.filename());
    });
}

bool DataDocumentTable::createDataObjectPanelDidEnd(int returnCode, const std::string& path) {
    // The order of the tests matters: the package is written by the last one, so a cancelled panel
    // or an empty path writes nothing.
    if (returnCode != platform::SavePanel::kOK || path.empty() || !createDataObject(path)) return false;
    KRColumnGroupMenus::openSavedDataObject(path);
    return true;
}

std::optional<std::string> DataDocumentTable::createDataObjectInStore() {
    if (!canSaveSelectionInDataObject()) return std::nullopt;
    // A fresh identifier is used for each save, so the new object gets a place of its own.
    const std::optional<std::string> place = DSServer::sharedServer().locationOfDataObjectID(DSServer::uuid());
    // A failed save has reported itself; nothing is opened after it.
    if (!place || !KRColumnGroupMenus::dataStoreSaveColumns(selectedColumnsForDataObject(), *place, true))
        return std::nullopt;
    KRColumnGroupMenus::openSavedDataObject(*place);
    return place;
}

void DataDocumentTable::addColumnsToDataObject(const std::vector<AmbrelColumn*>& columns, KRDataObjectDocument& target) {
    const std::shared_ptr<DSObject>& object = target.object();
    if (!object) return;
    const std::shared_ptr<DSStructureTable>& structure = object->structure();
    if (!structure) {
        VQMessageCenter::addMessage("Invalid type for data object");
        return;
    }
    // Keyed by column name, the way the structure names its elements. Columns that are unnamed,
    // repeat an earlier name or differ in kind from the structure's column of that name are left
    // out, so the first usable column of a name wins.
    std::map<std::string, KRDataObjectDocument::Values> values;
    for (AmbrelColumn* c : columns) {
        if (!c || c->collapserType() != 0) continue;
        const std::string name = c->name().value_or(std::string());
        if (name.empty() || values.count(name)) continue;
        // The kinds of columns a package takes as numbers or as texts.
        const KRDataObjectPackage::FileKind kind = KRDataObjectPackage::fileKindFor(*c);
        const int64_t rows = c->howManyEntries();
        if (kind == KRDataObjectPackage::FileKind::Binary && structure->containsBinaryColumn(name)) {
            std::vector<double> numbers;
            // A column without a number version still enters the map, with an empty list.
            if (auto v = c->numberVersion()) {
                const double* p = v->constDoublePointer();
                // The entry count may be larger than the stored numbers, so the smaller one bounds
                // the copy: 5 entries over 3 numbers copy 3.
                numbers.assign(p, p + std::min(rows, v->length()));
            }
            values.emplace(name, std::move(numbers));
        } else if (kind == KRDataObjectPackage::FileKind::Strings && structure->containsStringColumn(name)) {
            AmbrelColumn::Strings texts = c->stringList();
            // Texts are only cut to the entry count, not padded up to it.
            if (int64_t(texts.size()) > rows) texts.resize(size_t(rows));
            values.emplace(name, std::move(texts));
        }
    }
    target.addSequenceWithColumns(values);
}

void DataDocumentTable::addSelectedColumnsToDataObject(KRDataObjectDocument& target) {
    addColumnsToDataObject(selectedColumnsForDataObject(), target);
}

bool DataDocumentTable::addDataObject(DSObject* object) {
    // Only table objects with a known structure can become a group. Both refusals come before
    // anything is created, so the table is unchanged when false is returned.
    if (!object || object->typeString() != "Table") return false;
    const std::shared_ptr<DSStructureTable>& structure = object->structure();
    if (!structure) return false;
    std::vector<ColumnPtr> group;
    auto open = KRDataColumnCollapserOpen::createEmptyFor(document_);
    open->setNameRecordUndo(object->descriptionName(), false);
    // Open, so that the column list shows the columns added with it.
    open->setOpenCollapser(true);
    if (object->url()) {
        if (KRTextInputController* url = open->urlNameField()) url->setStringValueNoNotification(object->url()->where);
        open->setConnectionType(1);
    }
    // The opening marker has to come first and the closing one last, since the columns between the
    // two form the group.
    group.push_back(open);
    for (int64_t i = 0; i < structure->numberOfColumns(); ++i) {
        const std::string& name = structure->nameOfColumnNumber(i);
        const std::string& type = structure->typeOfColumnNumber(i);
        ColumnPtr column;
        if (type == "String") {
            auto c = KRDataColumnDataObjectString::createEmptyFor(document_);
            c->setDataObjectName(name);
            column = c;
        } else if (type == "Binary") {
            auto c = KRDataColumnDataObjectBinary::createEmptyFor(document_);
            c->setDataObjectName(name);
            column = c;
        } else {
            VQMessageCenter::seriousErrorMessage("Unexpected");
            // An element of another type gets no column, but the rest of the group is still built.
            continue;
        }
        column->setNameRecordUndo(name, false);
        group.push_back(column);
    }
    group.push_back(KRDataColumnCollapserClose::createEmptyFor(document_));
    if (document_) document_->startingAnUndoStream();
    // The group goes in with one call at the end of the table, between the start and end of one
    // undo stream. There must be no early return between those two, or the stream would stay open.
    insertColumObjectsAtIndex(group, numberOfColumns());
    setActionName("Add Data Object");
    if (document_) document_->endingAnUndoStream();
    // The link reads the object now that its group is in the table.
    if (object->url()) open->dataLink();
    return true;
}
