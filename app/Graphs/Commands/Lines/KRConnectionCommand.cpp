// The settings of the connection command, what a change drops, and the row
// table built from the coordinate columns (or typed numbers) with its ranges
// and the reasons an empty one gives.
#include "app/Graphs/Commands/Lines/KRConnectionCommand.h"

#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Shared/KRNoNumbersExplanation.h"
#include "app/Graphs/Commands/Shared/KRSchemeFromColumn.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Lines/KRLinesCommand.h"
#include "app/Graphs/Commands/Shared/KRSelectedColumnSerial.h"
#include "app/Graphs/Commands/Shared/KRSettingProblem.h"
#include "app/Graphs/Commands/Shared/KRStoredValueCheck.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLabelFormatter.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"

namespace {
// Creates and names the command's inputs, reacts to their changes and turns them into a table of
// connections. A changed input reaches entryChangedAlreadySentFor, which drops the table when its
// rows or the reason it gives may differ. The next updateCacheXLinearYLinear compares column and
// mask serials and the axis kinds with those of the last build, and rebuilds only on a difference
// or when there is no table. Each build also sets the x and y ranges and either clears or states
// the error explanation. The inputs must be created before they are connected, and connected
// before stored settings are read.
const char* const kCoordinateKeys[4] = {"X1", "Y1", "X2", "Y2"};
std::shared_ptr<KRMenuInputController> menuAt(int32_t tag) { return std::make_shared<KRMenuInputController>(tag); }
// The items of the connection's own menus, by the tags its drawing reads.
void giveMenuItems(KRMenuInputController& lineType, KRMenuInputController& endCaps, KRMenuInputController& capSize,
                   KRMenuInputController& straight, KRMenuInputController& middleRotation,
                   KRMenuInputController& curved, KRMenuInputController& steps) {
    // Built on the first call and shared by all connection commands. The numbers are the contract:
    // drawing code compares the selected tag with them, so a title may change freely but a
    // renumbered item would select another shape.
    static const KRMenuDescription kLineTypes = KRMenuOf({{"Straight", 1}, {"Step", 2}, {"Curved", 3}});
    static const KRMenuDescription kEndCaps = KRMenuOf({{"None", 1}, {"Bars", 2}, {"Arrow", 3}, {"Round", 4},
                                                     {"Arrows at Both Ends", 5}});
    static const KRMenuDescription kCapSizes = KRMenuOf({{"Small", 1}, {"Medium", 2}, {"Large", 3}});
    static const KRMenuDescription kLabelPlaces =
        KRMenuOf({{"Label at Start", 1}, {"Label in Middle", 2}, {"Label in a Gap", 3}});
    static const KRMenuDescription kMiddleRotations = KRMenuOf({{"Along the Line", 1}, {"Horizontal", 2}});
    static const KRMenuDescription kCurves = KRMenuOf({{"Leave Horizontally", 1}, {"Leave Vertically", 2}});
    // These tags match the four point lists in drawIcon; 3 turns at the middle x and 4 at the
    // middle y.
    static const KRMenuDescription kSteps = KRMenuOf({{"Horizontal, Vertical", 1}, {"Vertical, Horizontal", 2},
                                                   {"Horizontal, Vertical, Horizontal", 3},
                                                   {"Vertical, Horizontal, Vertical", 4}});
    lineType.setSharedMenuDescription(kLineTypes);
    endCaps.setSharedMenuDescription(kEndCaps);
    capSize.setSharedMenuDescription(kCapSizes);
    straight.setSharedMenuDescription(kLabelPlaces);
    middleRotation.setSharedMenuDescription(kMiddleRotations);
    curved.setSharedMenuDescription(kCurves);
    steps.setSharedMenuDescription(kSteps);
}
}  // namespace

KRConnectionCommand::KRConnectionCommand() = default;
KRConnectionCommand::~KRConnectionCommand() = default;

