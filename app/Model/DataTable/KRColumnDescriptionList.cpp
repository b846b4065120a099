/*
 * Carries an importer's columns in one of three forms and converts them from and to a property
 * list. `form` says which members count: toPropertyList() writes only those, flattened() serves
 * the tree and flat forms, and parallelColumn() reads the parallel arrays. When reading, the keys
 * present choose the form, and entries that do not fit mostly keep their place as empty ones,
 * since position ties headers, columns and masks together. Tree nodes are read and written by
 * recursive helpers.
 */
#include "app/Model/DataTable/KRColumnDescriptionList.h"

#include <deque>

#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"

using PL = platform::PropertyList;

KRColumnDescriptionList KRColumnDescriptionList::flat(std::vector<KRColumnDescription> descriptions) {
    KRColumnDescriptionList l;
    l.form = Form::Flat;
    l.columnList = std::move(descriptions);
    return l;
}

std::optional<std::vector<KRColumnDescription>> KRColumnDescriptionList::flattened() const {
    if (form == Form::Flat) return columnList;
    if (form == Form::Parallel) return std::nullopt;
    // A work list walked from its front: a node with nested nodes puts them
    // right after itself, so the walk is depth-first in the tree's order.
    std::vector<KRColumnDescription> out;
    // The pointers refer into this object's own nodes, which the walk does not change; only the
    // descriptions are copied out.
    std::deque<const Node*> work;
    for (const Node& n : list) work.push_back(&n);
    while (!work.empty()) {
        const Node* node = work.front();
        work.pop_front();
        if (node->list) {
            // Pushing the children to the front in reverse leaves the first one foremost. With N
            // and C waiting and N holding A and B, the work list becomes A, B, C.
            for (auto it = node->list->rbegin(); it != node->list->rend(); ++it) work.push_front(&*it);
        } else if (node->columnList) {
            // Only a node without a nested list gives its columns; one with neither adds nothing.
            out.insert(out.end(), node->columnList->begin(), node->columnList->end());
        }
    }
    return out;
}

// The three arrays may differ in length, and an index past the end of one leaves just that part
// unset. With 2 headers, 3 columns and no masks, column 2 has content but neither name nor mask.
// Numbers and masks are shared with the list, while texts are copied.
KRColumnDescription KRColumnDescriptionList::parallelColumn(size_t i) const {
    KRColumnDescription d;
    if (i < headers.size()) d.name = headers[i];
    if (i < masks.size()) d.mask = masks[i];
    if (i < columns.size()) {
        if (const auto* numbers = std::get_if<KRColumnDescription::Numbers>(&columns[i]))
            d.binary = *numbers;
        else
            d.strings = std::get<KRColumnDescription::Strings>(columns[i]);
    }
    return d;
}

// ---- the property-list form ------------------------------------------------------------------

namespace {

// A value that is no array gives an empty list, the same as an empty array.
std::vector<KRColumnDescription> descriptionsOf(const PL& array) {
    std::vector<KRColumnDescription> out;
    if (!array.isArray()) return out;
    for (const PL& entry : array.asArray())
        // An entry that is no dictionary keeps its place as a description without content.
        out.push_back(KRColumnDescription::fromPropertyList(entry).value_or(KRColumnDescription()));
    return out;
}

// Top-level nodes have depth 0. An entry that is cut or is no dictionary still yields a node,
// empty and without a title, so its siblings keep their positions.
KRColumnDescriptionList::Node nodeOf(const PL& entry, int depth) {
    KRColumnDescriptionList::Node node;
    if (!entry.isDictionary() || depth > 64) return node;  // a tree deeper than any producer makes is cut
    if (const PL* v = entry.get("Name"); v && v->isString()) node.name = v->asString();
    // A "List" that is no array lets "Column List" be tried here, whereas at the top level the
    // mere presence of "List" settles the form.
    if (const PL* v = entry.get("List"); v && v->isArray()) {
        node.list.emplace();
        for (const PL& child : v->asArray()) node.list->push_back(nodeOf(child, depth + 1));
    } else if (const PL* c = entry.get("Column List")) {
        node.columnList = descriptionsOf(*c);
    }
    return node;
}

// Nested nodes win over columns, in the same order as nodeOf() reads them, so a node with both is
// written without its columns. A list that is set but empty is still written, and reads back as
// set.
PL nodeToPropertyList(const KRColumnDescriptionList::Node& node) {
    PL d = PL::dictionary();
    if (node.name) d.set("Name", PL::string(*node.name));
    if (node.list) {
        PL::Array children;
        for (const auto& n : *node.list) children.push_back(nodeToPropertyList(n));
        d.set("List", PL::array(std::move(children)));
    } else if (node.columnList) {
        PL::Array columns;
        for (const auto& c : *node.columnList) columns.push_back(c.toPropertyList());
        d.set("Column List", PL::array(std::move(columns)));
    }
    return d;
}

}  // namespace

