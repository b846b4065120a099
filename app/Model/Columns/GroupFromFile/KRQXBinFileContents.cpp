/*
 * Lists the variables of a binary data file with their structures and times, and works out which
 * entry holds a variable or table member at a given time. read fills the record from the open file
 * once; the lookups, child lists and slider methods then answer from that record without touching
 * the file. Table mode, decided in read, switches most lookups from the variables to the members
 * of the single table "Var".
 */
#include "app/Model/Columns/GroupFromFile/KRQXBinFileContents.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDoubleArrayContainer.h"
#include "shared/Support/Misc/VQStringAdditions.h"
#include "shared/VariableClasses/VQVariableStructure.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<double> valuesOf(const std::shared_ptr<VQDoubleArrayContainer>& array) {
    if (!array) return {};
    const int64_t n = array->length();
    const double* p = array->constDoublePointer();
    return n > 0 && p ? std::vector<double>(p, p + n) : std::vector<double>{};
}

// Names sorted as a file browser lists them: case-blind, digits by value,
// then by bytes so that the order is total.
void sortNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const VQComparisonResult r = finderCompare(a, b);
        return r != VQComparisonResult::same ? r == VQComparisonResult::ascending : a < b;
    });
}

}  // namespace

int64_t KRQXBinFileContents::countVariables(const std::string& base, VQDataStorage& file) {
    if (base.empty()) {
        VQMessageCenter::seriousErrorMessage("Internal error: Passing in nil as the basename.");
        return 0;
    }
    auto has = [&](int64_t i) { return file.contains(base + "_" + std::to_string(i)); };
    if (!has(0)) return 0;
    // low stays a step that is there and high ends as one that is not, which relies on steps
    // numbered without gaps. With N_0 to N_10, 8 is found and 16 is not; then 12 is missing, 10 is
    // there, 11 is missing, and 11 is returned.
    int64_t low = 0, high = 8;
    while (has(high)) {
        low = high;
        if (high > (int64_t{1} << 40)) return high;  // no file holds that many steps
        high *= 2;
    }
    while (high - low > 1) {
        const int64_t middle = low + (high - low) / 2;
        (has(middle) ? low : high) = middle;
    }
    return high;
}

std::vector<double> KRQXBinFileContents::readTimeInformation(VQDataStorage& file, const std::string& name) {
    if (!file.contains(name + "_0")) return {};
    // A stored list wins over the steps' own numbers and is returned as read; the order check
    // below applies to the steps' own times. A list that cannot be read lets the next form be
    // tried.
    for (const char* form : {"SeqInfo_", "SeqSeriesInfo_"}) {
        const std::string stored = std::string(form) + name + "_TimeValues";
        if (file.contains(stored))
            if (auto values = file.readDoubleArray(stored)) return valuesOf(values);
    }
    const int64_t count = countVariables(name, file);
    std::vector<double> times;
    times.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        auto value = file.readNumber(name + "_" + std::to_string(i) + "_time");
        if (!value) break;
        const double t = value->doubleValue();
        // Negated so that a NaN, which fails both comparisons, also ends the reading. The first
        // time must be 0 or more and later ones strictly greater than the one before: five steps
        // that begin 0, 0.5, 0.2 keep the first two and become 0, 0.5, 1.5, 2.5, 3.5.
        if (!(times.empty() ? t >= 0 : t > times.back())) {
            VQMessageCenter::addMessage("The time information for " + name + " goes backward for entry number " +
                                        std::to_string(i) + ".");
            break;
        }
        times.push_back(t);
    }
    // Steps without their own time count on from the last one.
    double next = times.empty() ? 0 : times.back() + 1;
    while (int64_t(times.size()) < count) times.push_back(next++);
    return times;
}

KRQXBinFileContents KRQXBinFileContents::read(VQDataFile& file, const std::string& path) {
    KRQXBinFileContents contents;
    for (const auto& entry : file.variablesWithPrefix("Seq_").value_or(std::vector<std::string>{})) {
        // Skips an entry that is the bare prefix, which would give a variable without a name.
        if (entry.size() <= 4) continue;
        Variable v;
        v.name = entry.substr(4);
        v.structure = VQVariableStructure::readVariableStructureFor(v.name, file);
        v.timeValues = readTimeInformation(file, v.name);
        contents.variables_.push_back(std::move(v));
    }
    const auto& vars = contents.variables_;
    contents.isATable_ = endsWith(path, ".qxtable") && vars.size() == 1 && vars[0].name == "Var" &&
                         vars[0].structure && vars[0].structure->type() == "Table";
    // isATable_ has to be set first, as tableNames gives nothing without it. It also vouches for
    // variables_[0] and its structure, which the table-mode methods use without checking again.
    if (contents.isATable_ && vars[0].timeValues.empty()) contents.tableEntries_ = tableEntriesIn(file, contents.tableNames());
    return contents;
}

// Where a table file without time steps keeps each member's values. The
// table export numbers the entries from 0 ("Var_0V"), while the members'
// descriptions count from 1; files that number the entries as the
// descriptions do ("Var_1V" first) have no "Var_0" entries. Files of
// earlier versions kept a member's values under its name.
std::vector<std::string> KRQXBinFileContents::tableEntriesIn(VQDataFile& file, const std::vector<std::string>& names) {
    const bool fromZero = file.contains("Var_0V") || file.contains("Var_0N");
    std::vector<std::string> entries;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string entry = "Var_" + std::to_string(fromZero ? i : i + 1) + "V";
        // The member's plain name is taken when the numbered entry is missing and that name is in
        // the file. If neither is there, the numbered name stays in the list, so that each member
        // keeps an entry at its own position.
        if (!fromZero && !file.contains(entry) && file.contains(names[i])) entry = names[i];
        entries.push_back(entry);
    }
    return entries;
}

