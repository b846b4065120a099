// The group structure of the flat column list: a group runs from a start
// marker to its matching end, found by counting depth.
#include "app/Model/DataTable/DataDocumentTable.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
// Sends a message with no text of its own, for callers that got no usable column.
void emptyReport() { VQMessageCenter::addMessage(std::nullopt); }
}  // namespace

// Walks the list up to the column and keeps the start markers still open there, outermost first.
// An end marker still counts its own group as a parent, since the match is tested before the pop.
// A column that is not in the list gives an empty result, the same as one outside all groups.
std::vector<AmbrelColumn*> DataDocumentTable::allParentsFor(const AmbrelColumn* column) {
    std::vector<AmbrelColumn*> stack;
    for (AmbrelColumn* c : allColumns()) {
        if (c == column) return stack;
        if (c->collapserType() == 1) stack.push_back(c);
        if (c->collapserType() == 2 && !stack.empty()) stack.pop_back();
    }
    return {};
}

AmbrelColumn* DataDocumentTable::groupParentFor(const AmbrelColumn* column) {
    auto parents = allParentsFor(column);
    return parents.empty() ? nullptr : parents.back();
}

bool DataDocumentTable::columnInsideAGroup(const AmbrelColumn* column) { return !allParentsFor(column).empty(); }

bool DataDocumentTable::containsGroup() {
    for (AmbrelColumn* c : allColumns())
        if (c->collapserType() == 1) return true;
    return false;
}

// Expects the position of a start marker. With kinds 1 0 1 0 2 2 from position 3 the depth runs 1
// 1 2 2 1 0, so the answer is 8. A group that is never closed reaches to the last column.
int64_t DataDocumentTable::matchingEnd(int64_t start) {
    const int64_t n = numberOfColumns();
    int64_t depth = 0;
    for (int64_t i = start; i < n; ++i) {
        int32_t kind = entryAt(i)->collapserType();
        if (kind == 1) ++depth;
        if (kind == 2 && --depth == 0) return i;
    }
    return n - 1;
}

DataDocumentTable::IndexSet DataDocumentTable::columnsInsideCollapser(const AmbrelColumn* start) {
    IndexSet out;
    if (!start) {
        emptyReport();
        // Without a start the whole table counts as inside, except position 0, which holds the row
        // numbers.
        for (int64_t i = 1; i < numberOfColumns(); ++i) out.push_back(i);
        return out;
    }
    const int64_t at = indexOfColumn(start);
    if (at == kNotFound) {
        emptyReport();
        return out;
    }
    // Both markers belong to the result, not just the columns between them.
    for (int64_t i = at, end = matchingEnd(at); i <= end; ++i) out.push_back(i);
    return out;
}

std::vector<AmbrelColumn*> DataDocumentTable::columnsAtLevel(const AmbrelColumn* start) {
    std::vector<AmbrelColumn*> out;
    const int64_t at = indexOfColumn(start);
    if (at == kNotFound) return out;
    const int64_t end = matchingEnd(at);
    int64_t depth = 0;
    for (int64_t i = at + 1; i <= end; ++i) {
        AmbrelColumn* c = entryAt(i);
        // The depth rises for each nested start marker, but only one met at depth 0 is listed. For
        // start, A, start2, B, end2, C, end the result is A, start2, C.
        if (c->collapserType() == 1 && depth++ == 0) out.push_back(c);
        else if (c->collapserType() == 2) --depth;
        else if (c->collapserType() == 0 && depth == 0) out.push_back(c);
    }
    return out;
}

AmbrelColumn* DataDocumentTable::endOfGroup(const AmbrelColumn* start) {
    const int64_t at = indexOfColumn(start);
    if (!start || at == kNotFound) {
        emptyReport();
        return nullptr;
    }
    return entryAt(matchingEnd(at));
}

VQListRange DataDocumentTable::rangeOfGroup(const AmbrelColumn* start) {
    const int64_t at = indexOfColumn(start);
    if (at == kNotFound) return {kNotFound, 0};
    // The length counts both markers: a start at 3 with its end at 8 gives 3 and 6.
    return {at, matchingEnd(at) - at + 1};
}

AmbrelColumn* DataDocumentTable::firstCommonAncestorFor(const std::vector<AmbrelColumn*>& columns) {
    if (columns.empty()) return nullptr;
    std::vector<AmbrelColumn*> common = allParentsFor(columns.front());
    for (size_t k = 1; k < columns.size(); ++k) {
        auto parents = allParentsFor(columns[k]);
        // Parents run from the outside in, so the shared ancestors are a common prefix: G1 G2 and
        // G1 G3 leave G1.
        size_t same = 0;
        while (same < common.size() && same < parents.size() && common[same] == parents[same]) ++same;
        common.resize(same);
    }
    return common.empty() ? nullptr : common.back();
}

void DataDocumentTable::setOpenCollapserRecursivelyFor(AmbrelColumn* start) {
    ColumnPtr s = sharedColumn(start);
    if (!s || s->collapserType() != 1) return;
    // The group's own present state is handed on as the state to set, so it must be right before
    // this call.
    columnController_->setOpenCollapserForToStateRecursively(s, s->collapserOpen(), true);
    syncDataTable();
}

void DataDocumentTable::resetColumnListViews() {
    columnController_->resetViews();
    columnController_->forceViewReset();
}

bool DataDocumentTable::groupsAreBalanced() {
    int64_t depth = 0;
    for (AmbrelColumn* c : allColumns()) {
        if (c->collapserType() == 1) ++depth;
        // A negative depth fails at once; otherwise an end followed by a start would add up to 0
        // and pass.
        if (c->collapserType() == 2 && --depth < 0) return false;
    }
    return depth == 0;
}
