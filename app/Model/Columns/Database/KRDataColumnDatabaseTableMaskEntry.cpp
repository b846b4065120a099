/*
 * Holds the settings of one row-filter line in six input controllers and hands them out as plain
 * values through filterLine. The line reaches its table group only through the list owner, which
 * createFor sets, and asks it for the column menu and for the kind of the chosen column. That kind
 * decides which comparison page is shown, so newTableInformation must run again whenever the
 * column or the table's information changes.
 */
#include "app/Model/Columns/Database/KRDataColumnDatabaseTableMaskEntry.h"

#include "app/Model/Columns/Database/KRDataColumnDatabaseTable.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"

// The controllers are only made here; finishConnections registers them as inputs, and createFor
// calls it once a shared pointer owns the line.
KRDataColumnDatabaseTableMaskEntry::KRDataColumnDatabaseTableMaskEntry()
    : column_(std::make_shared<KRDynamicMenuInputController>(" ")),
      textOption_(std::make_shared<KRMenuInputController>(1)),
      textMatch_(std::make_shared<KRTextInputController>("")),
      numberOption_(std::make_shared<KRMenuInputController>(1)),
      numberValue_(std::make_shared<KRTextInputController>("")),
      numberRange_(std::make_shared<KRTextInputController>("")) {}

KRDataColumnDatabaseTableMaskEntry::~KRDataColumnDatabaseTableMaskEntry() = default;

KRDataColumnDatabaseTableMaskEntry::Ptr KRDataColumnDatabaseTableMaskEntry::createFor(KRDataColumnDatabaseTable* table) {
    auto line = std::make_shared<KRDataColumnDatabaseTableMaskEntry>();
    line->finishConnections();
    line->setListOwner(table);
    // A line may be made without a table: it then gets no document, parent() gives null and the
    // page stays Nothing.
    if (table) line->setDocument(table->document());
    return line;
}

void KRDataColumnDatabaseTableMaskEntry::finishConnections() {
    addInputs({{"Column", column_},
               {"Text Option", textOption_},
               {"Text Match", textMatch_},
               {"Number Option", numberOption_},
               {"Number Value", numberValue_},
               {"Number Range", numberRange_}});
}

// Null when there is no owner or the owner is not a database table, so callers in this file test
// the result before using it.
KRDataColumnDatabaseTable* KRDataColumnDatabaseTableMaskEntry::parent() const {
    return dynamic_cast<KRDataColumnDatabaseTable*>(listOwner());
}

KRDataColumnDatabaseTableMaskEntry& KRDataColumnDatabaseTableMaskEntry::setColumn(const std::string& name) {
    column_->setSelectedEntry(name);
    // The page depends on the column's kind, so a new column without this call would keep the
    // previous column's page.
    newTableInformation();
    return *this;
}

KRDataColumnDatabaseTableMaskEntry& KRDataColumnDatabaseTableMaskEntry::setText(int32_t option,
                                                                                const std::string& match) {
    textOption_->setTagNoNotification(option);
    textMatch_->setStringValueNoNotification(match);
    return *this;
}

KRDataColumnDatabaseTableMaskEntry& KRDataColumnDatabaseTableMaskEntry::setNumber(int32_t option,
                                                                                  const std::string& value) {
    numberOption_->setTagNoNotification(option);
    numberValue_->setStringValueNoNotification(value);
    return *this;
}

// Shares the option menu with setNumber, so the later call decides the option while both texts
// stay. After setNumber(2, "5") and setRange(3, "x") the option is 3, the value still "5" and the
// range "x".
KRDataColumnDatabaseTableMaskEntry& KRDataColumnDatabaseTableMaskEntry::setRange(int32_t option,
                                                                                 const std::string& range) {
    numberOption_->setTagNoNotification(option);
    numberRange_->setStringValueNoNotification(range);
    return *this;
}

std::string KRDataColumnDatabaseTableMaskEntry::columnName() const { return column_->selectedEntry(); }

// Copies the settings of both kinds whatever page is showing, so texts entered for an earlier
// column are still in the result.
KRDatabaseFilterLine KRDataColumnDatabaseTableMaskEntry::filterLine() const {
    KRDatabaseFilterLine line;
    line.column = column_->selectedEntry();
    line.textOption = textOption_->whichTagSelected();
    line.textMatch = textMatch_->stringValue();
    line.numberOption = numberOption_->whichTagSelected();
    line.numberValue = numberValue_->stringValue();
    line.numberRange = numberRange_->stringValue();
    return line;
}

void KRDataColumnDatabaseTableMaskEntry::newTableInformation() {
    // Comes before columnName() is read below, so that the kind is looked up for the selection as
    // it stands after the check.
    column_->checkSelectionDontSendChanges();
    KRDataColumnDatabaseTable* table = parent();
    const std::optional<std::string> kind = table ? table->kindOfColumn(columnName()) : std::nullopt;
    // No table or an unknown kind shows no comparison. Every kind other than "Text" gets the
    // number page, so "Date" and "Number" share it.
    if (!kind) page_ = Page::Nothing;
    else page_ = *kind == "Text" ? Page::Text : Page::Number;
}

std::optional<std::vector<std::string>> KRDataColumnDatabaseTableMaskEntry::namesForDynamicMenu(
    KRDynamicMenuInputController&) {
    KRDataColumnDatabaseTable* table = parent();
    return table ? table->namesForDynamicMenu() : std::nullopt;
}

bool KRDataColumnDatabaseTableMaskEntry::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::NamesForDynamicMenu || KRInputController::answers(question);
}

void KRDataColumnDatabaseTableMaskEntry::addLine() {
    if (KRDataColumnDatabaseTable* table = parent(); table && buttonsMayAct()) table->addLine(this);
}

void KRDataColumnDatabaseTableMaskEntry::removeLine() {
    // The pointer made here keeps the line alive until the call returns, even if the table drops
    // its own reference during it.
    if (KRDataColumnDatabaseTable* table = parent(); table && buttonsMayAct())
        table->removeLine(std::static_pointer_cast<KRDataColumnDatabaseTableMaskEntry>(shared_from_this()));
}
