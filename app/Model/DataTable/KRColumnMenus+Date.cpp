// The menus of a date column: its gear and context menu with the formats
// that read its texts, the date shortcuts, and the rewrite of its texts in
// the expression language's date form.
#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnMenus.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Views/KRFloatingAlert.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using platform::Menu;
using platform::MenuItem;

// Builds the menu of a date column and runs the actions chosen from it. Items carry an action
// string and, for the date formats, a tag; performDateAction gets both back and answers false when
// the string is not one of its own. The shortcut table feeds the submenu as well as the dispatch.
// Rewriting the texts and adding a shortcut column both leave a read-only document alone and keep
// their changes between the start and end of one undo stream.
constexpr int kMBDateType = 7;

struct DateShortcut {
    const char* title;
    const char* action;
    const char* format;  // %s: the safe name (of "<name>.delta" where asked)
    bool delta;
    const char* name;  // the new column's, %s: this column's name
};
constexpr DateShortcut kDateShortcuts[] = {
    {"Shift time zone", "createExpressionColumnShiftTimeZone:", "%s + 3600*3", false, "%s shifted"},
    {"Change between rows (hours)", "createExpressionColumnDeltaHours:", "%s/3600", true, "%s change (hours)"},
    {"Change between rows (days)", "createExpressionColumnDeltaDays:", "%s/(24*3600)", true, "%s change (days)"},
    {"Extract Hour", "createExpressionExtractHour:", "hour(%s)", false, "%s hour"},
    {"Extract Minute", "createExpressionExtractMinute:", "minute(%s)", false, "%s minute"},
    {"Check if AM", "createExpressionCheckAM:", "isAM(%s)", false, "%s is AM"},
};

// Replaces the first "%s" only, and takes percent signs in the name literally. The format must
// contain a "%s": without one, find returns npos and replace throws.
std::string fill(const char* format, const std::string& name) {
    std::string out(format);
    out.replace(out.find("%s"), 2, name);
    return out;
}

}  // namespace

std::shared_ptr<Menu> KRColumnMenus::dateGearMenuFor(bool fromGearButton) {
    auto* date = dynamic_cast<KRDataColumnDate*>(&column_);
    auto menu = std::make_shared<Menu>();
    menu->addItem(item("Convert to Number column", "convertToNumberColumn:", true));
    menu->addItem(item("Convert to Text column", "convertToStringColumn:", true));
    menu->addItem(item("Convert to MB Format", "convertToMBFormatColumn:", true));
    // This item's action is run by performRowAction, not by performDateAction.
    if (!fromGearButton) {
        menu->addItem(MenuItem::separatorItem());
        menu->addItem(item("Select invalid rows", "selectInvalidRows:", true));
    }
    menu->addItem(MenuItem::separatorItem());
    if (column_.howManyEntries() == 0 || !date) {
        menu->addItem(item("No entries in column", "", false));
    } else {
        const auto formats = date->formatsThatWork();
        if (formats.empty()) menu->addItem(item("No format works", "", false));
        // The tag is the position in formatsThatWork(). performDateAction asks for that list again
        // and indexes it with the tag, so the order must not differ between the two calls.
        for (size_t i = 0; i < formats.size(); ++i)
            menu->addItem(item(formats[i].description, "selectDateFormat:", true, int(i)));
    }
    menu->addItem(MenuItem::separatorItem());
    addMapColumnShortcuts(*menu);
    addSortingShortcuts(*menu);
    // The shortcut formulas refer to this column by name, so a nameless column gets none.
    if (!column_.name().value_or(std::string()).empty()) {
        menu->addItem(MenuItem::separatorItem());
        addDateShortcuts(*menu);
    }
    addMenuForClientsFromGearButton(*menu, fromGearButton);
    return menu;
}

void KRColumnMenus::addDateShortcuts(Menu& menu) {
    auto entry = MenuItem::create("Mapping shortcuts");
    entry->setSubmenu(std::make_shared<Menu>());
    for (const DateShortcut& s : kDateShortcuts) entry->submenu()->addItem(item(s.title, s.action, true));
    menu.addItem(entry);
}

