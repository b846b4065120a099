/*
 * Implements the entries of the column list that hold no rows: the start and the end of a group,
 * and the text block. A group start finds its members by walking the table's flat list from its
 * own position, and the narrower member queries, the end position and the tool tip build on that
 * walk. Inputs are made in createForCommandLine() and wired in finishConnections(), so the first
 * has to run before the second. A plain group start can also own a link to a data object; changes
 * of its URL name and sequence are routed there from entryChangedAlreadySentFor().
 */
#include "app/Model/Columns/KRDataColumnCollapser.h"

#include <cmath>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRGroupDataSource.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/UI/EventQueue.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// ---- no rows -------------------------------------------------------------------------------

AmbrelColumn::Numbers KRDataColumnNoRows::numberVersion() {
    // Asking a marker for rows is a programming error: it is reported, and an empty array goes
    // back to match the row count of 0.
    VQMessageCenter::seriousErrorMessage(misuse("number"));
    return krcol::makeNumbers(0);
}

AmbrelColumn::Bytes KRDataColumnNoRows::whichAreIncluded() {
    VQMessageCenter::seriousErrorMessage(misuse("mask"));
    return krcol::makeBytes(0);
}

std::optional<double> KRDataColumnNoRows::valueAtRow(int64_t) {
    VQMessageCenter::seriousErrorMessage(misuse("value"));
    return std::nullopt;
}

std::optional<std::string> KRDataColumnNoRows::stringVersionForRow(int64_t) {
    VQMessageCenter::seriousErrorMessage(misuse("string"));
    return std::nullopt;
}

// The copy carries name, type, settings and width, with no strings, numbers or mask. The settings
// come from the virtual propertyListDescription(), so a group start takes its connection type and
// colours along. A group end has no name, which becomes an empty string here.
KRRecreateDataColumn::Ptr KRDataColumnNoRows::toRecreateColumnForDrag(bool) {
    auto s = KRRecreateDataColumn::createWithNameTypeSettingsStringsNumbersMaskKnownSize(
        name().value_or(""), type(), propertyListDescription(nullptr), std::nullopt, nullptr, nullptr, std::nullopt);
    s->setWidth(width());
    return s;
}

// ---- group start -------------------------------------------------------------------------------

std::shared_ptr<KRDataColumnCollapserOpen> KRDataColumnCollapserOpen::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnCollapserOpen>(document);
}

std::shared_ptr<KRDataColumnCollapserClose> KRDataColumnCollapserClose::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnCollapserClose>(document);
}

std::shared_ptr<platform::BitmapImage> KRDataColumnCollapserClose::imageForColumn() {
    // Made once for the life of the program: a bracket that closes the
    // members above it, 12 points wide and 10 high, at twice the resolution.
    static const std::shared_ptr<platform::BitmapImage> bracket = [] {
        auto context = platform::GraphicsContext::createBitmap(24, 20, 12, 10);
        // A null result is kept in the static as well, so later calls return null without trying
        // again.
        if (!context) return std::shared_ptr<platform::BitmapImage>();
        context->setStrokeColor({0.35, 0.35, 0.35, 1});
        context->setLineWidth(1.5);
        // Coordinates are in points, not pixels: a vertical stroke of 7.5 points joined to a
        // horizontal one of 9.5.
        const platform::GraphicsPoint corner[] = {{2.5, 10}, {2.5, 2.5}, {12, 2.5}};
        context->beginPath();
        context->addLines(corner, 3);
        context->strokePath();
        return context->bitmapImage();
    }();
    return bracket;
}

// type() is virtual, so a derived kind with another type name gets neither a Sequence nor a URL
// Name. Both pointers then stay null, which the code below tests before it uses them.
void KRDataColumnCollapserOpen::createForCommandLine() {
    colorTile_ = std::make_shared<KRMenuInputController>(1);
    if (type() == "Open Collapser") {
        sequenceNumber_ = std::make_shared<KRNumberInputController>("0");
        urlName_ = std::make_shared<KRTextInputController>("");
    }
    AmbrelColumn::createForCommandLine();
}

