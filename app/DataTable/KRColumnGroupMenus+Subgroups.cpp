// Subgroups of one structure combined into one group, and the number
// columns of a group normalised or scaled into a new subgroup.
#include <algorithm>
#include <limits>
#include <optional>

#include "app/DataTable/Columns/Computed/KRDataColumnExpression.h"
#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRDataColumnCollapser.h"
#include "app/DataTable/Columns/KRDataColumnDate.h"
#include "app/DataTable/Columns/KRDataColumnSpecified.h"
#include "app/DataTable/Columns/KRDataColumnString.h"
#include "app/DataTable/DataDocumentTable.h"
#include "app/DataTable/KRColumnGroupMenus.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

using Strings = AmbrelColumn::Strings;
using Bytes = AmbrelColumn::Bytes;
using Offsets = AmbrelColumn::Offsets;

bool isDataType(const std::string& type) { return type == "Ascii" || type == "String" || type == "Date"; }
bool isIgnored(const std::string& type) { return type == "Text Block" || type == "Divider"; }

// One subgroup of the group: its start and its data columns in order.
struct Subgroup {
    AmbrelColumn* start = nullptr;
    std::vector<AmbrelColumn*> columns;
};

// The subgroups when the group passes the same-structure test, else none:
// the first may start any group kind and sets the structure; each further
// one is a plain group whose data columns repeat a prefix of it.
std::optional<std::vector<Subgroup>> sameStructureSubgroups(DataDocumentTable& table, AmbrelColumn& group) {
    const DataDocumentTable::IndexSet range = table.columnsInsideCollapser(&group);
    if (range.size() < 2) return std::nullopt;
    std::vector<AmbrelColumn*> entries;
    for (int64_t p : range) entries.push_back(table.entryAt(p));
    const size_t end = entries.size() - 1;
    if (entries[end]->collapserType() != 2) return std::nullopt;
    std::vector<Subgroup> out;
    size_t i = 1;
    while (i < end) {
        AmbrelColumn* start = entries[i];
        const bool first = out.empty();
        if (start->collapserType() != 1 || (!first && start->type() != "Open Collapser")) return std::nullopt;
        Subgroup sub{start, {}};
        size_t k = i + 1;
        for (; k < end && entries[k]->collapserType() != 2; ++k) {
            AmbrelColumn* c = entries[k];
            const std::string type = c->type();
            if (isIgnored(type)) continue;
            if (!isDataType(type)) return std::nullopt;
            if (!first) {
                const size_t at = sub.columns.size();
                const std::vector<AmbrelColumn*>& structure = out.front().columns;
                if (at >= structure.size() || structure[at]->type() != type ||
                    structure[at]->name().value_or(std::string()) != c->name().value_or(std::string()))
                    return std::nullopt;
            }
            sub.columns.push_back(c);
        }
        if (k >= end) return std::nullopt;  // the subgroup has no end of its own
        out.push_back(std::move(sub));
        i = k + 1;
    }
    if (out.size() < 2) return std::nullopt;
    return out;
}

int64_t heightOf(const Subgroup& sub) {
    int64_t height = 0;
    for (AmbrelColumn* c : sub.columns) height = std::max(height, c->howManyEntries());
    return height;
}

// One combined column: the texts of every subgroup's k-th column, each
// subgroup's rows starting at the sum of the heights before it. The texts
// are gathered in the packed UTF-8 form (each text and a NUL, one 32-bit
// start per row and the end), copied block by block from the columns' own
// streams rather than text by text.
struct Record {
    std::string name, type;
    platform::PropertyList settings;
    std::vector<char> bytes;
    std::vector<int32_t> starts{0};
    bool tooLarge = false;

    int64_t rows() const { return int64_t(starts.size()) - 1; }
    bool fits(size_t more) const {
        return bytes.size() + more <= size_t(std::numeric_limits<int32_t>::max());
    }
    void padTo(int64_t total) {
        if (rows() >= total) return;
        const size_t more = size_t(total - rows());
        if (!fits(more)) {
            tooLarge = true;
            return;
        }
        bytes.resize(bytes.size() + more, '\0');
        for (size_t i = 0; i < more; ++i) starts.push_back(starts.back() + 1);
    }
    void append(AmbrelColumn& column) {
        const Bytes b = column.utf8Bytes();
        const Offsets o = column.utf8Offsets();
        const int64_t n = krcol::lengthOf(o) - 1;
        const int32_t* from = krcol::ints(o);
        // A stream that does not hold what it says is taken text by text.
        if (n < 0 || !from || from[0] != 0 || from[n] < 0 || from[n] > krcol::lengthOf(b)) {
            for (const std::string& text : column.stringList()) appendText(text);
            return;
        }
        if (!fits(size_t(from[n]))) {
            tooLarge = true;
            return;
        }
        const int32_t base = int32_t(bytes.size());
        bytes.insert(bytes.end(), krcol::chars(b), krcol::chars(b) + from[n]);
        starts.reserve(starts.size() + size_t(n));
        for (int64_t r = 1; r <= n; ++r) starts.push_back(base + from[r]);
    }
    void appendText(const std::string& text) {
        if (!fits(text.size() + 1)) {
            tooLarge = true;
            return;
        }
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back('\0');
        starts.push_back(int32_t(bytes.size()));
    }
};

