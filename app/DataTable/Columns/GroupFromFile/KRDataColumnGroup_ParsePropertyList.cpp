/*
 * Keeps the ordered list of entries that map JSON paths to table columns, previews them on the
 * loaded JSON and prepares the full import. Edits snapshot the whole list for undo, change
 * entries_ and call updatePreview, which parses again and refreshes the table view. The import
 * side takes its entries from parserEntries, both for the table definition and for the parser, so
 * the two agree on columns and order. The property list form of the entries serves undo and the
 * import copies alike.
 */
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroup_ParsePropertyList.h"

#include <algorithm>
#include <charconv>

#include "app/DataTable/Columns/GroupFromFile/KRConvertToDataFile.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromJSON_Parser.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnGroupFromJSON_ParserBlock.h"
#include "app/DataTable/Columns/AmbrelColumn.h"
#include "platform/PropertyList/PropertyListJSON.h"
#include "platform/UI/Button.h"
#include "platform/SystemLog/SystemLog.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"

KRDataColumnGroup_ParsePropertyList::Ptr KRDataColumnGroup_ParsePropertyList::initCommandLine() {
    return Ptr(new KRDataColumnGroup_ParsePropertyList());
}

namespace {
using Steps = platform::PropertyList::Array;

// The path up to and including its last "Array" step.
Steps arrayRun(const Steps& path) {
    // With five steps of which the second and fourth are "Array", end becomes 4 and the first four
    // steps are kept. A path without arrays gives an empty run.
    size_t end = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const platform::PropertyList* t = path[i].get("Type");
        if (t && t->isString() && t->asString() == "Array") end = i + 1;
    }
    return Steps(path.begin(), path.begin() + std::ptrdiff_t(end));
}