const KRQXBinFileContents::Variable* KRQXBinFileContents::variable(const std::string& name) const {
    for (const auto& v : variables_)
        if (v.name == name) return &v;
    return nullptr;
}

std::vector<std::string> KRQXBinFileContents::tableNames() const {
    if (!isATable_) return {};
    return variables_[0].structure->tableNames().value_or(std::vector<std::string>{});
}

std::string KRQXBinFileContents::tableType(size_t position) const {
    if (!isATable_) return {};
    auto types = variables_[0].structure->tableTypes().value_or(VQVariableStructure::List{});
    return position < types.size() && types[position] ? types[position]->type() : std::string();
}

const std::vector<double>& KRQXBinFileContents::timeForVariable(const std::string& name) const {
    // A reference is returned, so the empty answer needs an object that outlives the call.
    static const std::vector<double> none;
    const Variable* v = isATable_ ? &variables_[0] : variable(name);
    return v ? v->timeValues : none;
}

int64_t KRQXBinFileContents::indexAtOrBelow(const std::vector<double>& times, double t) {
    if (times.empty()) return -1;
    auto array = VQDoubleArrayContainer::createArrayOfLength(times.size());
    std::copy(times.begin(), times.end(), array->mutableDoublePointer());
    return array->findIndexOfClosestValueBelow(t);
}

std::optional<std::string> KRQXBinFileContents::nameForElement(const std::string& element, double time) const {
    if (isATable_) {
        const auto names = tableNames();
        auto at = std::find(names.begin(), names.end(), element);
        if (at == names.end()) return std::nullopt;
        // Entries are numbered as the table's description numbers its members, from 1.
        const auto p = std::to_string(at - names.begin() + 1);
        const auto& times = variables_[0].timeValues;
        if (times.empty() && size_t(at - names.begin()) < tableEntries_.size()) return tableEntries_[size_t(at - names.begin())];
        if (times.empty()) return "Var_" + p + "V";
        // For the third member with times 0, 1, 2 and time 1.5, k is 1 and the entry is
        // "Var_1_3V": steps count from 0, members from 1. A plain variable "x" with the same times
        // gives "x_1" below.
        const int64_t k = indexAtOrBelow(times, time);
        if (k < 0) return std::nullopt;
        return "Var_" + std::to_string(k) + "_" + p + "V";
    }
    const Variable* v = variable(element);
    if (!v) return std::nullopt;
    if (v->timeValues.empty()) return element;
    const int64_t k = indexAtOrBelow(v->timeValues, time);
    if (k < 0) return std::nullopt;
    return element + "_" + std::to_string(k);
}

std::vector<std::string> KRQXBinFileContents::namesOfTables() const {
    std::vector<std::string> out;
    if (isATable_) {
        const auto names = tableNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (tableType(i) == "Table") out.push_back(names[i]);
        return out;
    }
    for (const auto& v : variables_)
        if (v.structure && v.structure->type() == "Table") out.push_back(v.name);
    return out;
}

std::vector<std::string> KRQXBinFileContents::singleValues(const std::vector<std::string>& tableTypes,
                                                           const std::string& plainType) const {
    std::vector<std::string> out;
    if (isATable_) {
        const auto names = tableNames();
        for (size_t i = 0; i < names.size(); ++i)
            if (std::find(tableTypes.begin(), tableTypes.end(), tableType(i)) != tableTypes.end())
                out.push_back(names[i]);
        return out;
    }
    for (const auto& v : variables_)
        if (v.structure && v.structure->type() == plainType) out.push_back(v.name);
    // Plain variables are sorted by name; a table's members were returned above in table order.
    sortNames(out);
    return out;
}

std::vector<std::string> KRQXBinFileContents::numberVariablesInFile() const {
    return singleValues({"Single Number", "Single Date"}, "Real Number");
}

std::vector<std::string> KRQXBinFileContents::textVariablesInFile() const {
    return singleValues({"Single Text"}, "String");
}

// Looks at the last time of each sequence, which is its largest as long as the times ascend.
// Without any sequence the range is 0 to 0.
std::pair<double, double> KRQXBinFileContents::sliderRange() const {
    double high = 0;
    for (const auto& v : variables_)
        if (!v.timeValues.empty()) high = std::max(high, v.timeValues.back());
    return {0, high};
}

double KRQXBinFileContents::valueForSlider(double proposed, double low, double high) const {
    // The right end is the last step, however far the file grows.
    if (proposed == high && low < high) return std::numeric_limits<double>::infinity();
    bool found = false;
    // best starts at proposed, at distance 0, so the first candidate has to be taken regardless;
    // without found no step could replace it. If no variable has times, proposed is returned as it
    // came.
    double best = proposed;
    auto offer = [&](double candidate) {
        if (!found || std::fabs(candidate - proposed) < std::fabs(best - proposed)) best = candidate;
        found = true;
    };
    for (const auto& v : variables_) {
        if (v.timeValues.empty()) continue;
        const int64_t k = indexAtOrBelow(v.timeValues, proposed);
        // The nearest time of a sequence is one of the two around proposed. With 0, 1, 2 and
        // proposed 1.4, both 1 and 2 are offered and 1 wins; at 1.5 the strict comparison keeps 1,
        // offered first. Before the first time k is -1, and the next line offers index 0.
        if (k >= 0) offer(v.timeValues[size_t(k)]);
        if (k + 1 < int64_t(v.timeValues.size())) offer(v.timeValues[size_t(k + 1)]);
    }
    return best;
}
