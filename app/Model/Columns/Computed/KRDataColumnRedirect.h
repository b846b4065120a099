#pragma once
// A column that stands for another column chosen by name ("Redirected
// Column"; the older "Redirected Number Column" and "Redirected Text Column"
// read as the same kind). The "Column Name" setting is either the name of a
// text variable, whose value then names the column, or the column's name
// itself; so a menu or text variable can switch every command that reads
// this column to another column. It answers that column's rows, and nothing
// while the name finds no column.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/Computed/KRComputedColumnBase.h"

class KRTextInputController;

class KRDataColumnRedirect : public KRComputedColumnBase {
public:
    explicit KRDataColumnRedirect(KRDocumentLink* document) : KRComputedColumnBase(document) {}
    std::string className() const override { return "KRDataColumnRedirect"; }
    static std::shared_ptr<KRDataColumnRedirect> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnRedirect>(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Redirected Column"; }
    std::string description() override { return "Redirected column \"" + displayName() + "\""; }
    std::optional<std::string> whatIsTheError() override;

    void setColumnName(const std::string& name);
    KRTextInputController* columnNameInput() const { return columnName_.get(); }
    // The name the setting leads to, and the column of that name (never this one).
    std::string targetName();
    AmbrelColumn* target();

    bool isStringColumn() override;
    bool isNumberColumn() override { return !isStringColumn(); }
    bool isDateColumn() override;
    std::optional<platform::PlatformDateFormatter> dateFormatter() override;
    int64_t howManyEntries() override;
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t row) override;
    bool validEntryAtIndex(int64_t row) override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

protected:
    // Its values are its target's: readers that keep what they computed by
    // the column's serial number compute again.
    void sourcesChanged() override {
        resolved_ = false;
        updateSerialNumber();
    }
    std::vector<KRDependencyBase*> extraSuppliers() override;

private:
    std::shared_ptr<KRTextInputController> columnName_;
    AmbrelColumn* target_ = nullptr;
    bool resolved_ = false;
    bool resolving_ = false;
};