// Reads the numbers and the validity mask, builds the new texts from them, and only then replaces
// the old ones. The old texts are copied beforehand because the undo step needs them.
void KRColumnMenus::convertToMBFormatColumn() {
    auto* date = dynamic_cast<KRDataColumnDate*>(&column_);
    KRDocumentLink* document = table_.document();
    if (!date || (document && document->isReadOnly())) return;
    if (column_.isLocked()) {
        KRFloatingAlert::createAlertWithStringForViewWidth("Locked", nullptr, 70);
        return;
    }
    table_.endEditing();
    const AmbrelColumn::Numbers seconds = date->numberVersion();
    const AmbrelColumn::Bytes mask = date->whichAreIncluded();
    if (!seconds || !mask) {
        VQMessageCenter::seriousErrorMessage("The array is nil");
        return;
    }
    const int64_t rows = column_.howManyEntries();
    const AmbrelColumn::Strings old = column_.stringList();
    AmbrelColumn::Strings texts(static_cast<size_t>(rows));
    KRIndexSet all;
    for (int64_t r = 0; r < rows; ++r) {
        all.push_back(r);
        // The length tests come first, so neither array is read past its end. With 5 rows and a
        // mask of 4, row 4 fails the first test and keeps its default entry, as do rows whose mask
        // byte is not 1.
        const bool valid = r < mask->length() && r < seconds->length() && mask->constCharPointer()[r] == 1;
        if (valid) texts[size_t(r)] = VQNumberFormatter::convertFromDate(seconds->constDoublePointer()[r]);
    }
    AmbrelColumn::Strings previous = old;
    // Gives the undo step one old text for each index in the set of all rows.
    previous.resize(size_t(rows));
    if (document) document->startingAnUndoStream();
    date->replaceData(&texts);
    date->updateAndUndoEntriesIndices(previous, all);
    if (KRMenuInputController* type = date->menu("Date Type")) type->setTagRecordUndo(kMBDateType, true);
    table_.setActionName("Convert to MB Format");
    if (document) document->endingAnUndoStream();
}

// True means that the action string belongs here, not that something changed: a read-only document
// or a stale tag also gives true.
bool KRColumnMenus::performDateAction(const std::string& action, platform::ActionSender& sender) {
    auto* date = dynamic_cast<KRDataColumnDate*>(&column_);
    if (!date) return false;
    if (action == "convertToMBFormatColumn:") {
        convertToMBFormatColumn();
        return true;
    }
    if (action == "convertToNumberColumn:") {
        table_.changeColumnsToNumberColumn({table_.indexOfColumn(&column_)});
        return true;
    }
    if (action == "convertToStringColumn:") {
        table_.changeColumnsToStringColumn({table_.indexOfColumn(&column_)});
        return true;
    }
    if (action == "selectDateFormat:") {
        const auto formats = date->formatsThatWork();
        // The sign is tested before the cast, since -1 as size_t would be a huge number.
        if (sender.tag() >= 0 && size_t(sender.tag()) < formats.size()) date->selectAFormat(formats[size_t(sender.tag())]);
        return true;
    }
    for (const DateShortcut& s : kDateShortcuts) {
        if (action != s.action) continue;
        KRDocumentLink* document = table_.document();
        if (document && document->isReadOnly()) return true;
        const std::string name = column_.name().value_or(std::string());
        // The ".delta" is appended before the name is made safe, so the conversion sees the whole
        // reference.
        const std::string formula =
            fill(s.format, DataDocumentTable::makeSafeForExpression(s.delta ? name + ".delta" : name));
        if (document) document->startingAnUndoStream();
        if (auto made = table_.createExpressionColumnAfterColumn(&column_)) {
            made->setNameRecordUndo(table_.derivedColumnName(s.name, column_), false);
            made->setExpressionStringRecordUndo(formula, false);
            if (action == std::string("createExpressionColumnShiftTimeZone:")) {
                // The new column shows dates as this one does (the expression
                // column's date tags are the date column's plus 20).
                const KRMenuInputController* display = date->menu("Display Format");
                // Without a display menu the tag counts as 0. Tags 0 and 1 give 27, tag 2 gives
                // 22, tag 7 gives 27.
                const int tag = display ? display->whichTagSelected() : 0;
                made->setDateFormatAndTag(tag < 2 ? 27 : tag + 20);
            }
        }
        // Reached even when no column was made, so the stream opened above is closed either way.
        if (document) document->endingAnUndoStream();
        return true;
    }
    return false;
}
