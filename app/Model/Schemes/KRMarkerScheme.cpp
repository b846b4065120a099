/*
 * Keeps an ordered list of rules that pick markers, and edits, matches, stores and displays it.
 * The list itself is handled by the inherited line-list code, which obtains new lines through
 * `newLine`; the methods here add the undo steps, the marker queries and the row layout. The list
 * has to exist before lines can be added or suggestions applied, and `finishConnections` creates
 * it. Matching reads the lines' current rules on each call, so edits need no invalidation.
 */
#include "app/Model/Schemes/KRMarkerScheme.h"

#include <cstring>

#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "app/Model/Schemes/KRSchemeRowControls.h"
#include "app/Settings/InputControllers/KRMarkerMenus.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"

KRMarkerScheme::~KRMarkerScheme() = default;

KRMarkerScheme::Ptr KRMarkerScheme::createMarkerSchemeFor(KRDocumentLink* document) {
    return createNewFor<KRMarkerScheme>(document);
}

KRMarkerScheme::Ptr KRMarkerScheme::createFor(KRDocumentLink* document, const platform::PropertyList& propertyList) {
    return createFilledFor<KRMarkerScheme>(document, propertyList);
}

void KRMarkerScheme::finishConnections() {
    KRVariable::finishConnections();
    // The base class is called every time, but the list and its first line are set up once only; a
    // repeated call would otherwise add another line.
    if (connectionsFinished_) return;
    connectionsFinished_ = true;
    makeLineList();
    addFirstLine(true);
}

KRLineListOwner::LinePtr KRMarkerScheme::newLine() { return KRMarkerSchemeSingleLine::createNewFor(this); }

KRMarkerSchemeSingleLine::Ptr KRMarkerScheme::addLineAfter(const KRMarkerSchemeSingleLine* after) {
    if (!hasLineList()) return nullptr;
    startingAnUndoStream();
    // The insertion and its action name lie inside one undo stream, so the user undoes the
    // addition as a single step.
    auto line = std::static_pointer_cast<KRMarkerSchemeSingleLine>(insertNewLine(positionAfter(after)));
    setActionName("Add Marker Scheme Line");
    endingAnUndoStream();
    return line;
}

bool KRMarkerScheme::removeLine(const KRMarkerSchemeSingleLine::Ptr& line) {
    return removeListLine(line, "Remove Marker Scheme Line", false);
}

std::vector<int32_t> KRMarkerScheme::markerList() const {
    std::vector<int32_t> styles;
    for (const auto& line : allLines()) styles.push_back(line->markerStyle());
    return styles;
}

bool KRMarkerScheme::containsFill() const {
    // The helper reports styles that take no fill, so a single style it denies is enough for true.
    for (int32_t style : markerList())
        if (!vqmarkers::takesNoFillColor(style)) return true;
    return false;
}

bool KRMarkerScheme::containsBorder() const {
    for (int32_t style : markerList())
        if (!vqmarkers::borderlessType(style)) return true;
    return false;
}

// Element j of the result belongs to the j-th examined row, not to row j: with rows 4 and 7
// listed, element 0 is for row 4. When rows are listed, `maximum` does not limit them.
std::shared_ptr<VQIntArrayContainer> KRMarkerScheme::matchMarkerBasedOnWhichRowsMaxNumber(
    KRColumnLink* column, const VQIntArrayContainer* rows, int64_t maximum) {
    if (!column) return nullptr;
    // A row number column takes its length from `maximum`. Other columns may be shorter than the
    // rows examined, which is why the matcher gets the row count separately.
    const int64_t rowCount = column->isRowNumberColumn() ? maximum : column->howManyEntries();
    std::vector<int64_t> examined;
    if (rows) {
        const int32_t* p = rows->constIntPointer();
        for (int64_t j = 0; j < rows->length() && p; ++j) examined.push_back(p[j]);
    } else {
        for (int64_t j = 0; j < maximum; ++j) examined.push_back(j);
    }
    std::vector<KRSchemeRule> rules;
    for (const auto& line : allLines()) rules.push_back(line->rule());
    KRSchemeMatchOptions options;
    options.emptyMatchesBeyondEnd = true;
    options.emptyMatchesMissingText = true;
    const std::vector<int32_t> found = KRSchemeMatchRows(rules, *column, examined, rowCount, options);
    auto result = VQIntArrayContainer::createArrayOfLength(int64_t(found.size()));
    if (!found.empty()) std::memcpy(result->mutableIntPointer(), found.data(), found.size() * sizeof(int32_t));
    return result;
}

void KRMarkerScheme::applySuggestion(const platform::PropertyList& suggestion) {
    KRDocumentLink* doc = document();
    const platform::PropertyList* entries = suggestion.get("Entries");
    // All refusals come before the undo stream is opened, so none leaves it open. An empty entry
    // list is refused as well, since it would end in a request to keep zero lines.
    if ((doc && doc->isReadOnly()) || !entries || !entries->isArray() || entries->asArray().empty() ||
        !hasLineList())
        return;
    startingAnUndoStream();
    const auto& list = entries->asArray();
    for (size_t j = 0; j < list.size(); ++j) {
        // Entry j goes to line j, so the order of the entries becomes the order in which the rules
        // are tried.
        std::static_pointer_cast<KRMarkerSchemeSingleLine>(lineForEntry(int64_t(j)))->applySuggestionEntry(list[j]);
    }
    // Trimming comes after filling, and the view and the change notice wait until the list has its
    // final length.
    keepLines(int64_t(list.size()));
    adjustView();
    announceChange();
    endingAnUndoStream();
}

platform::PropertyList KRMarkerScheme::propertyList(const platform::PropertyList& context) {
    platform::PropertyList p = KRVariable::propertyList(context);
    p.set("Markers", linesPropertyList(context));
    return p;
}

void KRMarkerScheme::fillFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    KRVariable::fillFromPropertyList(value);
    // The key must stay the same as the one written by `propertyList`, or saved lines would not be
    // found again.
    restoreLines(value.get("Markers"));
}

// ---- the row ----

std::vector<KRVariable::RowLine> KRMarkerScheme::rowLines() {
    std::vector<RowLine> lines;
    int number = 0;
    for (const KRMarkerSchemeSingleLine::Ptr& line : allLines()) {
        // Numbering starts at 1 and advances once per rule, although each rule adds two row lines:
        // three rules give six row lines numbered 1 to 3.
        lines.push_back({KRSchemeRowControls::lineName(line->titleValue(), ++number),
                         KRSchemeRowControls::withLineButtons(
                             KRSchemeRowControls::choicePopUp(line->pointStyle(), KRMarkerMenu(vqmarkers::kPointsMenu)),
                             line)});
        lines.push_back({"  Matches", KRSchemeRowControls::ruleControls(*line, nullptr, 0)});
    }
    return lines;
}

void KRMarkerScheme::adjustView() {
    KRLineListOwner::adjustView();
    // Runs after the inherited update, so the row lines are placed from the list as that update
    // leaves it.
    placeRowLines();
}