void KRDataColumnCollapserOpen::finishConnections() {
    std::vector<KRMenuEntry> tiles;
    // The tags run from 1 to 8 and pick the colour at index tag - 1 in colorList(), so the menu
    // and that list must keep the same length and order.
    for (int32_t t = 1; t <= 8; ++t) tiles.push_back({std::string(), t});
    colorTile_->setSharedMenuDescription(KRMenuOf(tiles));
    // The starting choice is set silently, so that it does not count as a change of the column.
    colorTile_->setTagNoNotification(1);
    drawBorder_ = std::make_shared<KRButtonInputController>(true);
    connectWithName(colorTile_, "Color Tile");
    connectWithName(drawBorder_, "Draw Border");
    if (urlName_) connectWithName(urlName_, "URL Name");
    if (sequenceNumber_) connectWithName(sequenceNumber_, "Sequence");
    AmbrelColumn::finishConnections();
}

bool KRDataColumnCollapserOpen::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::CollapserOpen || operation == VQEntryOperation::SetOpenCollapser ||
           AmbrelColumn::answersEntryOperation(operation);
}

std::string KRDataColumnCollapserOpen::displayName() {
    std::string n = AmbrelColumn::displayName();
    return n.empty() ? "Group of columns" : n;
}

// In the order of the tile tags. Tag 5 is the entry with alpha 0, and backgroundColorForDepth()
// tests for that tag by number, so moving the entry means changing the test too.
const std::vector<KRColorRGBA>& KRDataColumnCollapserOpen::colorList() {
    static const std::vector<KRColorRGBA> colors = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {0.5, 0.5, 0.5, 1},
                                                   {1, 1, 1, 0}, {1, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
    return colors;
}

// For tag 5 this gives a colour with alpha 0, where backgroundColorForDepth() gives no colour.
std::optional<KRColorRGBA> KRDataColumnCollapserOpen::backgroundColor() const {
    int32_t t = colorTile_->whichTagSelected();
    if (t < 1 || t > 8) return std::nullopt;
    return colorList()[size_t(t - 1)];
}

std::optional<KRColorRGBA> KRDataColumnCollapserOpen::backgroundColorForDepth(int64_t depth) {
    int32_t t = colorTile_->whichTagSelected();
    if (t == 5) return std::nullopt;
    KRColorRGBA c = t >= 1 && t <= 8 ? colorList()[size_t(t - 1)] : KRColorRGBA{0, 1, 0.7, 1};
    // Deeper groups are shaded more strongly, in shrinking steps towards 0.6: depth 1 gives 0.1,
    // depth 2 gives 0.2, depth 3 gives 0.28. A depth below 1 counts as 1.
    c.a = 0.6 - 0.5 * std::pow(0.8, double(std::max<int64_t>(1, depth) - 1));
    return c;
}

bool KRDataColumnCollapserOpen::shouldDrawBorder() const { return drawBorder_ && drawBorder_->selected(); }

// Returns the members at every depth, including the start and end markers of nested groups, but
// not this group's own end. For the list start, A, start2, B, end2, C, end the result is A,
// start2, B, end2, C. Without a table, or when the start is not in it, the result is empty;
// without a matching end it runs to the end of the list.
std::vector<AmbrelColumn*> KRDataColumnCollapserOpen::columnsInsideThisGroup() {
    std::vector<AmbrelColumn*> out;
    KRDataTableLink* t = table();
    if (!t) return out;
    auto all = t->allColumns();
    auto it = std::find(all.begin(), all.end(), this);
    if (it == all.end()) return out;
    int64_t depth = 1;
    for (++it; it != all.end(); ++it) {
        int32_t k = (*it)->collapserType();
        if (k == 1) ++depth;
        // The depth goes down only at an end marker, because the right side of the test is not
        // evaluated otherwise. The end that brings it to 0 is this group's own, and the loop
        // leaves before adding it.
        if (k == 2 && --depth == 0) break;
        out.push_back(*it);
    }
    return out;
}

std::vector<AmbrelColumn*> KRDataColumnCollapserOpen::columnsDirectlyInsideThisGroup() {
    std::vector<AmbrelColumn*> out;
    int64_t depth = 1;
    for (AmbrelColumn* c : columnsInsideThisGroup()) {
        int32_t k = c->collapserType();
        // Tested before the depth changes, so a nested start still counts as a direct member while
        // its contents do not. From A, start2, B, end2, C this keeps A, start2 and C.
        if (depth == 1 && k != 2) out.push_back(c);
        if (k == 1) ++depth;
        if (k == 2) --depth;
    }
    return out;
}

std::vector<AmbrelColumn*> KRDataColumnCollapserOpen::childrenWithTypeDontGoInto(const std::set<std::string>& types,
                                                                                const std::set<std::string>& dontGoInto) {
    std::vector<AmbrelColumn*> out;
    auto members = columnsInsideThisGroup();
    for (size_t i = 0; i < members.size(); ++i) {
        AmbrelColumn* c = members[i];
        // The type is tested before the group is skipped, so a nested group whose type is in both
        // sets is returned itself, without its contents.
        if (types.count(c->type())) out.push_back(c);
        if (c->collapserType() == 1 && dontGoInto.count(c->type())) {
            int64_t depth = 1;
            // Stops with i on the matching end marker, and the outer loop then steps past it. That
            // marker is therefore not tested against the wanted types.
            while (depth > 0 && ++i < members.size()) {
                int32_t k = members[i]->collapserType();
                if (k == 1) ++depth;
                if (k == 2) --depth;
            }
        }
    }
    return out;
}

// Nested groups of other kinds stay in the result with their markers, so the returned list can
// still be walked by counting depth.
std::vector<AmbrelColumn*> KRDataColumnCollapserOpen::membersOutsideGroupsOf(const std::set<std::string>& kinds) {
    std::vector<AmbrelColumn*> out;
    auto members = columnsInsideThisGroup();
    for (size_t i = 0; i < members.size(); ++i) {
        AmbrelColumn* c = members[i];
        if (c->collapserType() != 1 || !kinds.count(c->type())) {
            out.push_back(c);
            continue;
        }
        // The index moves on only while the depth is above 0, so it rests on the skipped group's
        // end when the loop stops. The start, the contents and the end are all left out.
        for (int64_t depth = 1; depth > 0 && ++i < members.size();) {
            const int32_t k = members[i]->collapserType();
            if (k == 1) ++depth;
            if (k == 2) --depth;
        }
    }
    return out;
}

// The position of the group's end marker: a start at 3 with 5 members has its end at 3 + 5 + 1 =
// 9. Nested markers count as members, so they are part of the sum. Without a table, or outside it,
// the answer is 1.
int64_t KRDataColumnCollapserOpen::endOfGroupContent() {
    KRDataTableLink* t = table();
    if (!t) return 1;
    std::optional<int64_t> start = t->locationOfColumn(this);
    if (!start) return 1;
    return *start + int64_t(columnsInsideThisGroup().size()) + 1;
}

// Builds the text from counts over the members at all depths. Two editable columns and one
// computed column of 10 rows each give "2 editable columns (20 entries total)", "10 rows" and "1
// computed column (10 entries total)" on three lines.
std::string KRDataColumnCollapserOpen::toolTipForColumn() {
    KRDataTableLink* t = table();
    if (!t || !t->locationOfColumn(this)) return "Group of columns";
    struct Kind {
        int64_t columns = 0, rows = 0;
    } editable, computed, fetched;
    int64_t subGroups = 0, longest = 0;
    for (AmbrelColumn* c : columnsInsideThisGroup()) {
        if (c->collapserType() == 1) ++subGroups;
        // Markers, and columns that are neither numbers nor strings, stay out of the counts.
        if (c->collapserType() != 0 || !(c->isNumberColumn() || c->isStringColumn())) continue;
        int64_t n = c->howManyEntries();
        // The kinds exclude one another, and being editable is asked first: a retrieved column
        // that can be modified counts as editable.
        Kind& k = c->canBeModified() ? editable : (c->isRetrieved() ? fetched : computed);
        ++k.columns;
        k.rows += n;
        longest = std::max(longest, n);
    }
    auto count = [](int64_t n) { return std::to_string(n); };
    auto total = [](int64_t n) { return n == 1 ? std::string("(1 row)") : "(" + VQNumberFormatter::convertToLocalizedCount(n) + " entries total)"; };
    std::string text = editable.columns == 1 ? "1 editable column " : count(editable.columns) + " editable columns ";
    if (editable.rows == 1) text += "(1 row)";
    else if (editable.rows > 1) text += total(editable.rows);
    if (longest > 0) text += longest == 1 ? "\n1 row" : "\n" + VQNumberFormatter::convertToLocalizedCount(longest) + " rows";
    if (computed.columns) text += (computed.columns == 1 ? "\n1 computed column " : "\n" + count(computed.columns) + " computed columns ") + total(computed.rows);
    if (fetched.columns) text += (fetched.columns == 1 ? "\n1 fetched column " : "\n" + count(fetched.columns) + " fetched columns ") + total(fetched.rows);
    if (subGroups == 1) text += "\n1 sub group";
    else if (subGroups > 1) text += "\n" + count(subGroups) + " sub groups ";
    // In a closed group a text block directly after the start serves as its description and is put
    // before the counts. A text block further down is not looked at.
    if (!isOpen()) {
        auto all = t->allColumns();
        auto it = std::find(all.begin(), all.end(), this);
        if (it != all.end() && ++it != all.end())
            if (auto* block = dynamic_cast<KRDataColumnTextBlock*>(*it)) text = block->stringVersion() + "\n\n" + text;
    }
    return text;
}

KRDataColumnCollapserOpen::~KRDataColumnCollapserOpen() {
    // The link is held by a shared pointer and could outlive this column, so it is cut off
    // explicitly instead of relying on its release.
    if (dataLink_) dataLink_->disconnect();
}

// Stays null for a kind without a URL Name input, so callers have to test the result.
KRGroupDataSource* KRDataColumnCollapserOpen::dataLink() {
    if (!dataLink_ && urlName_) dataLink_ = KRGroupDataSource::createFor(*this);
    return dataLink_.get();
}

bool KRDataColumnCollapserOpen::isDataSource() {
    // Avoids making a link just to answer the question for a group that has not asked for one.
    // Once a link exists, it decides, even with connection type 0.
    if (shouldConnectToType_ == 0 && !dataLink_) return false;
    KRGroupDataSource* link = dataLink();
    return link && link->isDataSource();
}

bool KRDataColumnCollapserOpen::answers(KROwnerQuestion question) const {
    if (question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider)
        return sequenceNumber_ != nullptr;
    return KRDataColumnNoRows::answers(question);
}

VQBoundingRange KRDataColumnCollapserOpen::rangeOfSliderFor(KRNumberInputController& input) {
    if (&input != sequenceNumber_.get()) {
        VQMessageCenter::addMessage(std::nullopt);
        return VQBoundingRange{0, 0, false, true};
    }
    // Reads the member, not dataLink(), so that asking for a slider's range does not create a
    // link.
    const auto [first, last] = dataLink_ ? dataLink_->rangeOfSliderForSequence() : std::pair<int64_t, int64_t>{0, 0};
    return VQBoundingRange{double(first), double(last), false, true};
}

double KRDataColumnCollapserOpen::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                                      double proposed) {
    // Rounds down, so 2.9 becomes 2. The range is not applied here.
    return std::floor(proposed);
}

