#pragma once
// A text variable ("Text from Column"): the text at a row of a column
// ("Property" tag 1, the row "Which Index" counted from 1) or, for any other
// tag, the column's name as tokens show it. Text columns are accepted.
#include <memory>
#include <optional>
#include <string>

#include "app/Graphs/DerivedVariables/KRParameterFromColumn.h"

class KRParameterTextFromColumn : public KRParameterFromColumn {
public:
    static std::shared_ptr<KRParameterTextFromColumn> createValueFor(KRDocumentLink* document);

    std::string className() const override { return "KRParameterTextFromColumn"; }
    std::string type() const override { return "Text from Column"; }
    std::string returnType() const override { return "String"; }
    std::string imageName() const override { return "Parameter - String"; }
    bool isString() const override { return true; }
    // The text, computed when none is kept; the empty text without one.
    std::string valueOfString() const override;
    std::optional<std::string> currentString() const { return valueOfVariable_; }
    using KRParameterFromColumn::selectColumn;
    void selectColumn(KRColumnLink* column);
    void forceViewReset() override;

protected:
    bool acceptsTextColumns() const override { return true; }
    std::vector<std::pair<std::string, int>> propertyTitles() const override {
        return {{"Text at row", 1}, {"Column name", 2}};
    }
    bool hasValue() const override { return valueOfVariable_.has_value(); }
    void dropValue() override { valueOfVariable_.reset(); }

private:
    void recomputeValue() const;

    mutable std::optional<std::string> valueOfVariable_;
};
