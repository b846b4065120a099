// The group's content table and the columns made from it, and the walk that
// gives the family's columns their groups.
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileDate.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileNumber.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnFromFileText.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

namespace {
// A type not listed here gets the "?" image rather than an empty name.
std::string imageForType(const std::string& type) {
    if (type == "Number") return "QXBinCol Number";
    if (type == "Date") return "QXBinCol Date";
    if (type == "Text") return "QXBinCol Text";
    if (type == "Table") return "QXBinCol Table";
    if (type == "Mesh2D" || type == "TriangularMesh2D" || type == "StructuredMesh2D") return "QXBinCol Mesh";
    if (type == "Single Number" || type == "Single Date") return "QXBinCol SingleNumber";
    if (type == "Single Text") return "QXBinCol SingleText";
    return "QXBinCol ?";
}
}  // namespace

// Rows run from 0 to the count minus one; a row outside that range, or an unknown identifier,
// gives an empty text.
std::string KRDataColumnGroupFromFile::contentValue(const std::string& identifier, int64_t row) const {
    if (row < 0 || row >= numberOfContentRows()) return "";
    const Variable& v = variables_[size_t(row)];
    if (identifier == "Name") return v.name;
    if (identifier == "Info") return v.typeName;
    if (identifier == "Image") return imageForType(v.typeName);
    return "";
}

// Only Number, Text and Date rows yield a column, so the result may be shorter than the list of
// rows, but it keeps their order. The columns are not in the table yet; the caller has to insert
// them.
std::vector<std::shared_ptr<AmbrelColumn>> KRDataColumnGroupFromFile::columnsForContentRows(
    const std::vector<int64_t>& rows) {
    std::vector<std::shared_ptr<AmbrelColumn>> made;
    for (int64_t row : rows) {
        if (row < 0 || row >= numberOfContentRows()) continue;
        const Variable& v = variables_[size_t(row)];
        std::shared_ptr<AmbrelColumn> column;
        // The same new object seen through its file-column base, which is needed to select the
        // variable; column holds the ownership.
        KRDataColumnFromFile* member = nullptr;
        if (v.typeName == "Number") {
            auto c = KRDataColumnFromFileNumber::createEmptyFor(document());
            member = c.get(), column = c;
        } else if (v.typeName == "Text") {
            auto c = KRDataColumnFromFileText::createEmptyFor(document());
            member = c.get(), column = c;
        } else if (v.typeName == "Date") {
            auto c = KRDataColumnFromFileDate::createEmptyFor(document());
            member = c.get(), column = c;
        }
        if (!column) continue;
        column->setName(v.name);
        member->setColumnNamePartOfCreation(v.name);
        made.push_back(std::move(column));
    }
    return made;
}

// The links are weak, so children that have gone are left out; the raw pointers returned do not
// keep the others alive.
std::vector<AmbrelColumn*> KRDataColumnGroupFromFile::childObjects() const {
    std::vector<AmbrelColumn*> alive;
    for (const auto& child : childObjects_)
        if (auto c = child.lock()) alive.push_back(static_cast<AmbrelColumn*>(c.get()));
    return alive;
}

void KRDataColumnGroupFromFile::setChildObjects(const std::vector<AmbrelColumn*>& children) {
    childObjects_.clear();
    for (AmbrelColumn* c : children) childObjects_.push_back(c->weak_from_this());
}

void KRDataColumnGroupFromFile::updateFileColumns(KRDataTableLink& table) {
    struct Open {
        KRDataColumnGroupFromFile* parent;
        std::vector<AmbrelColumn*> objects;
        // The depth before the group opened; the close that returns to it ends the group.
        int64_t depth;
    };
    std::vector<Open> stack;
    int64_t depth = 0;
    bool changed = false;
    for (AmbrelColumn* c : table.allColumns()) {
        // Tested before collapserType, because a file group must both go on the stack and count as
        // one level.
        if (auto* group = dynamic_cast<KRDataColumnGroupFromFile*>(c)) {
            stack.push_back({group, {}, depth});
            ++depth;
        } else if (c->collapserType() == 1) {
            ++depth;
        } else if (c->collapserType() == 2) {
            --depth;
            // With a file group opened at depth 0 and a plain group inside it at 1, the first
            // close returns to 1 and leaves the file group open; the second returns to 0 and hands
            // over its children.
            if (!stack.empty() && stack.back().depth == depth) {
                stack.back().parent->setChildObjects(stack.back().objects);
                stack.pop_back();
            }
        } else if (auto* member = dynamic_cast<KRDataColumnFromFile*>(c)) {
            Open* current = stack.empty() ? nullptr : &stack.back();
            // The call stands left of the ||, so it runs for each member even after a change has
            // been found.
            changed = member->belongsToFile(current ? current->parent : nullptr) || changed;
            if (current) current->objects.push_back(c);
        }
    }
    // One recount after the walk covers all the reassignments made in it.
    if (changed) table.recomputeNumberOfRows();
}
