#pragma once
// The shape of a compound variable: a plain type name ("Real Number",
// "Array", ...), a series of one element structure, a group of named
// members, or a table of named columns, nested to any depth. Programs that
// write such variables into a data storage describe them in string and
// number entries: "Seq_V" holds the kind word of V, and the details lie
// under the base "SeqInfo_V" ("B_N" the member count, "B_iN" member i's
// name, "B_iT" its kind word and the base of its own details, "B_type" a
// series' element). Structures are immutable once made.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Support/Misc/Container/VQValue.h"

class VQDataStorage;

class VQVariableStructure {
public:
    using Ptr = std::shared_ptr<VQVariableStructure>;
    using List = std::vector<Ptr>;

    // ---- creating (none, reported, for an invalid definition) ----
    // "Group", "Series", "Table" give an empty group, a series without an
    // element, an empty table; any other word a plain structure. A none
    // value or one that is not a text is reported.
    static Ptr createWithType(const VQValue& word);
    static Ptr createWithType(const std::string& word) { return createWithType(VQValue(word)); }
    static Ptr createWithType(const char* word) { return createWithType(VQValue(std::string(word))); }
    static Ptr createWithGroupNames(const std::vector<std::string>& names, const List& types);
    static Ptr createWithTableNames(const std::vector<std::string>& names, const List& types);
    static Ptr createSeriesWithType(const Ptr& element);
    // An element given as a kind word instead of a structure (reported, then made from the word).
    static Ptr createSeriesWithType(const std::string& elementWord);

    // ---- reading a description from a storage ----
    static Ptr readVariableStructureFor(const std::string& name, VQDataStorage& storage);
    static Ptr groupStructureFromName(const std::string& base, VQDataStorage& storage);
    static Ptr tableStructureFromName(const std::string& base, VQDataStorage& storage);
    static Ptr seriesStructureFromName(const std::string& base, VQDataStorage& storage);

    // ---- access ----
    const std::string& type() const { return type_; }
    const std::string& variableType() const { return type_; }
    bool isASeries() const { return isASeries_; }
    bool isAGroup() const { return isAGroup_; }
    bool isATable() const { return isATable_; }
    Ptr seriesType() const;
    std::vector<std::string> groupNames() const;
    List groupTypes() const;
    std::optional<std::vector<std::string>> tableNames() const;
    std::optional<List> tableTypes() const;
    Ptr typeForTableName(const std::string& name) const;

    bool isEqual(const VQVariableStructure* other) const;
    std::string description() const;
    std::string desriptionWithIndentation(const std::string& indentation) const;

    // Use the class operations; public for make_shared only.
    VQVariableStructure() = default;

private:
    // Makes the structure a kind word describes, its details read under `base`.
    static Ptr structureForWord(const std::string& word, const std::string& base, VQDataStorage& storage, int depth);
    static Ptr readGroup(const std::string& base, VQDataStorage& storage, int depth, bool asTable);
    static Ptr readSeries(const std::string& base, VQDataStorage& storage, int depth);
    std::string membersOutline(const std::vector<std::string>& names, const List& types,
                               const std::string& indentation) const;

    std::string type_;
    bool isASeries_ = false;
    bool isAGroup_ = false;
    bool isATable_ = false;
    std::vector<std::string> groupNames_;
    List groupTypes_;
    std::map<std::string, Ptr> groupTypeByName_;
    std::vector<std::string> tableNames_;
    List tableTypes_;
    std::map<std::string, Ptr> tableTypeByName_;
    Ptr seriesType_;
};