DataDocumentTable::ColumnPtr columnOf(const Record& record, KRDocumentLink* document) {
    const Bytes bytes = krcol::bytesFrom(record.bytes.data(), int64_t(record.bytes.size()));
    const Offsets offsets = krcol::offsetsFrom(record.starts);
    if (record.type == "Date") return KRDataColumnDate::createWithUTF8OffsetsForDocument(bytes, offsets, document, &record.settings);
    DataDocumentTable::ColumnPtr column;
    if (record.type == "String") column = KRDataColumnString::createWithUTF8OffsetsForDocument(bytes, offsets, document);
    else column = KRDataColumnSpecified::createWithUTF8OffsetsForDocument(bytes, offsets, document);
    if (column) column->setFromPropertyList(record.settings);
    return column;
}

}  // namespace

bool KRColumnGroupMenus::contentIsGroupsWithSameStructure() {
    return sameStructureSubgroups(table_, group_).has_value();
}

bool KRColumnGroupMenus::appendSubgroups() {
    if (readOnly()) return false;
    std::optional<std::vector<Subgroup>> subgroups = sameStructureSubgroups(table_, group_);
    if (!subgroups) return false;
    KRDocumentLink* document = table_.document();
    std::vector<Record> records;
    for (AmbrelColumn* c : subgroups->front().columns) {
        Record& record = records.emplace_back();
        record.name = c->name().value_or(std::string());
        record.type = c->type();
        record.settings = c->propertyListDescription(nullptr);
    }
    std::vector<std::pair<std::string, int64_t>> names;
    int64_t total = 0;
    for (const Subgroup& sub : *subgroups) {
        for (size_t k = 0; k < sub.columns.size(); ++k) {
            records[k].padTo(total);
            records[k].append(*sub.columns[k]);
        }
        const int64_t height = heightOf(sub);
        total += height;
        names.emplace_back(sub.start->name().value_or(std::string()), height);
    }
    for (const Record& record : records)
        if (record.tooLarge) {
            VQMessageCenter::addMessage("The combined column \"" + record.name + "\" would hold more than 2 GB of text");
            return false;
        }
    Strings nameCells;
    nameCells.reserve(size_t(total));
    for (const auto& [name, height] : names) nameCells.insert(nameCells.end(), size_t(height), name);

    std::vector<DataDocumentTable::ColumnPtr> made;
    auto start = KRDataColumnCollapserOpen::createEmptyFor(document);
    const std::string name = group_.name().value_or(std::string());
    start->setName(name.empty() ? "Combined" : name + " combined");
    made.push_back(start);
    auto nameColumn = KRDataColumnString::createFromListForDocument(nameCells, document);
    nameColumn->setName("Name");
    made.push_back(nameColumn);
    for (const Record& record : records)
        if (auto column = columnOf(record, document)) made.push_back(column);
    made.push_back(KRDataColumnCollapserClose::createEmptyFor(document));

    AmbrelColumn* end = table_.endOfGroup(&group_);
    if (!end) return false;
    table_.endEditing();
    group_.startingAnUndoStream();
    table_.insertColumObjectsAtIndex(made, table_.indexOfColumn(end) + 1);
    table_.setActionName("Append subgroups");
    group_.endingAnUndoStream();
    return true;
}

bool KRColumnGroupMenus::insertScaledGroup(const std::string& title, AmbrelColumn* divisor) {
    if (readOnly()) return false;
    KRDocumentLink* document = table_.document();
    std::vector<DataDocumentTable::ColumnPtr> made;
    auto start = KRDataColumnCollapserOpen::createEmptyFor(document);
    start->setName(title);
    made.push_back(start);
    const std::string by = divisor ? DataDocumentTable::makeSafeForExpression(divisor->name().value_or("")) : "";
    for (AmbrelColumn* c : scalableColumns()) {
        if (c == divisor) continue;
        const std::string name = c->name().value_or(std::string());
        auto column = KRDataColumnExpression::createEmptyFor(document);
        column->setName(name);
        const std::string safe = DataDocumentTable::makeSafeForExpression(name);
        column->setExpressionStringDuringCreation(
            divisor ? safe + "/" + by
                    : "(" + safe + "-" + DataDocumentTable::makeSafeForExpression(name + ".min") + ")/" +
                          DataDocumentTable::makeSafeForExpression(name + ".range"));
        made.push_back(column);
    }
    made.push_back(KRDataColumnCollapserClose::createEmptyFor(document));
    AmbrelColumn* end = table_.endOfGroup(&group_);
    if (!end) {
        VQMessageCenter::addMessage(VQMessageCenter::Text());
        return false;
    }
    table_.endEditing();
    group_.startingAnUndoStream();
    table_.insertColumObjectsAtIndex(made, table_.indexOfColumn(end));
    table_.setActionName(title);
    group_.endingAnUndoStream();
    return true;
}

bool KRColumnGroupMenus::normalizeColumns() { return insertScaledGroup("Normalize", nullptr); }

bool KRColumnGroupMenus::scaleWithColumn(AmbrelColumn* divisor) {
    if (!divisor) return false;
    return insertScaledGroup("Scaled with " + divisor->name().value_or(std::string()), divisor);
}
