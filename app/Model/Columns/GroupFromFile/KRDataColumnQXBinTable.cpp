/*
 * Turns a subgroup's table name into the table's structure and into the names under which the file
 * holds its columns. Both lookups climb from subgroup to enclosing subgroup until they reach the
 * file group, then build the answer on the way back. The menu, slider and entry lists are read
 * afresh from the group's contents at each question, so no copy has to be kept in step. Changes of
 * the inputs, the file or the parent's time are passed down to nested subgroups and on to clients.
 * While a document is restored, a flag set by setFromPropertyList holds back the handling of the
 * table name until establishDependencyConnections clears it.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinTable.h"

#include <cmath>
#include <limits>

#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {
// Deeper than any file a program writes.
constexpr int kMaxDepth = 16;

std::shared_ptr<VQVariableStructure> structureAt(KRDataColumnQXBinTable& table, KRDataColumnQXBinFile& group, int depth);

// Of a table entry inside the subgroup's parent, or a variable (an entry of
// "Var" in a table file) of the group.
std::shared_ptr<VQVariableStructure> parentStructureOf(KRDataColumnQXBinTable& table, KRDataColumnQXBinFile& group,
                                                      int depth) {
    if (auto* parent = dynamic_cast<KRDataColumnQXBinTable*>(table.parentGroupColumn())) {
        // The asking subgroup has depth 0, so a chain of 17 subgroups still resolves. An
        // eighteenth makes this return null, and the null travels back through every level.
        if (depth >= kMaxDepth) return nullptr;
        auto outer = structureAt(*parent, group, depth + 1);
        return outer ? outer->typeForTableName(table.tableName()) : nullptr;
    }
    const KRQXBinFileContents& c = group.contents();
    // In a table file the tables are entries of the one variable "Var"; in a plain file the table
    // name is itself the name of a variable.
    const KRQXBinFileContents::Variable* v = c.variable(c.isATable() ? "Var" : table.tableName());
    if (!v || !v->structure) return nullptr;
    return c.isATable() ? v->structure->typeForTableName(table.tableName()) : v->structure;
}

// Since the climb passes through here at each level, an enclosing entry that is not a table ends
// the whole lookup with null.
std::shared_ptr<VQVariableStructure> structureAt(KRDataColumnQXBinTable& table, KRDataColumnQXBinFile& group, int depth) {
    auto s = parentStructureOf(table, group, depth);
    return s && s->isATable() ? s : nullptr;
}

// Each level appends its own position to the name its parent returns. If the group names table "b"
// as "X", its second column is "X_2V"; if that column is a table too, the first column inside it
// is "X_2V_1V". One level without an answer leaves the whole name empty.
std::optional<std::string> entryAt(KRDataColumnQXBinTable& table, const std::string& entry, KRDataColumnQXBinFile& group,
                                   int depth) {
    const int32_t option = table.timeOption().whichTagSelected();
    if (option != KRDataColumnQXBinTable::kFollowParentTime && option != KRDataColumnQXBinTable::kOwnTime)
        return std::nullopt;
    const auto structure = structureAt(table, group, depth);
    const auto names = structure ? structure->tableNames() : std::nullopt;
    if (!names) return std::nullopt;
    // With duplicate names the first one counts. A position equal to the size means that the name
    // was not found.
    size_t position = 0;
    while (position < names->size() && (*names)[position] != entry) ++position;
    if (position == names->size()) return std::nullopt;
    std::optional<std::string> parentEntry;
    // A nested subgroup takes its entry from the subgroup around it, so the time is picked by the
    // option of the outermost one, which asks the file group.
    if (auto* parent = dynamic_cast<KRDataColumnQXBinTable*>(table.parentGroupColumn()))
        parentEntry = depth < kMaxDepth ? entryAt(*parent, table.tableName(), group, depth + 1) : std::nullopt;
    else if (option == KRDataColumnQXBinTable::kOwnTime)
        parentEntry = group.nameForElementOverwriteTimeWithTime(table.tableName(), true, table.currentTimeValue());
    else
        parentEntry = group.nameForElementOverwriteTimeWithTime(table.tableName(), false, 0);
    if (!parentEntry) return std::nullopt;
    // The position counts from 0 here and from 1 in the file's names.
    return *parentEntry + "_" + std::to_string(position + 1) + "V";
}

bool isQXBinGroup(const AmbrelColumn* c) {
    return dynamic_cast<const KRDataColumnQXBinTable*>(c) || dynamic_cast<const KRDataColumnQXBinFile*>(c);
}
}  // namespace

std::shared_ptr<KRDataColumnQXBinTable> KRDataColumnQXBinTable::createEmptyFor(KRDocumentLink* document) {
    return AmbrelColumn::create<KRDataColumnQXBinTable>(document);
}

// The three inputs must exist before finishConnections, which connects them by name.
void KRDataColumnQXBinTable::createForCommandLine() {
    KRDataColumnCollapserOpen::createForCommandLine();
    overwriteTime_ = std::make_shared<KRNumberInputController>("0");
    timeOption_ = std::make_shared<KRMenuInputController>(kFollowParentTime);
    tableName_ = std::make_shared<KRDynamicMenuInputController>();
}

void KRDataColumnQXBinTable::finishConnections() {
    connectWithName(overwriteTime_, "Overwrite time");
    connectWithName(timeOption_, "Time Option");
    connectWithName(tableName_, "Table name");
    KRDataColumnCollapserOpen::finishConnections();
    notices_.follow(document());
}

void KRDataColumnQXBinTable::setDocument(KRDocumentLink* document) {
    notices_.follow(document);
    KRDataColumnCollapserOpen::setDocument(document);
}

void KRDataColumnQXBinTable::columnsWereReordered() {
    // During a restore the inputs are not yet connected; establishDependencyConnections reloads
    // the contents table afterwards.
    if (waitForDependencyConnection_) return;
    updateParent();
    tableName_->checkSelection();
}

std::string KRDataColumnQXBinTable::tableName() const { return tableName_->selectedEntry(); }
const std::string& KRDataColumnQXBinTable::selectedName() const { return tableName_->selectedEntry(); }
void KRDataColumnQXBinTable::setTableNamePartOfCreation(const std::string& name) { tableName_->setSelectedEntry(name); }

// Groups of other kinds are passed over, so a subgroup inside an ordinary group still finds the
// table or file group around it.
KRDataColumnCollapserOpen* KRDataColumnQXBinTable::belongTo() const {
    for (auto* at = dynamic_cast<AmbrelColumn*>(parentGroupColumn()); at;
         at = dynamic_cast<AmbrelColumn*>(at->parentGroupColumn()))
        if (isQXBinGroup(at)) return static_cast<KRDataColumnCollapserOpen*>(at);
    return nullptr;
}

// Unlike belongTo, this also climbs past enclosing table subgroups until it meets the file group.
KRDataColumnQXBinFile* KRDataColumnQXBinTable::fileGroup() const {
    for (auto* at = dynamic_cast<AmbrelColumn*>(parentGroupColumn()); at;
         at = dynamic_cast<AmbrelColumn*>(at->parentGroupColumn()))
        if (auto* group = dynamic_cast<KRDataColumnQXBinFile*>(at)) return group;
    return nullptr;
}

std::shared_ptr<VQVariableStructure> KRDataColumnQXBinTable::tableStructure(KRDataColumnQXBinFile& group) {
    return structureAt(*this, group, 0);
}

std::shared_ptr<VQVariableStructure> KRDataColumnQXBinTable::tableStructure() {
    KRDataColumnQXBinFile* group = fileGroup();
    return group ? tableStructure(*group) : nullptr;
}

std::vector<std::string> KRDataColumnQXBinTable::entryNames() {
    auto s = tableStructure();
    return s ? s->tableNames().value_or(std::vector<std::string>{}) : std::vector<std::string>{};
}

std::vector<std::string> KRDataColumnQXBinTable::entryTypes() {
    std::vector<std::string> out;
    auto s = tableStructure();
    // An entry without a type yields an empty string instead of being skipped, which keeps the
    // types aligned with entryNames for the callers that walk both lists by one index.
    for (const auto& t : s ? s->tableTypes().value_or(VQVariableStructure::List{}) : VQVariableStructure::List{})
        out.push_back(t ? t->type() : std::string());
    return out;
}

std::optional<std::string> KRDataColumnQXBinTable::nameForElement(const std::string& entry, KRDataColumnQXBinFile& group) {
    return entryAt(*this, entry, group, 0);
}

std::optional<std::string> KRDataColumnQXBinTable::nameForElement(const std::string& entry) {
    KRDataColumnQXBinFile* group = fileGroup();
    return group ? nameForElement(entry, *group) : std::nullopt;
}

double KRDataColumnQXBinTable::currentTimeValue() const {
    if (timeOption_->whichTagSelected() != kOwnTime) return 0;
    const double t = overwriteTime_->number().value_or(std::numeric_limits<double>::quiet_NaN());
    // Infinity passes this test unchanged. That matters because the slider returns it at its right
    // end to mean the last step.
    return std::isnan(t) || t < 0 ? 0 : t;
}

std::vector<double> KRDataColumnQXBinTable::timeForVariable() {
    // For a nested subgroup belongTo returns a table, the cast fails and the list is empty, which
    // in turn gives its slider an invalid range.
    auto* group = dynamic_cast<KRDataColumnQXBinFile*>(belongTo());
    if (!group) return {};
    return group->contents().timeForVariable(tableName());
}

std::vector<std::string> KRDataColumnQXBinTable::namesOfTables() {
    std::vector<std::string> out;
    const std::vector<std::string> names = entryNames(), types = entryTypes();
    // The two lists come from separate calls, so the loop stops at the shorter one.
    for (size_t i = 0; i < names.size() && i < types.size(); ++i)
        if (types[i] == "Table") out.push_back(names[i]);
    return out;
}

// The single values of the subgroup's own table, in table order (also for a
// subgroup nested in another, whose table the file describes as well).
std::vector<std::string> KRDataColumnQXBinTable::numberVariablesInTable() {
    std::vector<std::string> out;
    const std::vector<std::string> names = entryNames(), types = entryTypes();
    for (size_t i = 0; i < names.size() && i < types.size(); ++i)
        if (types[i] == "Single Number" || types[i] == "Single Date") out.push_back(names[i]);
    return out;
}

std::vector<std::string> KRDataColumnQXBinTable::textVariablesInTable() {
    std::vector<std::string> out;
    const std::vector<std::string> names = entryNames(), types = entryTypes();
    for (size_t i = 0; i < names.size() && i < types.size(); ++i)
        if (types[i] == "Single Text") out.push_back(names[i]);
    return out;
}

// ---- what its inputs ask ----

bool KRDataColumnQXBinTable::answers(KROwnerQuestion question) const {
    switch (question) {
        case KROwnerQuestion::NamesForDynamicMenu:
        case KROwnerQuestion::RangeOfSlider:
        case KROwnerQuestion::ValueForSlider:
            return true;
        default:
            return KRDataColumnCollapserOpen::answers(question);
    }
}

// Offers just the tables one level up: those of the file, or those inside the enclosing table.
// Outside both kinds of group the answer is an empty menu rather than no answer.
std::optional<std::vector<std::string>> KRDataColumnQXBinTable::namesForDynamicMenu(KRDynamicMenuInputController&) {
    KRDataColumnCollapserOpen* parent = belongTo();
    if (auto* group = dynamic_cast<KRDataColumnQXBinFile*>(parent)) return group->contents().namesOfTables();
    if (auto* table = dynamic_cast<KRDataColumnQXBinTable*>(parent)) return table->namesOfTables();
    return std::vector<std::string>{};
}

VQBoundingRange KRDataColumnQXBinTable::rangeOfSliderFor(KRNumberInputController&) {
    const std::vector<double> times = timeForVariable();
    // This test also guards front() and back(), which must not be called on an empty list.
    if (times.empty()) return VQBoundingRangeCreateInvalid();
    return VQBoundingRange{times.front(), times.back(), false, true};
}

double KRDataColumnQXBinTable::valueForSliderForRangeProposedValue(KRNumberInputController&,
                                                                  const VQBoundingRange& range, double proposed) {
    // The right end stands for the last step, however far the file grows.
    if (proposed == range.maxR && range.minR < range.maxR) return std::numeric_limits<double>::infinity();
    const std::vector<double> times = timeForVariable();
    if (times.empty()) return proposed;
    // Snaps the proposed value to a time that exists. With times 0, 1 and 4, a proposed 3 lies
    // between 1 and 4 and becomes 4, because 2 is more than 1. At 2.5 both distances are 1.5 and
    // the lower time, 1, wins. Values before the first time become the first.
    const int64_t k = KRQXBinFileContents::indexAtOrBelow(times, proposed);
    if (k < 0) return times.front();
    if (size_t(k) + 1 >= times.size()) return times[size_t(k)];
    const double low = times[size_t(k)], high = times[size_t(k) + 1];
    return proposed - low <= high - proposed ? low : high;
}

// ---- changes ----

void KRDataColumnQXBinTable::tellMembers() {
    // A subgroup may have no table or no document yet, so each is told only if present.
    if (KRDataTableLink* t = table()) t->updateDataSources();
    if (KRDocumentLink* doc = document()) doc->updateGraphicWhenPossible();
}

void KRDataColumnQXBinTable::entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) {
    if (supplier && supplier == tableName_.get()) {
        // Restoring a document connects everything once it is all read.
        if (waitForDependencyConnection_) return;
        // Nested subgroups name tables inside this one, so their selections are checked against
        // the new table before the data sources are updated.
        for (AmbrelColumn* member : columnsInsideThisGroup())
            if (auto* nested = dynamic_cast<KRDataColumnQXBinTable*>(member)) nested->qxBinFileChanged();
        tellMembers();
        updateParent();
    } else if (supplier && supplier == overwriteTime_.get()) {
        // While the subgroup follows its parent, its own time has no effect on what is read, so
        // editing it updates nothing.
        if (timeOption_->whichTagSelected() == kOwnTime) tellMembers();
    } else if (supplier && supplier == timeOption_.get()) {
        tellMembers();
    }
    KRDataColumnCollapserOpen::entryChangedAlreadySentFor(supplier, visited);
}

void KRDataColumnQXBinTable::timeSelectionChanged() {
    // A subgroup with its own time stops the message here, for itself and for the subgroups inside
    // it.
    if (timeOption_->whichTagSelected() != kFollowParentTime) return;
    // The search does not go into the subgroups it finds; each passes the message on to its own,
    // and so can also hold it back.
    for (AmbrelColumn* member : childrenWithTypeDontGoInto({"QXBin Table"}, {"QXBin Table", "QXBin File"}))
        if (auto* nested = dynamic_cast<KRDataColumnQXBinTable*>(member)) nested->timeSelectionChanged();
    if (hasClients()) thisControllerChanged();
}

void KRDataColumnQXBinTable::qxBinFileChanged() {
    tableName_->checkSelection();
    updateParent();
    if (hasClients()) thisControllerChanged();
}

void KRDataColumnQXBinTable::setFromPropertyList(const platform::PropertyList& list) {
    // Set before the base class reads the list, so that a table name arriving during the read is
    // not acted on while other columns may still be missing.
    waitForDependencyConnection_ = true;
    KRDataColumnCollapserOpen::setFromPropertyList(list);
    // Documents of earlier versions kept the table's name as "Table Name".
    if (const platform::PropertyList* v = list.get("Table Name"); v && v->isString() && tableName().empty())
        tableName_->setSelectedEntry(v->asString());
}

void KRDataColumnQXBinTable::establishDependencyConnections() {
    // Cleared before the base class connects, so that a change of the table name reported from
    // then on is handled.
    waitForDependencyConnection_ = false;
    KRDataColumnCollapserOpen::establishDependencyConnections();
    updateParent();
}
