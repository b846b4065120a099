/*
 * Builds the gear menu of a column as data and carries out what its items ask for. Each item is
 * sent back as an action string with a tag: performAction turns the kind actions into convertTo,
 * looks the date formats up by tag, and hands what it doesn't know to the common menus. The tags
 * are positions in the list of candidates that the last date menu filled, so menu and list must
 * stay in step. Changing the kind builds a new column, fills it from the old one's source bytes
 * and then swaps it into the table.
 */
#include "app/Model/DataTable/JSONColumns/KRJSONColumnMenus.h"

#include <algorithm>

#include "app/Model/DataTable/JSONColumns/KRDataColumnJSON.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Foundation/Utilities/KRDateConverters.h"

using platform::Menu;
using platform::MenuItem;
using Strings = AmbrelColumn::Strings;

namespace {

// Null for a column that has no JSON access, which the callers check before they use it.
KRJSONColumnAccess* accessOf(AmbrelColumn& column) { return dynamic_cast<KRJSONColumnAccess*>(&column); }

// The non-empty texts of the first rows, at most `count` of them.
Strings firstNonEmptyTexts(const AmbrelColumn::Bytes& bytes, size_t count) {
    Strings out;
    if (!bytes) return out;
    // The whole byte block is split into texts before the limit applies, so a small count saves no
    // decoding.
    for (std::string& text : AmbrelColumn::computeStringsFromUTF8(bytes.get())) {
        if (out.size() >= count) break;
        if (!text.empty()) out.push_back(std::move(text));
    }
    return out;
}

// How many of the texts the candidate reads, as the date settings it stands for would read them.
KRDataColumnDate::TryResult tryCandidate(const KRDataColumnDate::FormatEntry& e, const Strings& texts,
                                         int64_t localization) {
    // n is the full size of the list, so the limit was already set by whoever collected the texts.
    const int64_t n = int64_t(texts.size());
    std::optional<KRDataColumnDate::TryResult> r;
    if (e.type == "Full") {
        auto converter = KRDataColumnDate::converterForFullDateDayTagTimeTagLocalization(e.date, e.time, localization);
        r = KRDataColumnDate::tryNewFormat(converter.get(), texts, n);
    } else if (e.type == "Fixed Year") {
        auto f = KRDataColumnDate::formatterForFixedYearDateDayTagTimeTag(e.date, e.time);
        r = KRDataColumnDate::tryFormat(&f, texts, e.append, n);
    } else if (e.type == "Fixed Day") {
        auto f = KRDataColumnDate::formatterForFixedYearAndDayDateTimeTag(e.time);
        r = KRDataColumnDate::tryFormat(&f, texts, e.append, n);
    } else if (e.type == "ICU") {
        // This branch alone reads a free pattern under the chosen localization, and it passes no
        // append value, unlike the two fixed kinds.
        auto f = KRMakeDateFormatter(e.icuString, localization);
        r = KRDataColumnDate::tryFormat(&f, texts, std::nullopt, n);
    } else {
        // Each type not named above is tried with the general date expression.
        KRDateStringToNumberExpression expression;
        r = KRDataColumnDate::tryNewFormat(&expression, texts, n);
    }
    // A try that gives no result becomes a default TryResult, so the caller can always read a
    // count from it.
    return r.value_or(KRDataColumnDate::TryResult{});
}

struct KindItem {
    const char* type;
    const char* title;
    const char* action;
};
// otherKinds picks from this table by index, so a new order here changes which kinds the menus
// offer.
constexpr KindItem kKinds[] = {
    {"JSON Number", "Interpret as Number column", "convertToJSONNumberColumn:"},
    {"JSON Text", "Interpret as Text column", "convertToJSONStringColumn:"},
    {"JSON Date", "Interpret as Date column", "convertToJSONDateColumn:"},
};

// The two other kinds, in the order each kind's menu lists them.
std::vector<const KindItem*> otherKinds(const std::string& type) {
    if (type == "JSON Number") return {&kKinds[2], &kKinds[1]};
    if (type == "JSON Text") return {&kKinds[2], &kKinds[0]};
    // Reached for "JSON Date" and for any type not named above.
    return {&kKinds[0], &kKinds[1]};
}

}  // namespace