void KRConnectionCommand::createForCommandLine() {
    // The base goes first here, while finishConnections calls its base last.
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = menuAt(1);
    for (int i = 0; i < 4; ++i) {
        columns_[i] = std::make_shared<KRColumnSelectorController>();
        // The typed number stands in for its coordinate as long as no column is selected.
        typed_[i] = std::make_shared<KRNumberInputController>("0");
    }
    lineStyle_ = std::make_shared<KRLineStyleInputController>(2);
    mask_ = std::make_shared<KRMaskInputController>();
    lineType_ = menuAt(1);
    endCaps_ = menuAt(1);
    // Starts at "Medium", unlike the other menus, which start at their first item.
    endCapSize_ = menuAt(2);
    straightLineType_ = menuAt(1);
    middleOffset_ = std::make_shared<KRNumberInputController>("0");
    middleGapTextRotation_ = menuAt(1);
    labelRotation_ = menuAt(1);
    curvedLineType_ = menuAt(1);
    stepLineType_ = menuAt(1);
    colorFrom_ = std::make_shared<KRColumnSelectorController>();
    lineWidthVariable_ = std::make_shared<KRColumnSelectorController>();
    lineWidthScale_ = std::make_shared<KRNumberInputController>("1");
    colorScheme_ = std::make_shared<KRVariableSelectorController>();
    labels_ = std::make_shared<KRColumnSelectorController>();
    // Before the formatter is made, which offers the text options only for a text-capable column.
    labels_->shouldAllowStringColumns();
    labelFormatter_ = KRLabelFormatter::initForCommandLineWithColumn(labels_.get());
    singleLabel_ = KRTokenInputController::initWithStringUsedInside("", this);
    labelFont_ = std::make_shared<KRFontInputController>(4);
}

void KRConnectionCommand::establishDependencyConnections() {
    KRDrawingCommand::establishDependencyConnections();
    updateLineStyleVisibility();
    updateMaskViewVisibility();
}

void KRConnectionCommand::finishConnections() {
    for (int i = 0; i < 4; ++i) {
        // Each coordinate is connected twice, as "X1" for the column and "X1 value" for the typed
        // number. The index order X1, Y1, X2, Y2 is relied on elsewhere: even indexes are x, odd
        // ones are y.
        connectWithName(columns_[i], kCoordinateKeys[i]);
        connectWithName(typed_[i], std::string(kCoordinateKeys[i]) + " value");
        columns_[i]->shouldAllowRowNumberColumn();
    }
    connectWithName(lineStyle_, "Line Style");
    connectWithName(mask_, "Mask");
    // Dereferences the menus, so createForCommandLine or an equivalent must have made them
    // already.
    giveMenuItems(*lineType_, *endCaps_, *endCapSize_, *straightLineType_, *middleGapTextRotation_, *curvedLineType_,
                  *stepLineType_);
    labelRotation_->setSharedMenuDescription(KRCommandMenus::quarterTurnMenu(false));
    connectWithName(lineType_, "Line Type");
    connectWithName(endCaps_, "End Caps");
    connectWithName(endCapSize_, "End Cap Size");
    connectWithName(straightLineType_, "Straight Line Type");
    connectWithName(middleOffset_, "Middle Offset");
    connectWithName(middleGapTextRotation_, "Middle Gap Text Rotation");
    connectWithName(labelRotation_, "Label Rotation");
    connectWithName(curvedLineType_, "Curved Line Type");
    connectWithName(stepLineType_, "Step Line Type");
    connectWithName(colorFrom_, "Color From");
    connectWithName(lineWidthVariable_, "Line Width Variable");
    connectWithName(lineWidthScale_, "Line Width Scale");
    connectWithName(colorScheme_, "Color Scheme");
    connectWithName(labelFormatter_, "Label Formatter");
    connectWithName(labels_, "Labels");
    connectWithName(singleLabel_, "Single Label");
    connectWithName(labelFont_, "Label Font");
    // Text is allowed for colours and labels but not enabled for the coordinates or the width,
    // which have to give numbers.
    colorFrom_->shouldAllowStringColumns();
    colorFrom_->shouldAllowRowNumberColumn();
    labels_->shouldAllowStringColumns();
    labels_->shouldAllowRowNumberColumn();
    // An existing ramp can be chosen, but only a scheme can be created from this menu.
    colorScheme_->setAcceptableTypes({"Color Scheme", "Color Ramp"});
    colorScheme_->setCanCreate({"Color Scheme"});
    labelFont_->setDefaultTagMenuDescription(4, KRCommandMenus::labelFontMenu());
    KRDrawingCommand::finishConnections();
}