bool startsWith(const Steps& path, const Steps& prefix) {
    // The size test must come first: this form of std::equal would otherwise read past the end of
    // a shorter path.
    return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// Row numbers as "1,234", the same in every locale.
std::string withThousands(int64_t n) {
    std::string digits = std::to_string(n), out;
    // A comma goes in where the digits left are a multiple of three: for 1234, at i = 1 three are
    // left, giving "1,234". The number must not be negative, since a minus sign would be counted
    // as a digit.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}
}  // namespace

// Guesses the type from the loaded JSON, or from an empty property list when none is loaded. No
// undo step is recorded here.
KRDataColumnGroupFromJSON_Entry::Ptr KRDataColumnGroup_ParsePropertyList::addEntryForPath(
    const platform::PropertyList& path) {
    auto entry = KRDataColumnGroupFromJSON_Entry::initFor(this);
    entry->setReference(path);
    entry->guessType(jsonObject() ? *jsonObject() : platform::PropertyList());
    entries_.push_back(entry);
    updatePreview();
    return entry;
}

// Adds an entry for each selected value whose arrays nest along one line with the others, so that
// the columns can share rows. Returns how many were added.
int64_t KRDataColumnGroup_ParsePropertyList::addColumnsFromSelection() {
    Steps chain;
    // Starts from the deepest array run among the present entries; an entry on another branch is
    // passed over.
    for (const auto& e : entries_) {
        Steps run = arrayRun(e->steps());
        if (run.size() > chain.size() && startsWith(run, chain)) chain = std::move(run);
    }
    std::vector<Steps> collected;
    for (const auto& node : jsonDebug_.selectedObjects()) {
        if (!node || !node->isValue()) continue;
        Steps path = node->accessPath();
        Steps run = arrayRun(path);
        // A path fits if its run extends the chain or is a beginning of it. With chain P, a run
        // P/Q fits and deepens the chain to P/Q; after that P still fits, but P/R is skipped. The
        // order of the selection therefore decides which branch wins.
        if (chain.size() < run.size() && startsWith(run, chain))
            chain = run;
        else if (!(chain.size() >= run.size() && startsWith(chain, run)))
            continue;
        // Repeats are dropped only within the selection; a path that an entry already has is added
        // once more.
        if (std::find(collected.begin(), collected.end(), path) == collected.end()) collected.push_back(std::move(path));
    }
    // Leaving before the undo stream starts means a selection with nothing usable makes no undo
    // step.
    if (collected.empty()) return 0;
    startingAnUndoStream();
    // Has to come before the entries are added, because it stores the list as it is at this
    // moment.
    recordEntriesForUndo();
    for (Steps& path : collected) {
        auto entry = KRDataColumnGroupFromJSON_Entry::initFor(this);
        entry->setReference(platform::PropertyList::array(std::move(path)));
        entry->guessType(jsonObject() ? *jsonObject() : platform::PropertyList());
        entries_.push_back(entry);
    }
    endingAnUndoStream();
    updatePreview();
    return int64_t(collected.size());
}

void KRDataColumnGroup_ParsePropertyList::removeEntryAt(size_t index) {
    if (index >= entries_.size()) return;
    recordEntriesForUndo();
    entries_.erase(entries_.begin() + std::ptrdiff_t(index));
    updatePreview();
}

// The target is the entry's index in the finished list. Moving 0 to 2 in a, b, c first leaves b,
// c, then inserts at 2 and gives b, c, a. Since "to" is below the old size, it is still a valid
// place after the erase.
void KRDataColumnGroup_ParsePropertyList::moveEntry(size_t from, size_t to) {
    if (from >= entries_.size() || to >= entries_.size() || from == to) return;
    recordEntriesForUndo();
    auto entry = entries_[from];
    entries_.erase(entries_.begin() + std::ptrdiff_t(from));
    entries_.insert(entries_.begin() + std::ptrdiff_t(to), std::move(entry));
    updatePreview();
}

void KRDataColumnGroup_ParsePropertyList::setJSONString(const std::optional<std::string>& text) {
    jsonDebug_.setContent(text.value_or(""));
    // Why a text shows nothing goes to the log; the reader is asked again
    // only then, so the common case parses once.
    if (text && !text->empty() && !jsonDebug_.jsonObject() && !platform::PropertyListJSON::fromJSON(*text))
        platform::SystemLog::write("error = " + platform::PropertyListJSON::lastError());
    updatePreview();
}

// Column identifiers are those updateDataTable makes: "#" for the row number counted from 1,
// otherwise the entry's index in decimal.
std::string KRDataColumnGroup_ParsePropertyList::previewValue(const std::string& identifier, int64_t row) const {
    if (row < 0 || row >= howManyRows_) return "";
    if (identifier == "#") return withThousands(row + 1);
    size_t i = 0;
    auto [end, ec] = std::from_chars(identifier.data(), identifier.data() + identifier.size(), i);
    // The whole identifier must be a number in range, so an empty one or "1x" shows an empty cell.
    if (ec != std::errc() || end != identifier.data() + identifier.size() || i >= entries_.size()) return "";
    return entries_[i]->entryAtRow(row);
}

std::vector<std::string> KRDataColumnGroup_ParsePropertyList::previewTitles() const {
    std::vector<std::string> titles;
    for (const auto& e : entries_) titles.push_back(e->columnName());
    return titles;
}

// Keys go by position, so "JSON-2" is the third entry, and an entry's key changes when the list is
// reordered. targetForKey is the reverse.
std::optional<std::string> KRDataColumnGroup_ParsePropertyList::keyForObject(const KRDependencyBase* object) const {
    if (object == this) return std::string("self");
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].get() == object) return "JSON-" + std::to_string(i);
    return std::nullopt;
}

KRDependencyBase* KRDataColumnGroup_ParsePropertyList::targetForKey(const std::string& key) const {
    if (key == "self") return const_cast<KRDataColumnGroup_ParsePropertyList*>(this);
    if (key.rfind("JSON-", 0) != 0) return nullptr;
    size_t i = 0;
    // Reading starts after the five characters of "JSON-", and anything left over behind the
    // number makes the key unknown.
    auto [end, ec] = std::from_chars(key.data() + 5, key.data() + key.size(), i);
    if (ec != std::errc() || end != key.data() + key.size() || i >= entries_.size()) return nullptr;
    return entries_[i].get();
}

// Rebuilds the preview from scratch and returns its row count. Call it after each change to
// entries_ or to the JSON.
int64_t KRDataColumnGroup_ParsePropertyList::updatePreview() {
    std::vector<KRDataColumnGroupFromJSON_Entry*> all;
    for (const auto& e : entries_) {
        // For the preview every entry is read as text, whatever its type, so values that do not
        // suit the type can still be shown; tableViewWillDisplayCell colours them. The parsers are
        // set before the tree is built from the entries.
        e->setStoredParser(std::make_unique<KRDataColumnGroupFromJSON_ParserString>());
        all.push_back(e.get());
    }
    updateNameValidity();
    // The tree has plain pointers to the entries, which entries_ keeps alive while it runs. The
    // cap limits the work on large files.
    if (auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(all); tree && jsonObject())
        tree->runParserCap(&*jsonObject(), kPreviewCap);
    howManyRows_ = 0;
    for (const auto& e : entries_) {
        e->setPreviewFromParser();
        // The longest entry sets the row count: entries with 3 and 5 rows give a table of 5.
        howManyRows_ = std::max(howManyRows_, e->previewRows());
    }
    updateDataTable();
    return howManyRows_;
}

