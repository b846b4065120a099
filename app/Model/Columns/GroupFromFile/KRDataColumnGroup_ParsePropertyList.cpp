/*
 * Manages the list of JSON entries, each a path that becomes one column, together with the preview
 * of their values. Changes to the list or the JSON text lead to updatePreview(), which gives every
 * entry a fresh text parser, runs the block tree over the document and shows the rows in the
 * table. The list reports back through delegate methods, and its undo steps are packed into
 * property lists that performOperation() later unpacks and replays. For an import,
 * createParserForImport() builds a second tree from copies of the entries with typed parsers, so
 * the preview and the import share no parsers.
 */
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"

#include <algorithm>
#include <charconv>

#include "app/Model/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/DragSupport/VQTypedEntries.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/ViewList/VQViewList.h"

KRDataColumnGroup_ParsePropertyList::Ptr KRDataColumnGroup_ParsePropertyList::initCommandLine() {
    return Ptr(new KRDataColumnGroup_ParsePropertyList());
}

KRDataColumnGroup_ParsePropertyList::KRDataColumnGroup_ParsePropertyList()
    : jsonEntries_(VQDraggableViewsController::initWithDelegate(this)) {}

KRDataColumnGroup_ParsePropertyList::~KRDataColumnGroup_ParsePropertyList() {
    // The list goes first: its entries' removal asks no delegate that is half gone.
    jsonEntries_->setDelegate(nullptr);
    jsonEntries_.reset();
}

std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> KRDataColumnGroup_ParsePropertyList::entries() const {
    return VQEntriesOfType<KRDataColumnGroupFromJSON_Entry>(jsonEntries_.get());
}

KRDataColumnGroupFromJSON_Entry* KRDataColumnGroup_ParsePropertyList::entryAt(size_t index) const {
    return VQEntryOfTypeAt<KRDataColumnGroupFromJSON_Entry>(jsonEntries_.get(), int64_t(index)).get();
}

// Null and objects of other classes fail the cast and count as not listed.
bool KRDataColumnGroup_ParsePropertyList::isListed(const KRDependencyBase* object) const {
    const auto* entry = dynamic_cast<const KRDataColumnGroupFromJSON_Entry*>(object);
    return entry && VQIndexOfEntry(jsonEntries_.get(), entry) >= 0;
}

// The new entry belongs to no list yet; the caller sets it up and inserts it.
KRDataColumnGroupFromJSON_Entry::Ptr KRDataColumnGroup_ParsePropertyList::makeEntry() {
    auto entry = KRDataColumnGroupFromJSON_Entry::initFor(this);
    if (document()) entry->setDocument(document());
    return entry;
}

namespace {
using Steps = platform::PropertyList::Array;

// The path up to and including its last "Array" step.
Steps arrayRun(const Steps& path) {
    size_t end = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const platform::PropertyList* t = path[i].get("Type");
        // The end moves on at each Array step, so a, Array, b, Array, c gives the first four
        // steps. A path without arrays gives an empty run.
        if (t && t->isString() && t->asString() == "Array") end = i + 1;
    }
    return Steps(path.begin(), path.begin() + std::ptrdiff_t(end));
}