void KRDataColumnCollapserOpen::toggleDisclosure() {
    // The base call comes first, so that the nested groups and the column list are brought up to
    // date from the state it leaves.
    AmbrelColumn::toggleDisclosure();
    KRDataTableLink* t = table();
    if (!t) return;
    if (platform::EventQueue::currentModifiers().option) t->setOpenCollapserRecursivelyFor(this);
    t->resetColumnListViews();
    if (KRDocumentLink* d = document()) d->updateAllOutOfDateMenus();
}

// Sorts a change by the input it came from. The URL name reaches the link and then the base class,
// the sequence goes to the link alone, and border and colour affect appearance, so they just
// refresh the table. Whatever is left goes to the base class.
void KRDataColumnCollapserOpen::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    KRDataTableLink* t = table();
    if (urlName_ && supplier == urlName_.get()) {
        // Goes through dataLink(), so an edit of the URL name can create the link. It is told
        // before the base class passes the change on.
        if (KRGroupDataSource* link = dataLink()) link->urlNameChanged();
        AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
        return;
    }
    if (sequenceNumber_ && supplier == sequenceNumber_.get()) {
        // Without a linked object the Sequence changes nothing and is not passed on.
        if (dataLink_) dataLink_->sequenceChanged();
        return;
    }
    if (supplier == drawBorder_.get()) {
        if (t) t->syncDataTable();
        return;
    }
    if (supplier == colorTile_.get()) {
        if (t) t->syncDataTable();
        return;
    }
    AmbrelColumn::entryChangedAlreadySentFor(supplier, visited);
}

