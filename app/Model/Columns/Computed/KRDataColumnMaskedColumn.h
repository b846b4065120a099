#pragma once
// A column that shows the rows of a source column that a second column
// selects, and leaves the others missing ("Masked Column"; the older
// "Masked Number Column" and "Masked Text Column" read as the same kind).
// A row is selected when the mask column's text of the row equals the match
// text (the value of the text variable named by "Match Variable" when there
// is one, else the "Match" setting); with no match text, when the mask
// column's value of the row is a number other than 0. The column is a text
// column exactly when its source is.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/Computed/KRComputedColumnBase.h"

class KRTextInputController;

class KRDataColumnMaskedColumn : public KRComputedColumnBase {
public:
    explicit KRDataColumnMaskedColumn(KRDocumentLink* document) : KRComputedColumnBase(document) {}
    std::string className() const override { return "KRDataColumnMaskedColumn"; }
    static std::shared_ptr<KRDataColumnMaskedColumn> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnMaskedColumn>(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Masked Column"; }
    std::string description() override { return "Masked column \"" + displayName() + "\""; }

    void setColumnMaskColumn(AmbrelColumn* column, AmbrelColumn* mask);
    AmbrelColumn* dataColumn() { return source("Column"); }
    AmbrelColumn* maskColumn() { return source("Mask Column"); }
    KRTextInputController* matchInput() const { return match_.get(); }
    KRTextInputController* matchVariableInput() const { return matchVariable_.get(); }
    // The text rows must match; none: rows whose mask value is a number other than 0.
    std::optional<std::string> matchText();
    bool rowIsSelected(int64_t row);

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
    // Why the column has no rows: its source or its mask column is missing
    // (a pasted or stored column that names columns this table lacks).
    std::optional<std::string> whatIsTheError() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

protected:
    // New rows for the readers that keep what they computed by the serial number.
    void sourcesChanged() override {
        selected_.reset();
        updateSerialNumber();
    }
    std::vector<KRDependencyBase*> extraSuppliers() override;

private:
    const std::vector<char>& selection();

    std::shared_ptr<KRTextInputController> match_;
    std::shared_ptr<KRTextInputController> matchVariable_;
    std::optional<std::vector<char>> selected_;
};