void KRDataColumnGroup_ParsePropertyList::updateDataTable() {
    if (!tableViewForJSON_) return;
    std::vector<std::string> columns = {"#"};
    for (size_t i = 0; i < entries_.size(); ++i) columns.push_back(std::to_string(i));
    // Columns are replaced only when their number has changed; a moved or renamed entry leaves the
    // identifiers as they are.
    if (tableViewForJSON_->columnIdentifiers() != columns) tableViewForJSON_->setColumnIdentifiers(std::move(columns));
    tableViewForJSON_->noteNumberOfRowsChanged();
    tableViewForJSON_->reloadData();
}

void KRDataColumnGroup_ParsePropertyList::connectViews(std::shared_ptr<platform::TableView> preview,
                                                       std::shared_ptr<platform::Button> add) {
    // Lets go of the earlier views first, so that they do not keep pointing at this object.
    disconnectUI();
    tableViewForJSON_ = std::move(preview);
    addButtonForJSON_ = std::move(add);
    if (tableViewForJSON_) tableViewForJSON_->setDataSource(this);
    if (addButtonForJSON_) {
        addButtonForJSON_->setTarget(this);
        addButtonForJSON_->setAction("addColumnsFromSelection:");
    }
    updateDataTable();
}

void KRDataColumnGroup_ParsePropertyList::disconnectUI() {
    // Each link is cut only if it still leads here, so a view that has since been given to another
    // object keeps its new one.
    if (tableViewForJSON_ && tableViewForJSON_->dataSource() == this) tableViewForJSON_->setDataSource(nullptr);
    if (addButtonForJSON_ && addButtonForJSON_->target() == this) addButtonForJSON_->setTarget(nullptr);
    tableViewForJSON_.reset();
    addButtonForJSON_.reset();
}

void KRDataColumnGroup_ParsePropertyList::performAction(const std::string& action, platform::ActionSender& sender) {
    if (action == "addColumnsFromSelection:")
        addColumnsFromSelection();
    else
        KRInputController::performAction(action, sender);
}

int64_t KRDataColumnGroup_ParsePropertyList::numberOfRowsInTableView(platform::TableView& table) {
    return &table == tableViewForJSON_.get() ? howManyRows_ : 0;
}

std::string KRDataColumnGroup_ParsePropertyList::tableViewObjectValue(platform::TableView& table,
                                                                      const std::string& column, int64_t row) {
    return &table == tableViewForJSON_.get() ? previewValue(column, row) : std::string();
}

void KRDataColumnGroup_ParsePropertyList::tableViewWillDisplayCell(platform::TableView& table, platform::TableCell& cell,
                                                                   const std::string& column, int64_t row) {
    // Row numbers, text entries and rows beyond an entry's own preview keep the colour they have.
    if (&table != tableViewForJSON_.get() || column == "#") return;
    size_t i = 0;
    auto [end, ec] = std::from_chars(column.data(), column.data() + column.size(), i);
    if (ec != std::errc() || end != column.data() + column.size() || i >= entries_.size()) return;
    KRDataColumnGroupFromJSON_Entry& entry = *entries_[i];
    if (entry.entryType() == KRDataColumnGroupFromJSON_Entry::kText || row >= entry.previewRows()) return;
    // The normal colour is set as well as the red, or a cell that had been red would stay so for a
    // value that fits.
    const platform::GraphicsColor color = entry.previewRowFailsType(row)
                                              ? platform::GraphicsColor{1, 0, 0, 1}
                                              : AmbrelColumn::mainTextColorForTable();
    if (!(cell.textColor == color)) cell.setTextColor(color);
}

void KRDataColumnGroup_ParsePropertyList::recordEntriesForUndo() {
    // Stores the whole list, not the single change, so one operation, kSetEntries, undoes adding,
    // removing and moving alike.
    recordUndoWithMethodArgument(kSetEntries, propertyList(platform::PropertyList()));
}

bool KRDataColumnGroup_ParsePropertyList::answersOperation(const std::string& operation) const {
    return operation == kSetEntries || KRInputController::answersOperation(operation);
}