platform::PropertyList KRDataColumnCollapserOpen::propertyListDescription(const KRSaveInfo* info) {
    platform::PropertyList p = AmbrelColumn::propertyListDescription(info);
    p.set("Connection Type", platform::PropertyList::integer(shouldConnectToType_));
    // Left out when 0; setFromPropertyList() reads a missing key as 0, so the value survives a
    // save and a load.
    if (backgroundColorNumber_ != 0) p.set("Background Color", platform::PropertyList::integer(backgroundColorNumber_));
    if (customColor_) p.set("Custom Color", platform::PropertyList::string(*customColor_));
    return p;
}

// A missing "Connection Type" or "Custom Color" leaves the present value in place, while a missing
// "Background Color" sets the number back to 0.
void KRDataColumnCollapserOpen::setFromPropertyList(const platform::PropertyList& list) {
    AmbrelColumn::setFromPropertyList(list);
    if (const platform::PropertyList* c = list.get("Connection Type"); c && c->isNumber()) shouldConnectToType_ = c->asInteger();
    if (const platform::PropertyList* c = list.get("Custom Color"); c && c->isString() && !c->asString().empty())
        customColor_ = c->asString();
    backgroundColorNumber_ = list.get("Background Color") ? list.get("Background Color")->asInteger() : 0;
}