void KRConnectionCommand::fillFromPropertyListDataFile(const platform::PropertyList& stored, VQDataStorage* file) {
    if (!stored.isDictionary()) {
        VQMessageCenter::addMessage(std::string("A stored Connection command is not a dictionary; it keeps its defaults."));
        return;
    }
    // A copy, because the values of the wrong kind are taken out before the base reads the list,
    // while the caller's list is const. One damaged setting thus costs only itself and not the
    // whole command.
    platform::PropertyList list = stored;
    const std::vector<std::string> damaged = KRRemoveValuesOfTheWrongKind(*this, list);
    if (!damaged.empty())
        VQMessageCenter::addMessage("A stored Connection command has settings that cannot be read (" +
                                    KRQuotedNames(damaged) + "); their defaults are used.");
    KRDrawingCommand::fillFromPropertyListDataFile(list, file);
    // The table, the panel state and the icon all derive from the settings just read, so they are
    // renewed after the base has filled them in.
    dropCache();
    updateLineStyleVisibility();
    updateMaskViewVisibility();
    markIconChanged();
}

void KRConnectionCommand::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    // The scale matters to the table only with a width column, because only then is an unreadable
    // scale part of the explanation. The width column itself needs no drop: its serial is in the
    // key the table is compared by.
    bool drop = supplier == colorFrom_.get() || supplier == mask_.get() ||
                (supplier == lineWidthScale_.get() && lineWidthVariable_->selectedColumn());
    // What the rows say of the labels' offset is said again while it, or whether it is used, changes.
    const bool offsetSaid = middleOffset_->fieldInvalid() || hasErrorExplanation();
    if (offsetSaid && (supplier == middleOffset_.get() || supplier == straightLineType_.get() ||
                       supplier == singleLabel_.get() || supplier == labels_.get()))
        drop = true;
    for (int i = 0; i < 4; ++i) {
        if (supplier == columns_[i].get()) drop = true;
        if (supplier == typed_[i].get()) {
            // A typed number that a column overrides changes nothing.
            if (columns_[i]->selectedColumn()) return;
            // Typed numbers are not part of the cache key, so without this drop an edited number
            // would leave the old row in place.
            drop = true;
        }
    }
    if (drop) dropCache();
    if (supplier == colorFrom_.get() || supplier == lineWidthVariable_.get()) updateLineStyleVisibility();
    if (supplier == lineStyle_.get() || supplier == lineType_.get() || supplier == stepLineType_.get() ||
        supplier == colorScheme_.get() || supplier == colorFrom_.get())
        markIconChanged();
    // Comes last, so the table, panel and icon mark are already up to date when the base handles
    // the change.
    KRDrawingCommand::entryChangedAlreadySentFor(supplier, visited);
}

bool KRConnectionCommand::xUsesDateAxis() const {
    // Indexes 0 and 2 are X1 and X2; one date column among them is enough.
    for (int i : {0, 2})
        if (const KRColumnLink* c = columns_[i]->heldColumn(); c && c->isDateColumn()) return true;
    return false;
}

bool KRConnectionCommand::yUsesDateAxis() const {
    // Indexes 1 and 3 are Y1 and Y2, with the same rule as for x.
    for (int i : {1, 3})
        if (const KRColumnLink* c = columns_[i]->heldColumn(); c && c->isDateColumn()) return true;
    return false;
}

