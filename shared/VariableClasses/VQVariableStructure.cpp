/*
 * Builds, compares and prints the tree that describes a variable's type: a plain word, or a Group,
 * Table or Series whose members are such trees again. Reading walks named entries of a storage:
 * structureForWord picks a reader by the type word, and the reader calls it back for each member
 * with a longer key prefix. The readers end in the same create functions that callers can use
 * directly, so the checks on names and member types hold for both ways. Failures are reported or
 * answered with null, not thrown here.
 */
#include "shared/VariableClasses/VQVariableStructure.h"

#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

void report(const char* text) { VQMessageCenter::addMessage(text); }

// Nesting deeper than this comes from a damaged description, never from a writer.
constexpr int kMaxDepth = 100;

// An entry of another kind is treated like a missing one, so callers have a single failure to
// handle.
std::optional<std::string> readText(VQDataStorage& storage, const std::string& name) {
    if (!storage.contains(name) || !storage.isAString(name)) return std::nullopt;
    return storage.readRawString(name);
}

}  // namespace

// ---- creating ----

VQVariableStructure::Ptr VQVariableStructure::createWithType(const VQValue& word) {
    // None and a value that is not a string are both refused, but through different reports: a
    // plain message for the first, a serious error for the second.
    if (VQIsNone(word)) {
        report("Internal error, invalid variable structure definition");
        return nullptr;
    }
    const std::string* text = VQAsString(word);
    if (!text) {
        VQMessageCenter::seriousErrorMessage("Wrong type (needs to be a string)");
        return nullptr;
    }
    auto s = std::make_shared<VQVariableStructure>();
    s->type_ = *text;
    // The three container words set their flag but add no members: "Group" gives an empty group,
    // and "Series" a series without an element type, which isEqual and the printing code allow
    // for.
    s->isAGroup_ = *text == "Group";
    s->isASeries_ = *text == "Series";
    s->isATable_ = *text == "Table";
    return s;
}

VQVariableStructure::Ptr VQVariableStructure::createWithGroupNames(const std::vector<std::string>& names,
                                                                   const List& types) {
    if (names.size() != types.size()) {
        report("Internal error, invalid group structure definition");
        return nullptr;
    }
    // A null member is refused here because isEqual and membersOutline use the member types
    // without testing them.
    for (const auto& t : types)
        if (!t) {
            report("Internal error, invalid type in group structure definition");
            return nullptr;
        }
    auto s = std::make_shared<VQVariableStructure>();
    s->type_ = "Group";
    s->isAGroup_ = true;
    // Names and types are parallel lists: entry i of one belongs to entry i of the other, in the
    // order given.
    s->groupNames_ = names;
    s->groupTypes_ = types;
    for (size_t i = 0; i < names.size(); ++i) s->groupTypeByName_.emplace(names[i], types[i]);
    return s;
}

VQVariableStructure::Ptr VQVariableStructure::createWithTableNames(const std::vector<std::string>& names,
                                                                   const List& types) {
    if (names.size() != types.size()) {
        report("Internal error, invalid table structure definition");
        return nullptr;
    }
    // The same guarantee as for groups: no table holds a null column type. Two empty lists pass
    // and give an empty table.
    for (const auto& t : types)
        if (!t) {
            report("Internal error, invalid type in table structure definition");
            return nullptr;
        }
    auto s = std::make_shared<VQVariableStructure>();
    s->type_ = "Table";
    s->isATable_ = true;
    s->tableNames_ = names;
    s->tableTypes_ = types;
    for (size_t i = 0; i < names.size(); ++i) s->tableTypeByName_.emplace(names[i], types[i]);
    return s;
}

// A null element is accepted and gives a series of nothing.
VQVariableStructure::Ptr VQVariableStructure::createSeriesWithType(const Ptr& element) {
    auto s = std::make_shared<VQVariableStructure>();
    s->type_ = "Series";
    s->isASeries_ = true;
    s->seriesType_ = element;
    return s;
}

// Reports the call and still answers a series, with the word turned into a plain structure as its
// element.
VQVariableStructure::Ptr VQVariableStructure::createSeriesWithType(const std::string& elementWord) {
    report("Invalid series type definition");
    return createSeriesWithType(createWithType(elementWord));
}

// ---- reading ----