KRJSONColumnMenus::KRJSONColumnMenus(DataDocumentTable& table, AmbrelColumn& column)
    : table_(table), column_(column), common_(table, column) {}

// A table without a document counts as writable.
bool KRJSONColumnMenus::readOnly() const {
    KRDocumentLink* document = table_.document();
    return document && document->isReadOnly();
}

std::shared_ptr<MenuItem> KRJSONColumnMenus::item(const std::string& title, const std::string& action, bool enabled,
                                                  int tag) {
    // A disabled item has no target, so nothing can send its action.
    auto i = MenuItem::createWithAction(title, enabled ? this : nullptr, action, tag);
    // Set by hand because gearMenuFor turns the menu's automatic enabling off.
    i->setEnabled(enabled);
    return i;
}

std::shared_ptr<Menu> KRJSONColumnMenus::gearMenuFor(bool fromGearButton) {
    auto menu = std::make_shared<Menu>();
    // With automatic enabling on, the menu would decide the state of the items itself and could
    // override what item() set.
    menu->setAutoenablesItems(false);
    const std::string type = column_.type();
    for (const KindItem* kind : otherKinds(type)) menu->addItem(item(kind->title, kind->action, !readOnly()));
    menu->addItem(MenuItem::separatorItem());
    if (type == "JSON Date") addDateFormatItems(*menu);
    common_.addMapColumnShortcuts(*menu);
    // An unset name counts as an empty one, and neither gets the mapping items.
    if (type == "JSON Number" && !column_.name().value_or(std::string()).empty()) {
        menu->addItem(MenuItem::separatorItem());
        common_.addMappingShortcuts(*menu);
    }
    common_.addMenuForClientsFromGearButton(*menu, fromGearButton);
    if (type == "JSON Text" && column_.howManyEntries() > 0) {
        menu->addItem(MenuItem::separatorItem());
        // Offered in a read-only document too, unlike the kind changes above.
        menu->addItem(item("Copy unique entries", "copyUniqueStrings:", true));
    }
    return menu;
}

void KRJSONColumnMenus::addDateFormatItems(Menu& menu) {
    // Cleared before the early returns, so a menu that offers no format leaves no entries behind
    // for old tags to reach.
    menuEntries_.clear();
    const int64_t rows = column_.howManyEntries();
    auto* access = accessOf(column_);
    auto* date = dynamic_cast<KRDataColumnDate*>(&column_);
    if (rows == 0 || !access || !date) {
        menu.addItem(item("No entries in column", "", false));
        menu.addItem(MenuItem::separatorItem());
        return;
    }
    // Candidates are chosen on at most 100 texts, and the counts shown come from a second, larger
    // try below.
    std::vector<KRDataColumnDate::FormatEntry> candidates =
        KRDataColumnDate::formatsThatWorkFor(firstNonEmptyTexts(access->sourceBytes(), 100), false);
    if (candidates.empty()) {
        menu.addItem(item("No format works", "", false));
        menu.addItem(MenuItem::separatorItem());
        return;
    }
    menu.addItem(item("Date formats that work (select to pick that format)", "", false));
    // For example, 1100 rows give n = 1100 and a title ending in "/1100", while 1101 rows give n =
    // 1000 and "/(first 1000 of 1101)". Empty texts are left out of the try but counted in n, so
    // 400 readable texts in 500 rows show as 400/500.
    const int64_t n = textsTriedFor(rows);
    const Strings tried = firstNonEmptyTexts(access->sourceBytes(), size_t(n));
    // The texts are taken from the first rows only when the column has more.
    const bool sampled = n < rows;
    // Falls back to tag 1 when the column has no such menu.
    const int64_t localization = date->menu("Localization") ? date->menu("Localization")->whichTagSelected() : 1;
    for (KRDataColumnDate::FormatEntry& e : candidates) {
        e.info = tryCandidate(e, tried, localization);
        std::string title = e.description + "   : " + std::to_string(e.info.worked);
        title += sampled ? "/(first " + std::to_string(n) + " of " + std::to_string(rows) + ")" : "/" + std::to_string(n);
        // The tag is the list's size before the push, so it equals the index the entry gets: 0 for
        // the first, 1 for the next. The title is complete before the entry is moved away.
        menu.addItem(item(title, "selectFormatThatWasFound:", true, int(menuEntries_.size())));
        menuEntries_.push_back(std::move(e));
    }
    menu.addItem(MenuItem::separatorItem());
}

