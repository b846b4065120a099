#pragma once
// Making the children of a data-file group or of a table subgroup: which
// kind of child a variable's (or a table entry's) type gives, by the way it
// is made, and inserting them one after the other before the owner's end.
#include <cstdint>
#include <functional>
#include <string>

class KRDataColumnCollapserOpen;
class KRDataTableLink;
class VQDataFile;

namespace KRQXBinChildren {

// All of a table file's entries, all variables of a plain file, a pick
// from a plain file's gear menu, a pick from a table file's, and all or a
// pick of a subgroup's entries.
enum class Way { AllInTableFile, AllInPlainFile, Pick, TablePick, AllInSubgroup, SubgroupPick };
enum class Kind { None, Table, Number, Date, Text, Mesh, Parameter };

Kind kindOf(const std::string& type, Way way);

// Makes the data-file parameter of a single value of the owner (a group or
// a subgroup) and adds it to the document's variables. The parameters live
// above the columns, so the program registers this at start-up; without it
// no parameter is made.
using ParameterMaker = std::function<void(KRDataColumnCollapserOpen& owner, const std::string& variable)>;
void setParameterMaker(ParameterMaker maker);

// Inserting children from the owner's end on.
class Creation {
public:
    Creation(KRDataColumnCollapserOpen& owner, KRDataTableLink& table, VQDataFile& file);
    // A table makes a subgroup (with its end); `fillTables` lets the new
    // subgroup make all its own children, after which the position is the
    // owner's end again.
    void make(Kind kind, const std::string& name, bool fillTables);

private:
    template <class T>
    void column(const std::string& name);
    void mesh(const std::string& name);
    void table(const std::string& name, bool fill);

    KRDataColumnCollapserOpen& owner_;
    KRDataTableLink& table_;
    VQDataFile& file_;
    int64_t position_;
};

}  // namespace KRQXBinChildren