bool startsWith(const Steps& path, const Steps& prefix) {
    // The size test comes first because std::equal would read past the end of a shorter path. An
    // empty prefix fits every path.
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// Row numbers as "1,234", the same in every locale.
std::string withThousands(int64_t n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one before the
        // 2 and one before the 5. The test for i > 0 keeps 123 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}
}  // namespace

KRDataColumnGroupFromJSON_Entry::Ptr KRDataColumnGroup_ParsePropertyList::addEntryForPath(
    const platform::PropertyList& path) {
    auto entry = makeEntry();
    entry->setReference(path);
    // guessType() is given only the document, so the path must be set before it. Without a
    // document the guess works from an empty property list.
    entry->guessType(jsonObject() ? *jsonObject() : platform::PropertyList());
    jsonEntries_->addControllerToEnd(entry);
    updatePreview();
    return entry;
}

// Adds the selected values that fit one chain of nested arrays, since a block tree cannot be built
// from entries on different branches. The listed entries set the chain first; if they go through
// no array, the first selected value that does sets it. Returns how many columns were added.
int64_t KRDataColumnGroup_ParsePropertyList::addColumnsFromSelection() {
    Steps chain;
    for (const auto& e : entries()) {
        Steps run = arrayRun(e->steps());
        if (run.size() > chain.size() && startsWith(run, chain)) chain = std::move(run);
    }
    std::vector<Steps> collected;
    for (const auto& node : jsonDebug_.selectedObjects()) {
        if (!node || !node->isValue()) continue;
        Steps path = node->accessPath();
        Steps run = arrayRun(path);
        // A longer run that continues the chain replaces it, and a run the chain already contains
        // is accepted as it is. With the chain a, Array, a value under a, Array, b, Array extends
        // it, one under c, Array is skipped, and one outside all arrays always fits.
        if (chain.size() < run.size() && startsWith(run, chain))
            chain = run;
        else if (!(chain.size() >= run.size() && startsWith(chain, run)))
            continue;
        // Repeats are dropped within the selection only; a path that is already listed can be
        // added once more.
        if (std::find(collected.begin(), collected.end(), path) == collected.end()) collected.push_back(std::move(path));
    }
    // Leaving before the undo stream starts means that a selection without usable values records
    // nothing.
    if (collected.empty()) return 0;
    startingAnUndoStream();
    for (Steps& path : collected) {
        auto entry = makeEntry();
        entry->setReference(platform::PropertyList::array(std::move(path)));
        entry->guessType(jsonObject() ? *jsonObject() : platform::PropertyList());
        // The count is read anew for each entry, so every one lands at the end and the order of
        // the selection is kept.
        jsonEntries_->insertControllerIntoPositionRecordUndo(entry, jsonEntries_->numberOfControllers(), true);
    }
    jsonEntries_->forceViewReset();
    endingAnUndoStream();
    updatePreview();
    return int64_t(collected.size());
}

void KRDataColumnGroup_ParsePropertyList::removeEntryAt(size_t index) {
    if (index >= size_t(jsonEntries_->numberOfControllers())) return;
    startingAnUndoStream();
    // The preview is not renewed here; that is left to entriesWereRemovedFromViewController().
    jsonEntries_->removeControllerRecordUndo(jsonEntries_->controllers()[index], true);
    endingAnUndoStream();
}

int64_t KRDataColumnGroup_ParsePropertyList::indexOfEntry(const KRDataColumnGroupFromJSON_Entry* entry) const {
    return entry ? VQIndexOfEntry(jsonEntries_.get(), entry) : -1;
}

void KRDataColumnGroup_ParsePropertyList::moveEntry(size_t from, size_t to) {
    const auto count = size_t(jsonEntries_->numberOfControllers());
    // A move onto the same place returns early too, so it opens no undo stream.
    if (from >= count || to >= count || from == to) return;
    startingAnUndoStream();
    jsonEntries_->moveFromTo(int64_t(from), int64_t(to));
    endingAnUndoStream();
}

// No text and an empty text differ: both clear the viewer, but only the empty one is reported as a
// problem.
void KRDataColumnGroup_ParsePropertyList::setJSONString(const std::optional<std::string>& text) {
    jsonDebug_.setContent(text.value_or(""));
    std::string problem;
    // Why a text shows nothing: the reader is asked again only then, so the
    // common case parses once.
    if (text && text->find_first_not_of(" \t\r\n") == std::string::npos) {
        problem = "The file is empty.";
    } else if (text && !jsonDebug_.jsonObject()) {
        // The viewer found no object although the text parses, so the JSON is well formed but of
        // another shape. Only a text that fails to parse has an error to log.
        if (platform::PropertyListJSON::fromJSON(*text)) {
            problem = "The file holds no JSON list or dictionary.";
        } else {
            platform::SystemLog::write("error = " + platform::PropertyListJSON::lastError());
            problem = "The file " + json_conversion::notJSONText() + ".";
        }
    }
    // Set on every call, so a good text also clears the message of the one before.
    setJSONProblem(std::move(problem));
    updatePreview();
}

// The message is kept even when no field is connected, and connectProblemField() shows it later.
void KRDataColumnGroup_ParsePropertyList::setJSONProblem(std::string problem) {
    jsonProblem_ = std::move(problem);
    if (!problemField_) return;
    problemField_->setStringValue(jsonProblem_);
    problemField_->setHidden(jsonProblem_.empty());
}

void KRDataColumnGroup_ParsePropertyList::connectProblemField(std::shared_ptr<platform::TextField> field) {
    problemField_ = std::move(field);
    setJSONProblem(jsonProblem_);
}

std::string KRDataColumnGroup_ParsePropertyList::previewValue(const std::string& identifier, int64_t row) const {
    if (row < 0 || row >= howManyRows_) return "";
    if (identifier == "#") return withThousands(row + 1);
    size_t i = 0;
    auto [end, ec] = std::from_chars(identifier.data(), identifier.data() + identifier.size(), i);
    // The identifier has to be a number to its very end: "3" names the fourth entry, while "3x"
    // and an empty identifier give an empty cell.
    if (ec != std::errc() || end != identifier.data() + identifier.size()) return "";
    const KRDataColumnGroupFromJSON_Entry* entry = entryAt(i);
    return entry ? entry->entryAtRow(row) : std::string();
}

std::vector<std::string> KRDataColumnGroup_ParsePropertyList::previewTitles() const {
    std::vector<std::string> titles;
    for (const auto& e : entries()) titles.push_back(e->columnName());
    return titles;
}

std::optional<std::string> KRDataColumnGroup_ParsePropertyList::keyForObject(const KRDependencyBase* object) const {
    if (object == this) return std::string("self");
    const auto* entry = dynamic_cast<const KRDataColumnGroupFromJSON_Entry*>(object);
    const int64_t at = entry ? VQIndexOfEntry(jsonEntries_.get(), entry) : -1;
    // The key holds the entry's position, so it changes when entries are moved or removed before
    // it. targetForKey() reads the same form back.
    if (at >= 0) return "JSON-" + std::to_string(at);
    return std::nullopt;
}

KRDependencyBase* KRDataColumnGroup_ParsePropertyList::targetForKey(const std::string& key) const {
    if (key == "self") return const_cast<KRDataColumnGroup_ParsePropertyList*>(this);
    if (key.rfind("JSON-", 0) != 0) return nullptr;
    size_t i = 0;
    // The 5 skips "JSON-". A key with no digits after it, or with something behind the digits, has
    // no target.
    auto [end, ec] = std::from_chars(key.data() + 5, key.data() + key.size(), i);
    if (ec != std::errc() || end != key.data() + key.size()) return nullptr;
    return entryAt(i);
}

// Rebuilds the whole preview from the current entries and document and returns its number of rows.
// Anything that changes the entries, their order or the JSON text has to end here, or the table
// keeps showing old rows.
int64_t KRDataColumnGroup_ParsePropertyList::updatePreview() {
    const auto listed = entries();
    std::vector<KRDataColumnGroupFromJSON_Entry*> all;
    for (const auto& e : listed) {
        // Every entry gets a text parser whatever its type, so the preview shows the values as
        // they stand in the document. A new parser also starts without the rows of the last run.
        e->setStoredParser(std::make_unique<KRDataColumnGroupFromJSON_ParserString>());
        all.push_back(e.get());
    }
    updateNameValidity();
    // Without a document, or when the entries do not form one chain of arrays, nothing is run. The
    // new parsers then stay empty and the preview has no rows.
    if (auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(all); tree && jsonObject())
        tree->runParserCap(&*jsonObject(), kPreviewCap);
    howManyRows_ = 0;
    for (const auto& e : listed) {
        e->setPreviewFromParser();
        howManyRows_ = std::max(howManyRows_, e->previewRows());
        // Without a document the viewer's line says why; the paths are not to blame.
        e->setPathFound(!jsonObject() || e->previewFindsValues());
    }
    updateDataTable();
    return howManyRows_;
}

void KRDataColumnGroup_ParsePropertyList::updateDataTable() {
    if (!tableViewForJSON_) return;
    std::vector<std::string> columns = {"#"};
    for (int64_t i = 0; i < jsonEntries_->numberOfControllers(); ++i) columns.push_back(std::to_string(i));
    // The identifiers are positions, so they change only with the number of entries. After a move
    // or a rename the table keeps its columns and just reloads.
    if (tableViewForJSON_->columnIdentifiers() != columns) tableViewForJSON_->setColumnIdentifiers(std::move(columns));
    tableViewForJSON_->noteNumberOfRowsChanged();
    tableViewForJSON_->reloadData();
}

void KRDataColumnGroup_ParsePropertyList::connectViews(std::shared_ptr<platform::TableView> preview,
                                                       std::shared_ptr<platform::Button> add,
                                                       std::shared_ptr<VQViewList> list) {
    // Lets go of the views connected before. This drops the problem field as well, so
    // connectProblemField() has to be called after this method.
    disconnectUI();
    tableViewForJSON_ = std::move(preview);
    addButtonForJSON_ = std::move(add);
    if (list) {
        entryRows_ = std::move(list);
        // Only rows of this list are dropped on it: entries move, they are not made from drags.
        jsonEntries_->setAcceptableDraggedTypes({KRDataColumnGroupFromJSON_Entry::kDragType});
        jsonEntries_->connectViewList(entryRows_);
        jsonEntries_->forceViewReset();
    }
    if (tableViewForJSON_) tableViewForJSON_->setDataSource(this);
    if (addButtonForJSON_) {
        addButtonForJSON_->setTarget(this);
        addButtonForJSON_->setAction("addColumnsFromSelection:");
    }
    updateDataTable();
}

void KRDataColumnGroup_ParsePropertyList::disconnectUI() {
    // The table is released only if it still points here, because another owner may have taken it
    // over in the meantime. The button is handled the same way.
    if (tableViewForJSON_ && tableViewForJSON_->dataSource() == this) tableViewForJSON_->setDataSource(nullptr);
    if (addButtonForJSON_ && addButtonForJSON_->target() == this) addButtonForJSON_->setTarget(nullptr);
    tableViewForJSON_.reset();
    addButtonForJSON_.reset();
    problemField_.reset();
    if (entryRows_) jsonEntries_->disconnectViewList();
    entryRows_.reset();
}

void KRDataColumnGroup_ParsePropertyList::forceViewReset() {
    jsonEntries_->forceViewReset();
}

void KRDataColumnGroup_ParsePropertyList::performAction(const std::string& action, platform::ActionSender& sender) {
    // The name must match the one given to the button in connectViews().
    if (action == "addColumnsFromSelection:")
        addColumnsFromSelection();
    else
        KRInputController::performAction(action, sender);
}

int64_t KRDataColumnGroup_ParsePropertyList::numberOfRowsInTableView(platform::TableView& table) {
    // Asked about a table other than the connected preview, it answers with no rows.
    return &table == tableViewForJSON_.get() ? howManyRows_ : 0;
}

std::string KRDataColumnGroup_ParsePropertyList::tableViewObjectValue(platform::TableView& table,
                                                                      const std::string& column, int64_t row) {
    return &table == tableViewForJSON_.get() ? previewValue(column, row) : std::string();
}

void KRDataColumnGroup_ParsePropertyList::tableViewWillDisplayCell(platform::TableView& table, platform::TableCell& cell,
                                                                   const std::string& column, int64_t row) {
    if (&table != tableViewForJSON_.get() || column == "#") return;
    size_t i = 0;
    auto [end, ec] = std::from_chars(column.data(), column.data() + column.size(), i);
    if (ec != std::errc() || end != column.data() + column.size() || !entryAt(i)) return;
    KRDataColumnGroupFromJSON_Entry& entry = *entryAt(i);
    // Text entries have no type to fail. Rows past the entry's own are left alone too, since the
    // table is as long as its longest column.
    if (entry.entryType() == KRDataColumnGroupFromJSON_Entry::kText || row >= entry.previewRows()) return;
    const platform::GraphicsColor color = entry.previewRowFailsType(row)
                                              ? platform::GraphicsColor{1, 0, 0, 1}
                                              : AmbrelColumn::mainTextColorForTable();
    // A value that fits gets the normal colour explicitly, so red from an earlier display does not
    // stay in the cell.
    if (!(cell.textColor == color)) cell.setTextColor(color);
}

bool KRDataColumnGroup_ParsePropertyList::answersOperation(const std::string& operation) const {
    return operation == kSendToController || KRInputController::answersOperation(operation);
}

// Replays a list step that undoForDragControllerActionArgument() recorded, so both must use the
// same keys: Selector, Argument and Plist. A step without a text selector is refused before the
// list is touched.
bool KRDataColumnGroup_ParsePropertyList::performOperation(const std::string& operation,
                                                           const platform::PropertyList& argument) {
    if (operation != kSendToController) return KRInputController::performOperation(operation, argument);
    const platform::PropertyList* selector = argument.get("Selector");
    if (!selector || !selector->isString()) return false;
    VQListUndoArgument step;
    if (const platform::PropertyList* values = argument.get("Argument")) step.values = *values;
    if (const platform::PropertyList* plists = argument.get("Plist"); plists && plists->isArray())
        for (const platform::PropertyList& p : plists->asArray()) step.descriptions.emplace_back(p);
    // The list records the inverse again, through undoForDragController, so redo works.
    const bool done = jsonEntries_->performListAction(selector->asString(), step);
    // Not every list action announces itself (a refill does not).
    jsonEntries_->forceViewReset();
    updatePreview();
    return done;
}

// ---- the list's delegate ------------------------------------------------------------------------

bool KRDataColumnGroup_ParsePropertyList::answersListOperation(VQListDelegateOperation operation) const {
    // Each operation accepted here has its method below; all others are declined.
    switch (operation) {
        case VQListDelegateOperation::EntriesWereAddedCreated:
        case VQListDelegateOperation::EntriesWereRemoved:
        case VQListDelegateOperation::EntriesMoved:
        case VQListDelegateOperation::UndoForDragController:
        case VQListDelegateOperation::UserActionStarted:
        case VQListDelegateOperation::UserActionEnded: return true;
        default: return false;
    }
}

VQEntryPtr KRDataColumnGroup_ParsePropertyList::controllerForPropertyList(VQDraggableViewsController&,
                                                                         const VQEntryDescription& description) {
    // Only a dictionary can describe an entry, and anything else makes none.
    if (!description.plist.isDictionary()) return nullptr;
    auto entry = makeEntry();
    entry->setFromPropertyList(description.plist);
    return entry;
}

void KRDataColumnGroup_ParsePropertyList::removeEntryFromViewController(const VQEntryPtr& entry,
                                                                        VQDraggableViewsController&) {
    // A removed entry must not stay tied to the document it was listed in.
    if (auto* e = dynamic_cast<KRDataColumnGroupFromJSON_Entry*>(entry.get())) e->setDocument(nullptr);
}

void KRDataColumnGroup_ParsePropertyList::entriesWereAddedToViewControllerControllerCreated(
    const std::vector<VQEntryPtr>& added, VQDraggableViewsController&, bool created) {
    // Only entries that were newly made have their connections set up here; the preview is renewed
    // in either case.
    if (created)
        for (const auto& e : added)
            if (auto* entry = dynamic_cast<KRDataColumnGroupFromJSON_Entry*>(e.get()))
                entry->establishDependencyConnections();
    updatePreview();
}

void KRDataColumnGroup_ParsePropertyList::entriesWereRemovedFromViewController(VQDraggableViewsController&) {
    updatePreview();
}

void KRDataColumnGroup_ParsePropertyList::entriesMoved(VQDraggableViewsController&) {
    updatePreview();
}

void KRDataColumnGroup_ParsePropertyList::undoForDragControllerActionArgument(VQDraggableViewsController&,
                                                                              const std::string& action,
                                                                              const VQListUndoArgument& argument) {
    platform::PropertyList step = platform::PropertyList::dictionary();
    step.set("Selector", platform::PropertyList::string(action));
    // Parts the step does not have are left out, and performOperation() then leaves them at their
    // defaults.
    if (!argument.values.isNone()) step.set("Argument", argument.values);
    if (!argument.descriptions.empty()) {
        platform::PropertyList plists = platform::PropertyList::array();
        for (const VQEntryDescription& d : argument.descriptions) plists.push(d.plist);
        step.set("Plist", std::move(plists));
    }
    recordUndoWithMethodArgument(kSendToController, step);
}

void KRDataColumnGroup_ParsePropertyList::userActionStartedForDragController(VQDraggableViewsController&) {
    startingAnUndoStream();
}

void KRDataColumnGroup_ParsePropertyList::userActionEndedForDragController(VQDraggableViewsController&) {
    endingAnUndoStream();
}

void KRDataColumnGroup_ParsePropertyList::entryWasRenamed(const KRDataColumnGroupFromJSON_Entry& entry) {
    // Entries being made or restored are not listed yet and wait for the list's own preview.
    if (isListed(&entry)) updatePreview();
}

// Judges each entry against the names listed before it. With a, b, a the first entry is compared
// with nothing and the third with a and b, so the earlier of two equal names keeps its right to
// it.
void KRDataColumnGroup_ParsePropertyList::updateNameValidity() {
    std::vector<std::string> names;
    for (const auto& e : entries()) {
        e->setNameValidity(names);
        names.push_back(e->columnName());
    }
}

// The entries that become columns: those without a name are skipped, and of equal names the first
// wins. For a, an unnamed one, b, a the result is a and b. The table definition and the import
// both use this list, so their columns agree in number and order.
std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> KRDataColumnGroup_ParsePropertyList::parserEntries() const {
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> used;
    std::vector<std::string> names;
    for (const auto& e : entries()) {
        const std::string name = e->columnName();
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        used.push_back(e);
    }
    return used;
}

// Describes the columns under numbered names that start at 1. For the variable t with two columns
// these are SeqInfo_t_1 and SeqInfo_t_2, then SeqInfo_t_N with the value 2, and last Seq_t, which
// marks the table.
bool KRDataColumnGroup_ParsePropertyList::writeTableDefinitionToFileWithName(VQDataStorage& file,
                                                                             const std::string& variable) const {
    const auto used = parserEntries();
    const std::string prefix = "SeqInfo_" + variable + "_";
    bool ok = true;
    for (size_t k = 0; k < used.size(); ++k)
        ok = used[k]->saveTableDefinitionWithName(file, prefix + std::to_string(k + 1)) && ok;
    // The write stands before ok in the condition, so it is attempted even after an earlier one
    // failed. The failure still reaches the result.
    ok = json_conversion::writeNumber(file, double(used.size()), prefix + "N") && ok;
    return file.writeString("Table", "Seq_" + variable) && ok;
}

// Works on copies, so that later changes to the list do not reach an import that has begun.
std::unique_ptr<KRConvertPlistConvertAndSaveTable> KRDataColumnGroup_ParsePropertyList::createParserForImport() const {
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> copies;
    std::vector<KRDataColumnGroupFromJSON_Entry*> raw;
    for (const auto& e : parserEntries()) {
        auto copy = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        copy->setFromPropertyList(e->propertyList(platform::PropertyList()));
        // Here the parser follows the entry's type, unlike the text parsers of the preview.
        copy->setStoredParserBasedOnType();
        raw.push_back(copy.get());
        copies.push_back(std::move(copy));
    }
    auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(raw);
    // The tree points at parsers owned by the copies, so both are handed over together.
    return std::make_unique<KRConvertPlistConvertAndSaveTable>(std::move(tree), std::move(copies));
}

platform::PropertyList KRDataColumnGroup_ParsePropertyList::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = platform::PropertyList::array();
    for (const VQEntryDescription& d : jsonEntries_->propertyList(context)) list.push(d.plist);
    return list;
}

void KRDataColumnGroup_ParsePropertyList::setFromPropertyList(const platform::PropertyList& value) {
    // Filling announces no additions: the caller previews when it shows the entries.
    std::vector<VQEntryDescription> items;
    // A value that is not an array empties the list, and items that are not dictionaries are
    // passed over.
    if (value.isArray())
        for (const platform::PropertyList& saved : value.asArray())
            if (saved.isDictionary()) items.emplace_back(saved);
    jsonEntries_->fillFromPropertyList(items);
    // Names are checked here because updatePreview(), which otherwise does it, is not called.
    updateNameValidity();
}