// Reads back the one key that addIntoBinaryContent() writes for a group start; the two must keep
// the same name and number form.
void KRDataColumnCollapserOpen::setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) {
    AmbrelColumn::setFromPropertyListDataFile(list, file);
    if (const platform::PropertyList* c = list.get("Connection Type"); c && c->isNumber()) shouldConnectToType_ = c->asInteger();
}

bool KRDataColumnCollapserOpen::addIntoBinaryContent(KRSaveInfo&, platform::PropertyList& content) {
    content.set("Connection Type", platform::PropertyList::integer(shouldConnectToType_));
    return true;
}

// ---- text block ------------------------------------------------------------------------------

std::shared_ptr<KRDataColumnTextBlock> KRDataColumnTextBlock::createEmptyFor(KRDocumentLink* document) {
    return create<KRDataColumnTextBlock>(document);
}

void KRDataColumnTextBlock::createForCommandLine() {
    AmbrelColumn::createForCommandLine();
    // Until this has run there is no input: stringVersion() then gives an empty string and
    // setStringVersion() does nothing.
    text_ = std::make_shared<KRTextInputController>("");
}

void KRDataColumnTextBlock::finishConnections() {
    AmbrelColumn::finishConnections();
    connectWithName(text_, "Text");
}

std::string KRDataColumnTextBlock::stringVersion() const { return text_ ? text_->stringValue() : std::string(); }
void KRDataColumnTextBlock::setStringVersion(const std::string& text) {
    // Set without notification, so text placed by code does not set off the handling of an edit.
    if (text_) text_->setStringValueNoNotification(text);
}