std::optional<KRColumnDescriptionList> KRColumnDescriptionList::fromPropertyList(const PL& plist) {
    if (!plist.isDictionary()) return std::nullopt;
    KRColumnDescriptionList l;
    if (const PL* b = plist.get("Binary")) l.binary = b->asBool(b->asInteger() != 0);
    // The key alone selects the tree form: if its value is no array the tree is empty, and a
    // "Column List" beside it is not looked at.
    if (const PL* tree = plist.get("List")) {
        l.form = Form::Tree;
        if (tree->isArray())
            for (const PL& entry : tree->asArray()) l.list.push_back(nodeOf(entry, 0));
        return l;
    }
    if (const PL* flat = plist.get("Column List")) {
        l.form = Form::Flat;
        l.columnList = descriptionsOf(*flat);
        return l;
    }
    // Any other dictionary lands here, even one with none of the known keys, which gives a
    // parallel list without columns.
    l.form = Form::Parallel;
    if (const PL* h = plist.get("Headers"); h && h->isArray())
        for (const PL& s : h->asArray()) l.headers.push_back(s.isString() ? s.asString() : std::string());
    if (const PL* c = plist.get("Columns"); c && c->isArray()) {
        for (const PL& column : c->asArray()) {
            if (column.isArray()) {
                KRColumnDescription::Strings texts;
                for (const PL& s : column.asArray()) texts.push_back(s.isString() ? s.asString() : std::string());
                l.columns.emplace_back(std::move(texts));
            } else {
                auto numbers = column.isDictionary() ? VQDoubleArrayContainer::convertFromRawFormat(column) : nullptr;
                // Numbers that cannot be read become a zero-length array instead of being skipped.
                // Otherwise the next column would move to this index and take the wrong header and
                // mask.
                l.columns.emplace_back(numbers ? numbers : VQDoubleArrayContainer::createArrayOfLength(0));
            }
        }
    }
    // An entry that is no dictionary is kept as a null mask, which holds the index and counts as
    // no mask for that column.
    if (const PL* m = plist.get("Masks"); m && m->isArray())
        for (const PL& mask : m->asArray())
            l.masks.push_back(mask.isDictionary() ? VQCharacterArrayContainer::convertFromRawFormat(mask) : nullptr);
    return l;
}

PL KRColumnDescriptionList::toPropertyList() const {
    PL d = PL::dictionary();
    // Written only when set, since a missing key leaves the flag at its default of false.
    if (binary) d.set("Binary", PL::boolean(true));
    switch (form) {
        case Form::Tree: {
            PL::Array nodes;
            for (const auto& n : list) nodes.push_back(nodeToPropertyList(n));
            d.set("List", PL::array(std::move(nodes)));
            break;
        }
        case Form::Flat: {
            PL::Array columns;
            for (const auto& c : columnList) columns.push_back(c.toPropertyList());
            d.set("Column List", PL::array(std::move(columns)));
            break;
        }
        case Form::Parallel: {
            PL::Array h, c, m;
            for (const auto& s : headers) h.push_back(PL::string(s));
            for (const auto& content : columns) {
                if (const auto* numbers = std::get_if<KRColumnDescription::Numbers>(&content)) {
                    // Missing numbers are written as an empty dictionary, which keeps the column's
                    // index and makes the reader take it as numbers, not as texts.
                    c.push_back(*numbers ? (*numbers)->convertToRawFormat() : PL::dictionary());
                } else {
                    PL::Array texts;
                    for (const auto& s : std::get<KRColumnDescription::Strings>(content)) texts.push_back(PL::string(s));
                    c.push_back(PL::array(std::move(texts)));
                }
            }
            for (const auto& mask : masks) m.push_back(mask ? mask->convertToRawFormat() : PL::dictionary());
            d.set("Headers", PL::array(std::move(h)));
            d.set("Columns", PL::array(std::move(c)));
            d.set("Masks", PL::array(std::move(m)));
            break;
        }
    }
    return d;
}
