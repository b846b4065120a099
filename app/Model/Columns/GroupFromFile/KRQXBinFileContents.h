#pragma once
// What a group linked to a binary data file knows of the file: its
// variables in the file's order, each with its structure and its time
// values, whether the file is a table file (one table variable "Var"), and
// the entry that holds a variable (or a table entry) at a time.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQDataFile;
class VQDataStorage;
class VQDoubleArrayContainer;
class VQVariableStructure;

class KRQXBinFileContents {
public:
    struct Variable {
        std::string name;
        std::shared_ptr<VQVariableStructure> structure;  // none when the file gives none
        std::vector<double> timeValues;                  // empty when not a time sequence
    };

    KRQXBinFileContents() = default;
    // The variables of the file ("Seq_" entries in the file's order); table
    // mode for a path ending in ".qxtable" whose file holds exactly one
    // variable, a table named "Var".
    static KRQXBinFileContents read(VQDataFile& file, const std::string& path);

    const std::vector<Variable>& variables() const { return variables_; }
    bool isATable() const { return isATable_; }
    const Variable* variable(const std::string& name) const;
    // Table mode: the entries of "Var" and their types.
    std::vector<std::string> tableNames() const;
    std::string tableType(size_t position) const;
    // The time values of the variable; of "Var" in table mode, whatever the name.
    const std::vector<double>& timeForVariable(const std::string& name) const;

    // The entry that holds the element at time t; none for an element that
    // is not there or a time before its first time value.
    std::optional<std::string> nameForElement(const std::string& element, double time) const;

    // Children the group makes: tables, single numbers and single texts.
    std::vector<std::string> namesOfTables() const;
    std::vector<std::string> numberVariablesInFile() const;
    std::vector<std::string> textVariablesInFile() const;

    // The time slider: 0 to the largest last time value; a position at the
    // right end means "the last step" (infinity), else the nearest time.
    std::pair<double, double> sliderRange() const;
    double valueForSlider(double proposed, double low, double high) const;

    // The number of steps of a sequence N (the first missing "N_%d"), found
    // by doubling and halving; 0 when "N_0" is missing.
    static int64_t countVariables(const std::string& base, VQDataStorage& file);
    // The time values of N: a stored list, else its steps' "N_%d_time"
    // numbers, counted on where they stop or go backward (reported).
    static std::vector<double> readTimeInformation(VQDataStorage& file, const std::string& name);
    // The last index whose time is at or below t (with the time lists'
    // tolerance); -1 below the first.
    static int64_t indexAtOrBelow(const std::vector<double>& times, double t);

private:
    static std::vector<std::string> tableEntriesIn(VQDataFile& file, const std::vector<std::string>& names);
    // Table mode: the entries of those types, in table order; else the
    // variables of the plain type, sorted.
    std::vector<std::string> singleValues(const std::vector<std::string>& tableTypes,
                                          const std::string& plainType) const;
    std::vector<Variable> variables_;
    bool isATable_ = false;
    // Table mode without time steps: the entry of each table member.
    std::vector<std::string> tableEntries_;
};