VQVariableStructure::Ptr VQVariableStructure::readVariableStructureFor(const std::string& name,
                                                                       VQDataStorage& storage) {
    auto word = readText(storage, "Seq_" + name);
    if (!word) return nullptr;
    return structureForWord(*word, "SeqInfo_" + name, storage, 0);
}

// The base is the key prefix under which a container finds its details; a plain word does not use
// it.
VQVariableStructure::Ptr VQVariableStructure::structureForWord(const std::string& word, const std::string& base,
                                                               VQDataStorage& storage, int depth) {
    // The depth grows by one for each container entered, so a variable's own word has depth 0.
    // Depth 100 is still read and 101 is refused, which bounds the recursion. The null answer
    // makes an enclosing series fail, while an enclosing group or table just leaves the member
    // out.
    if (depth > kMaxDepth) {
        report("Internal error, invalid variable structure definition");
        return nullptr;
    }
    if (word == "Group") return readGroup(base, storage, depth + 1, false);
    if (word == "Table") return readGroup(base, storage, depth + 1, true);
    if (word == "Series") return readSeries(base, storage, depth + 1);
    return createWithType(word);
}

VQVariableStructure::Ptr VQVariableStructure::groupStructureFromName(const std::string& base, VQDataStorage& storage) {
    return readGroup(base, storage, 0, false);
}

VQVariableStructure::Ptr VQVariableStructure::tableStructureFromName(const std::string& base, VQDataStorage& storage) {
    return readGroup(base, storage, 0, true);
}

VQVariableStructure::Ptr VQVariableStructure::seriesStructureFromName(const std::string& base,
                                                                      VQDataStorage& storage) {
    return readSeries(base, storage, 0);
}

VQVariableStructure::Ptr VQVariableStructure::readGroup(const std::string& base, VQDataStorage& storage, int depth,
                                                        bool asTable) {
    const std::string countName = base + "_N";
    std::optional<VQNumber> count;
    // The count has to be a number; a missing entry or a string leaves it unset, which is then
    // taken as 0.
    if (storage.contains(countName) && !storage.isAString(countName)) count = storage.readNumber(countName);
    const int64_t N = count ? count->int64Value() : 0;
    // Without members the two kinds differ: a table may be empty, but a group is answered as null.
    if (N < 1) return asTable ? createWithTableNames({}, {}) : nullptr;
    std::vector<std::string> names;
    List types;
    // Members are numbered from 1 in the storage.
    for (int64_t i = 1; i <= N; ++i) {
        const std::string number = std::to_string(i);
        std::string memberBase = base + "_" + number + "T";
        auto word = readText(storage, memberBase);
        if (!word) {
            // The prefix changes along with the key, because a nested member's own details are
            // stored under whichever form its type word was found in.
            memberBase = base + "_" + number;  // the older form
            word = readText(storage, memberBase);
        }
        auto name = readText(storage, base + "_" + number + "N");
        // The first gap ends the reading, and the members before it are kept. With a count of 3
        // and no name for member 2, only member 1 remains, so a huge count in a damaged
        // description stops at the first missing entry.
        if (!word || !name) break;
        // A member whose structure cannot be built is skipped with its name, which keeps the two
        // lists the same length; later members are still read.
        if (auto member = structureForWord(*word, memberBase, storage, depth)) {
            names.push_back(*name);
            types.push_back(std::move(member));
        }
    }
    return asTable ? createWithTableNames(names, types) : createWithGroupNames(names, types);
}

VQVariableStructure::Ptr VQVariableStructure::readSeries(const std::string& base, VQDataStorage& storage, int depth) {
    // The element's type word and its nested details share this prefix.
    const std::string elementBase = base + "_type";
    auto word = readText(storage, elementBase);
    if (!word) {
        report("Internal error, invalid variable structure definition");
        return nullptr;
    }
    auto element = structureForWord(*word, elementBase, storage, depth);
    // Unlike the create function, reading does not produce a series of nothing: a failed element
    // fails the whole series.
    return element ? createSeriesWithType(element) : nullptr;
}

// ---- access ----

VQVariableStructure::Ptr VQVariableStructure::seriesType() const {
    // The report does not stop the call: a structure of another kind goes on to answer its unset
    // element type, which is null.
    if (!isASeries_) report("Calling seriesType for a variableStructure that is not a Series");
    return seriesType_;
}

std::vector<std::string> VQVariableStructure::groupNames() const {
    if (!isAGroup_) report("Calling groupNames for a variableStructure that is not a Group");
    return groupNames_;
}