bool KRDataColumnGroup_ParsePropertyList::performOperation(const std::string& operation,
                                                           const platform::PropertyList& argument) {
    if (operation != kSetEntries) return KRInputController::performOperation(operation, argument);
    // The step's inverse first, so that redo gives this list back.
    recordEntriesForUndo();
    setFromPropertyList(argument);
    updatePreview();
    return true;
}

void KRDataColumnGroup_ParsePropertyList::entryWasRenamed(const KRDataColumnGroupFromJSON_Entry& entry) {
    // Entries being made or restored are not listed yet and wait for the list's own preview.
    if (std::any_of(entries_.begin(), entries_.end(), [&entry](const auto& e) { return e.get() == &entry; }))
        updatePreview();
}

// Each entry is given only the names before it, so of two equal names the first is judged without
// the second. parserEntries also keeps the first.
void KRDataColumnGroup_ParsePropertyList::updateNameValidity() {
    std::vector<std::string> names;
    for (const auto& e : entries_) {
        e->setNameValidity(names);
        names.push_back(e->columnName());
    }
}

// Entries without a name, or with a name already taken, are left out: names a, empty, b, a give
// the first and third entry.
std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> KRDataColumnGroup_ParsePropertyList::parserEntries() const {
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> used;
    std::vector<std::string> names;
    for (const auto& e : entries_) {
        const std::string name = e->columnName();
        if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
        used.push_back(e);
    }
    return used;
}

// For the variable "Var" and two usable entries this writes SeqInfo_Var_1 and SeqInfo_Var_2, the
// count 2 as SeqInfo_Var_N, and "Table" as Seq_Var.
bool KRDataColumnGroup_ParsePropertyList::writeTableDefinitionToFileWithName(VQDataStorage& file,
                                                                             const std::string& variable) const {
    const auto used = parserEntries();
    const std::string prefix = "SeqInfo_" + variable + "_";
    bool ok = true;
    for (size_t k = 0; k < used.size(); ++k)
        ok = used[k]->saveTableDefinitionWithName(file, prefix + std::to_string(k + 1)) && ok;
    // The write stands before "&& ok" so that it still happens after an earlier one failed; the
    // result is true only if all succeeded.
    ok = json_conversion::writeNumber(file, double(used.size()), prefix + "N") && ok;
    return file.writeString("Table", "Seq_" + variable) && ok;
}

// Makes a parser that is independent of this list, for use off the main thread. Each copy goes
// through its property list, has no parent and gets the parser for its real type, unlike the text
// parsers of the preview.
std::unique_ptr<KRConvertPlistConvertAndSaveTable> KRDataColumnGroup_ParsePropertyList::createParserForImport() const {
    std::vector<KRDataColumnGroupFromJSON_Entry::Ptr> copies;
    std::vector<KRDataColumnGroupFromJSON_Entry*> raw;
    for (const auto& e : parserEntries()) {
        auto copy = KRDataColumnGroupFromJSON_Entry::initFor(nullptr);
        copy->setFromPropertyList(e->propertyList(platform::PropertyList()));
        copy->setStoredParserBasedOnType();
        raw.push_back(copy.get());
        copies.push_back(std::move(copy));
    }
    auto tree = KRDataColumnGroupFromJSON_ParserBlock::initWithEntries(raw);
    // The tree points at the copies, so both go into the same object. Moving the vector leaves the
    // entries themselves where they are.
    return std::make_unique<KRConvertPlistConvertAndSaveTable>(std::move(tree), std::move(copies));
}

platform::PropertyList KRDataColumnGroup_ParsePropertyList::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = platform::PropertyList::array();
    for (const auto& e : entries_) list.push(e->propertyList(context));
    return list;
}

// Replaces every entry with a new object, so pointers to earlier entries must not be kept across
// an undo. A value that is not an array leaves the list empty, and items that are not dictionaries
// are skipped. The preview is left to the caller, as performOperation does.
void KRDataColumnGroup_ParsePropertyList::setFromPropertyList(const platform::PropertyList& value) {
    entries_.clear();
    if (value.isArray())
        for (const platform::PropertyList& saved : value.asArray()) {
            if (!saved.isDictionary()) continue;
            auto entry = KRDataColumnGroupFromJSON_Entry::initFor(this);
            // Filled in before it is listed, so that entryWasRenamed does not find it and start a
            // preview halfway through.
            entry->setFromPropertyList(saved);
            entries_.push_back(std::move(entry));
        }
    updateNameValidity();
}