bool KRConnectionCommand::answers(KROwnerQuestion question) const {
    // Each question listed has its override in this class; the rest are left to the base.
    switch (question) {
        case KROwnerQuestion::ColumnUsedWithScheme:
        case KROwnerQuestion::NewColumnSelected:
        case KROwnerQuestion::UserSelectedANewColumn:
        case KROwnerQuestion::LabelForTokenName:
        case KROwnerQuestion::LabelsFor:
        case KROwnerQuestion::RangeOfSlider:
        case KROwnerQuestion::ValueForSlider: return true;
        default: return KRDrawingCommand::answers(question);
    }
}

KRColumnLink* KRConnectionCommand::columnUsedWithScheme(KRInputController& input) {
    // Null for any other input, and also while no colour column is chosen.
    return &input == colorScheme_.get() ? colorFrom_->selectedColumn() : nullptr;
}

// A colour scheme made from the colour setting's menu starts with one colour
// for each distinct value of the colour column.
void KRConnectionCommand::variableSelectorCreated(KRVariableSelectorController& selector, KRVariableLink* variable) {
    // Ignores other selectors and a creation that gave no variable.
    if (&selector != colorScheme_.get() || !variable) return;
    KRStartSchemeFromColumn(*variable, colorFrom_->selectedColumn(), "connection command");
}

std::vector<std::string> KRConnectionCommand::labelsFor(const KRDependencyBase&) { return {"X1", "Y1", "X2", "Y2"}; }

platform::PropertyList KRConnectionCommand::labelForTokenName(const std::string& label) {
    for (int i = 0; i < 4; ++i)
        if (label == kCoordinateKeys[i]) {
            // The token shows the name of the column behind the coordinate, or "None" when the
            // coordinate is typed. A label outside the four keys gives an empty string.
            const KRColumnLink* c = columns_[i]->selectedColumn();
            return platform::PropertyList::string(c ? c->displayNameForToken() : std::string("None"));
        }
    return platform::PropertyList::string(std::string());
}

VQBoundingRange KRConnectionCommand::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input == middleOffset_.get()) return VQBoundingRangeCreate(-40, 40);
    if (&input == lineWidthScale_.get()) {
        // The slider spans half to double the present scale: 4 gives 2 to 8. The min and max keep
        // the ends in order for a negative scale, where -4 gives -8 to -2. An unreadable scale
        // counts as 1.
        const double v = input.number().value_or(1);
        return VQBoundingRangeCreate(std::min(v / 2, 2 * v), std::max(v / 2, 2 * v));
    }
    return VQBoundingRangeCreate(-20, 20);
}

double KRConnectionCommand::valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange&,
                                                                double proposed) {
    // The scale keeps its fractions, since its range can be narrow; the other sliders move in
    // whole numbers, so 3.6 becomes 4.
    return &input == lineWidthScale_.get() ? proposed : std::round(proposed);
}

// ---- the row table ----

void KRConnectionCommand::dropCache() {
    for (int i = 0; i < 4; ++i) serials_[i] = -1;
    serials_[6] = -1;
    // Having no table is what forces the rebuild, whatever the serials say, as the early return in
    // updateCacheXLinearYLinear needs a table.
    table_.reset();
    domainRange_ = valueRange_ = VQBoundingRangeCreateInvalid();
}

void KRConnectionCommand::updateCache() { updateCacheXLinearYLinear(axisIsLinear(true), axisIsLinear(false)); }