VQVariableStructure::List VQVariableStructure::groupTypes() const {
    if (!isAGroup_) report("Calling groupTypes for a variableStructure that is not a Group");
    return groupTypes_;
}

// Unlike groupNames, the answer tells a wrong kind from an empty table: none for the first, an
// empty list for the second.
std::optional<std::vector<std::string>> VQVariableStructure::tableNames() const {
    if (!isATable_) {
        report("Calling tableNames for a variableStructure that is not a Table");
        return std::nullopt;
    }
    return tableNames_;
}

std::optional<VQVariableStructure::List> VQVariableStructure::tableTypes() const {
    if (!isATable_) {
        report("Calling tableTypes for a variableStructure that is not a Table");
        return std::nullopt;
    }
    return tableTypes_;
}

VQVariableStructure::Ptr VQVariableStructure::typeForTableName(const std::string& name) const {
    // A structure that is not a table has no columns to find, so the lookup below fails too and a
    // second message follows.
    if (!isATable_) report("Calling typeForTableName for a variableStructure that is not a Table");
    auto it = tableTypeByName_.find(name);
    if (it == tableTypeByName_.end()) {
        report("Internal, in typeForTableName an unexpected table name.");
        return nullptr;
    }
    return it->second;
}

// Compares by content, not by identity, down through the nested structures. Member order counts: a
// group of a and b differs from one of b and a, even with the same types.
bool VQVariableStructure::isEqual(const VQVariableStructure* other) const {
    if (!other) return false;
    auto sameMembers = [](const std::vector<std::string>& an, const List& at, const std::vector<std::string>& bn,
                          const List& bt) {
        // Checking both sizes first keeps the index into the second list in range.
        if (an != bn || at.size() != bt.size()) return false;
        for (size_t i = 0; i < at.size(); ++i)
            if (!at[i]->isEqual(bt[i].get())) return false;
        return true;
    };
    // Either side being a group settles the answer here, so a group never reaches the comparison
    // of type words below, where two groups with different members would look equal. Tables and
    // series are handled the same way.
    if (isAGroup_ || other->isAGroup_)
        return isAGroup_ && other->isAGroup_ && sameMembers(groupNames_, groupTypes_, other->groupNames_, other->groupTypes_);
    if (isATable_ || other->isATable_)
        return isATable_ && other->isATable_ && sameMembers(tableNames_, tableTypes_, other->tableNames_, other->tableTypes_);
    if (isASeries_ || other->isASeries_) {
        if (!isASeries_ || !other->isASeries_) return false;
        // Two series of nothing are equal; one with an element and one without are not.
        if (!seriesType_ || !other->seriesType_) return !seriesType_ && !other->seriesType_;
        return seriesType_->isEqual(other->seriesType_.get());
    }
    return type_ == other->type_;
}

// Writes one entry per member and passes four more spaces down, so the members of a nested group
// stand deeper than its own name.
std::string VQVariableStructure::membersOutline(const std::vector<std::string>& names, const List& types,
                                                const std::string& indentation) const {
    std::string out;
    for (size_t i = 0; i < names.size(); ++i)
        out += indentation + names[i] + " = " + types[i]->desriptionWithIndentation(indentation + "    ");
    return out;
}

// A plain type ends with a line break here because it closes a member's line in the outline.
std::string VQVariableStructure::desriptionWithIndentation(const std::string& indentation) const {
    if (isAGroup_)
        return groupNames_.empty() ? "Group (empty)" : "Group\n" + membersOutline(groupNames_, groupTypes_, indentation);
    if (isATable_)
        return tableNames_.empty() ? "Table (empty)" : "Table\n" + membersOutline(tableNames_, tableTypes_, indentation);
    if (isASeries_)
        return seriesType_ ? "Series of " + seriesType_->desriptionWithIndentation(indentation + "    ")
                           : "Series of (nothing)";
    return type_ + "\n";
}

// The outermost form starts its members at four spaces: a group with member a of type Real gives
// "Group" and, on the next line, "    a = Real". A plain type is answered as the bare word,
// without the line break it gets inside an outline.
std::string VQVariableStructure::description() const {
    if (isAGroup_ || isATable_) return desriptionWithIndentation("    ");
    if (isASeries_)
        return seriesType_ ? "Series of " + seriesType_->desriptionWithIndentation("    ") : "Series of (nothing)";
    return type_;
}
