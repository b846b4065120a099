/*
 * Stands in for the data table so that derived variables can be tested on plain vectors of
 * doubles. A test adds columns through the fixture, which keeps them in the document's table, and
 * code under test reaches them by position, pointer or serial number. A column draws a new change
 * number whenever its data or flags change, while its identity stays fixed. The fixture also
 * resets the shared registries and caches, so that one test does not see what another left behind.
 */
#pragma once
// Columns that hand out their numbers and include flags in bulk, a table of
// them and a document with a variable list that holds that table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/Graphs/DerivedVariables/KRDerivedVariableKinds.h"
#include "app/Graphs/DerivedVariables/KRParameterNumberFromColumn.h"
#include "tests/app/Model/Variables/Kinds/VariableTestSupport.h"

namespace derived_test {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Two numbers must not be mixed up: columnSerialNumber says which column this is and stays the
// same, serialNumber says which state its data is in and moves on with each change.
class NumberColumn : public KRColumnLink {
public:
    // The kind only steers the answers of the is... methods; a text column still holds doubles. A
    // date column counts as a number column too.
    enum class Kind { Number, Date, Text };
    NumberColumn(std::string name, std::vector<double> values, Kind kind = Kind::Number)
        : name_(std::move(name)), kind_(kind), serial_(KRDocumentLink::uniqueSerialNumber()) {
        set(std::move(values));
    }
    // New values, all rows included, and a new change number.
    void set(std::vector<double> values) {
        // A new vector replaces the old one instead of overwriting it, so a view that shares the
        // previous vector keeps its old numbers.
        values_ = std::make_shared<std::vector<double>>(std::move(values));
        included_ = std::make_shared<std::vector<char>>(values_->size(), 1);
        changed();
    }
    // The flag is cleared in place, so views already handed out see it as well. The row is not
    // checked and must be below the number of values.
    void exclude(size_t row) {
        (*included_)[row] = 0;
        changed();
    }
    // Public, so a test can announce a change without altering the data.
    void changed() { serial_ = KRDocumentLink::uniqueSerialNumber(); }
    std::string name() const override { return name_; }
    int64_t columnSerialNumber() const override { return identity_; }
    bool isNumberColumn() const override { return kind_ != Kind::Text; }
    bool isDateColumn() const override { return kind_ == Kind::Date; }
    bool isStringColumn() const override { return kind_ == Kind::Text; }
    int64_t serialNumber() override { return serial_; }
    int64_t howManyEntries() const override { return static_cast<int64_t>(values_->size()); }
    std::optional<std::string> stringVersionForRow(int64_t row) const override {
        if (row < 0 || row >= howManyEntries()) return std::nullopt;
        // Without texts the number is written with six decimals, 2.5 as "2.500000". When texts are
        // set there must be one for each value, since the row is checked against the values only.
        return texts.empty() ? std::to_string((*values_)[static_cast<size_t>(row)]) : texts[static_cast<size_t>(row)];
    }
    KRColumnNumbers numbersView(int64_t) const override {
        // Counts the bulk reads, so a test can tell a cached result from a fresh one. The flags
        // are handed out uncounted.
        ++reads;
        return KRColumnNumbers(values_->data(), howManyEntries(), values_);
    }
    KRColumnFlags includedView(int64_t) const override {
        return KRColumnFlags(included_->data(), howManyEntries(), included_);
    }

    std::vector<std::string> texts;
    mutable int reads = 0;

private:
    std::string name_;
    Kind kind_;
    int64_t identity_ = KRDocumentLink::uniqueSerialNumber();
    int64_t serial_;
    std::shared_ptr<std::vector<double>> values_;
    std::shared_ptr<std::vector<char>> included_;
};

class NumberTable : public KRDataTableLink {
public:
    void performUpdateColumnExpressions() override {}
    void performDataTableSync() override {}
    void applySearchIfNeeded() override {}
    int64_t numberOfColumns() override { return static_cast<int64_t>(columns.size()); }
    // A position outside the table gives null, not an error.
    KRColumnLink* columnNumber(int64_t p) override {
        return p >= 0 && p < numberOfColumns() ? columns[static_cast<size_t>(p)].get() : nullptr;
    }
    std::optional<int64_t> locationOfColumn(const KRColumnLink* c) override {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].get() == c) return static_cast<int64_t>(i);
        return std::nullopt;
    }
    // Searches by identity, so a column is still found after its values have changed.
    KRColumnLink* columnWithSerialNumber(int64_t serial) override {
        for (auto& c : columns)
            if (c->columnSerialNumber() == serial) return c.get();
        return nullptr;
    }
    std::vector<std::shared_ptr<NumberColumn>> columns;
};

class DerivedDocument : public variables_test::VariableDocument {
public:
    KRDataTableLink* table() override { return &numbers; }
    NumberTable numbers;
};

struct DerivedFixture : ::testing::Test {
    // The document is a member and therefore already exists when these resets run.
    DerivedFixture() {
        app_test::clearMessages();
        KRDependencyBase::resetForTesting();
        KRVariableKinds::registerBuiltIn();
        KRDerivedVariableKinds::registerBuiltIn();
        KRParameterNumberFromColumn::clearCacheForTesting();
    }
    ~DerivedFixture() override { doc.detachAll(); }
    // A column at the end of the table (position 0 is kept for the row numbers).
    NumberColumn& column(const std::string& name, std::vector<double> values,
                         NumberColumn::Kind kind = NumberColumn::Kind::Number) {
        // The first call also adds the empty "#" column, so the first real column lands at
        // position 1. The returned reference stays valid while the table grows, because the vector
        // holds pointers.
        if (doc.numbers.columns.empty()) doc.numbers.columns.push_back(std::make_shared<NumberColumn>("#", std::vector<double>()));
        doc.numbers.columns.push_back(std::make_shared<NumberColumn>(name, std::move(values), kind));
        return *doc.numbers.columns.back();
    }
    std::shared_ptr<KRVariable> roundTrip(KRVariable& variable) {
        // The variable read back is not added to the document's list here.
        return KRVariableRegistry::controllerForPropertyList(&doc, variable.propertyList(platform::PropertyList()));
    }

    DerivedDocument doc;
};

// Equal, NaN equal to NaN, and the sign of a zero counted.
inline bool same(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // 0.0 == -0.0 is true, so the sign bits have to be compared separately.
    return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace derived_test