void KRConnectionCommand::updateCacheXLinearYLinear(bool xLinear, bool yLinear) {
    // The order fixes the slots of key and serials_: 0 to 3 coordinates, 4 colour, 5 width, and 6
    // for the mask added below.
    KRColumnSelectorController* selectors[6] = {columns_[0].get(), columns_[1].get(), columns_[2].get(),
                                                columns_[3].get(), colorFrom_.get(), lineWidthVariable_.get()};
    int64_t key[7];
    for (int i = 0; i < 6; ++i) key[i] = KRSelectedColumnSerial(*selectors[i]);
    key[6] = mask_->serialNumber();
    // The axis kinds count too, because a logarithmic axis leaves out rows that a linear one
    // keeps.
    if (table_ && std::equal(key, key + 7, serials_) && xLinear == xLinearCached_ && yLinear == yLinearCached_) return;
    // Stored before the build, so a build that fails with an empty table is not repeated until
    // something changes.
    std::copy(key, key + 7, serials_);
    xLinearCached_ = xLinear, yLinearCached_ = yLinear;
    table_.reset();
    hasWidth_ = false;
    domainRange_ = valueRange_ = VQBoundingRangeCreateInvalid();
    // The cached drawing shows the old rows, so it goes together with the table.
    clearCachedDrawing();

    KRColumnLink* coordinates[4];
    bool anyColumn = false;
    double typed[4];
    bool typedFinite = true;
    for (int i = 0; i < 4; ++i) {
        coordinates[i] = columns_[i]->selectedColumn();
        anyColumn |= coordinates[i] != nullptr;
        // An unreadable number becomes NaN, which the finite checks below catch. It matters only
        // where no column replaces it.
        typed[i] = typed_[i]->number().value_or(std::nan(""));
        if (!coordinates[i] && !std::isfinite(typed[i])) typedFinite = false;
    }
    // Leaves an empty table rather than none: the next call with the same key returns early and
    // the reason stands. The ranges were already made invalid above.
    auto fails = [&](const char* why) {
        table_ = std::vector<Row>();
        setErrorExplanation(std::string(why));
    };
    // A typed value in place of a column that cannot be read is named.
    KRSettingsInUse typedInUse;
    for (int i = 0; i < 4; ++i)
        if (!coordinates[i]) typedInUse.push_back({typed_[i].get(), std::string("typed ") + kCoordinateKeys[i]});
    // Comes before the general finite checks, so that a message naming the setting wins over one
    // that only says a coordinate is non-finite.
    if (std::optional<std::string> why = KRSettingProblem(typedInUse)) {
        if (anyColumn) table_ = std::vector<Row>();
        setErrorExplanation(why);
        return;
    }
    // With four typed numbers there is exactly one connection, and any colour, width or mask
    // setting has no influence on the table. On linear axes 0, 0, 10, 5 gives the x range 0 to 10
    // and the y range 0 to 5; on a logarithmic x axis the 0 is refused.
    if (!anyColumn) {
        const bool ok = std::all_of(typed, typed + 4, [](double v) { return std::isfinite(v); }) &&
                        (xLinear || (typed[0] > 0 && typed[2] > 0)) && (yLinear || (typed[1] > 0 && typed[3] > 0));
        if (!ok) {
            setErrorExplanation(std::string(kNonFiniteCoordinates));
            return;
        }
        // The width is 0 because hasWidth_ stays false, and source -1 says that no data row stands
        // behind the line.
        table_ = std::vector<Row>{{typed[0], typed[1], typed[2], typed[3], 0, -1}};
        setErrorExplanation(std::nullopt);
        domainRange_ = VQBoundingRangeCreate(std::min(typed[0], typed[2]), std::max(typed[0], typed[2]));
        valueRange_ = VQBoundingRangeCreate(std::min(typed[1], typed[3]), std::max(typed[1], typed[3]));
        return;
    }
    // A start value above any accepted count, lowered to the shortest column. Columns of 120 and
    // 100 entries give 100 rows. Row number columns are passed over because they have no length of
    // their own, while the colour and width columns do count.
    int64_t n = 2'000'000'000;
    bool known = false;
    for (KRColumnSelectorController* s : selectors)
        if (KRColumnLink* c = s->selectedColumn(); c && !c->isRowNumberColumn()) {
            n = std::min(n, c->howManyEntries());
            known = true;
        }
    if (!known) n = 0;
    if (!typedFinite) return fails(kNonFiniteTyped);
    if (n == 0) return fails(kEmptyColumns);
    std::shared_ptr<VQCharacterArrayContainer> mask;
    if (mask_->maskIsDefined()) {
        // The mask may change the row count, so the limit is tested again before a mask of that
        // length is computed.
        n = mask_->modifyNumberOfRows(n);
        if (n > kMostRows) return fails(kNoLengthMask);
        mask = mask_->computeMaskWithLength(n);
    }
    if (n == 0) return fails(kAllEmpty);
    if (n > kMostRows) return fails(kNoLength);

    KRColumnLink* width = lineWidthVariable_->selectedColumn();
    // Set only once the checks have passed, so a failed build reports no width.
    hasWidth_ = width != nullptr;
    KRColumnNumbers values[5];
    KRColumnFlags flags[5];
    for (int i = 0; i < 5; ++i)
        if (KRColumnLink* c = i < 4 ? coordinates[i] : width) {
            values[i] = c->numbersView(n);
            flags[i] = c->includedView(n);
            // Each view may be shorter than asked for, and n shrinks with it, so values[i][j]
            // stays within every column in the loop below.
            n = std::min(n, values[i].size());
        }
    std::vector<Row> rows;
    double xlo = INFINITY, xhi = -INFINITY, ylo = INFINITY, yhi = -INFINITY;
    for (int64_t j = 0; j < n; ++j) {
        // A zero byte leaves the row out; rows past the end of the mask are kept.
        if (mask && j < int64_t(mask->length()) && mask->constCharPointer()[j] == 0) continue;
        // Coordinates without a column keep their typed number in every row, and the width stays 0
        // without a width column.
        double v[5] = {typed[0], typed[1], typed[2], typed[3], 0};
        bool keep = true;
        for (int i = 0; i < 5 && keep; ++i) {
            if (!(i < 4 ? coordinates[i] : width)) continue;
            // An entry beyond the end of the flags counts as included.
            if (flags[i].size() > j && !flags[i][j]) keep = false;
            v[i] = values[i][j];
            // Even indexes follow the x axis and odd ones the y axis. Index 4 is the width, which
            // belongs to no axis but must still be above 0. One failing value drops the whole
            // connection, as a line needs both ends.
            const bool linear = i == 4 || (i % 2 == 0 ? xLinear : yLinear);
            if (!std::isfinite(v[i]) || (!linear && !(v[i] > 0)) || (i == 4 && !(v[i] > 0))) keep = false;
        }
        if (!keep) continue;
        // Keeps the data row j, as the position in the table falls behind it once a row is left
        // out: if row 1 is dropped, row 2 sits at position 1.
        rows.push_back({v[0], v[1], v[2], v[3], v[4], j});
        // Both ends count: a line from (1, 5) to (3, 2) widens x to 1 to 3 and y to 2 to 5.
        xlo = std::min({xlo, v[0], v[2]}), xhi = std::max({xhi, v[0], v[2]});
        ylo = std::min({ylo, v[1], v[3]}), yhi = std::max({yhi, v[1], v[3]});
    }
    // Widths scaled by a number that cannot be read leave every line out; labels
    // in the middle, moved by an offset that cannot be read, sit on the line.
    const bool labelled = labels_->selectedColumn() || !singleLabel_->stringValue().empty();
    // A null takes the place of a setting that is not in use. When no row is left, the explanation
    // set further down replaces this one.
    setErrorExplanation(KRSettingProblem(
        {{width ? lineWidthScale_.get() : nullptr, "scale of the line widths"},
         {labelled && straightLineType_->whichTagSelected() == 2 ? middleOffset_.get() : nullptr, "offset of the labels"}}));
    if (!rows.empty()) {
        domainRange_ = VQBoundingRangeCreate(xlo, xhi);
        valueRange_ = VQBoundingRangeCreate(ylo, yhi);
    } else {
        // Rows, but not one line whose columns all give a finite number.
        std::string leftOutBy = mask ? "inside its mask" : "";
        // Both reasons can apply; they are then joined as "inside its mask above 0 on a
        // logarithmic axis".
        if (!xLinear || !yLinear) leftOutBy += std::string(leftOutBy.empty() ? "" : " ") + "above 0 on a logarithmic axis";
        setErrorExplanation(KRNoNumbersExplanation(n, {coordinates[0], coordinates[1], coordinates[2], coordinates[3], width},
                                                   leftOutBy));
    }
    // An empty table is stored as well, with invalid ranges, and counts as built.
    table_ = std::move(rows);
}