// The format items stay enabled in a read-only document, so the refusal happens here. A tag
// outside the current list is refused as well.
bool KRJSONColumnMenus::selectFormatThatWasFound(int64_t tag) {
    auto* date = dynamic_cast<KRDataColumnDate*>(&column_);
    if (readOnly() || !date || tag < 0 || size_t(tag) >= menuEntries_.size()) return false;
    date->selectAFormat(menuEntries_[size_t(tag)]);
    return true;
}

// Everything that can fail is checked before the table is touched, so a null result leaves it as
// it was. Afterwards column_ still refers to the replaced column, so the new one needs a menu
// object of its own.
std::shared_ptr<AmbrelColumn> KRJSONColumnMenus::convertTo(const std::string& type) {
    KRDocumentLink* document = table_.document();
    auto* access = accessOf(column_);
    if (readOnly() || !access || type == column_.type()) return nullptr;
    const int64_t position = table_.indexOfColumn(&column_);
    if (position == DataDocumentTable::kNotFound) return nullptr;
    std::shared_ptr<AmbrelColumn> made;
    if (type == "JSON Number") {
        made = KRDataColumnJSONNumber::createEmptyFor(document);
    } else if (type == "JSON Text") {
        made = KRDataColumnJSONText::createEmptyFor(document);
    } else if (type == "JSON Date") {
        auto date = KRDataColumnJSONDate::createEmptyFor(document);
        // The best reading of the first 100 non-empty texts (the first on ties).
        const auto candidates = KRDataColumnDate::formatsThatWorkFor(firstNonEmptyTexts(access->sourceBytes(), 100), true);
        auto best = candidates.end();
        // The strict comparison keeps the earlier candidate: counts of 80, 95 and 95 pick the
        // second.
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (best == candidates.end() || it->info.worked > best->info.worked) best = it;
        // The new column is not in the table yet, so its format needs no undo step. Without a
        // candidate it keeps the settings it was created with.
        if (best != candidates.end()) date->selectAFormatWithoutUndo(*best);
        made = date;
    } else {
        return nullptr;
    }
    // Ends any edit in progress before the column it may belong to is swapped out.
    table_.endEditing();
    auto* madeAccess = accessOf(*made);
    // The source column's name also names the new column: a name the user gave is not kept.
    madeAccess->setColumnName(access->columnName());
    made->setName(access->columnName());
    madeAccess->setColumnImageForType(access->contentType());
    // The column is filled before it enters the table, so the table never holds it without its
    // texts.
    madeAccess->replaceUTF8Bytes(access->sourceBytes());
    // The stream joins what the replacement records into one undo step, and it must be closed
    // below on the same document.
    if (document) document->startingAnUndoStream();
    // The table's own step puts this column back, settings and all, on undo.
    table_.replaceColumnAtPositionWith(position, made);
    table_.setActionName("Change Column Type");
    if (document) document->endingAnUndoStream();
    // The caches go first, so that the sync, the expressions and the row count work with the new
    // column.
    table_.clearColumnCache();
    table_.syncDataTable();
    table_.updateColumnExpressions();
    table_.recomputeNumberOfRows();
    if (document) document->updateGraphicWhenPossible();
    return made;
}

void KRJSONColumnMenus::performAction(const std::string& action, platform::ActionSender& sender) {
    // The result of convertTo is dropped, so a refused change passes silently.
    for (const KindItem& kind : kKinds)
        if (action == kind.action) {
            convertTo(kind.type);
            return;
        }
    if (action == "selectFormatThatWasFound:") {
        selectFormatThatWasFound(sender.tag());
    } else if (action == "copyUniqueStrings:") {
        common_.copyUniqueStrings();
    } else {
        common_.performAction(action, sender);
    }
}
