#pragma once
// Numbers read from the texts of a text column ("Number from String"): each
// row's text, without surrounding blanks, read as a number in the program's
// own notation whatever the user's locale ("1.5", "-2e3", "inf", "nan");
// a row whose text is not a number, or only starts with one, is missing.
// With "Remove Thousands Separators" set, commas inside the number are
// dropped first ("1,234.5").
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Model/Columns/Computed/KRComputedNumbersColumn.h"

class KRButtonInputController;

class KRDataColumnNumberFromString : public KRComputedNumbersColumn {
public:
    explicit KRDataColumnNumberFromString(KRDocumentLink* document) : KRComputedNumbersColumn(document) {}
    std::string className() const override { return "KRDataColumnNumberFromString"; }
    static std::shared_ptr<KRDataColumnNumberFromString> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnNumberFromString>(document);
    }
    static std::shared_ptr<KRDataColumnNumberFromString> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Number from String"; }
    std::string description() override { return "Numbers from the text column of \"" + displayName() + "\""; }

    void setTextColumn(AmbrelColumn* column) { setSource("Column", column); }
    AmbrelColumn* textColumn() { return source("Column"); }
    KRButtonInputController* removeSeparatorsInput() const { return removeSeparators_.get(); }
    // The number a text stands for, or none.
    static std::optional<double> numberFromText(std::string_view text, bool removeSeparators);

protected:
    void computeRows() override;

private:
    std::shared_ptr<KRButtonInputController> removeSeparators_;
};
