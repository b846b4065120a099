#pragma once
// Places along a category axis for the rows of a column of categories
// ("Category Interpolation"). The distinct texts of the "Column", in the
// order of their first rows, stand at 1, 2, 3, ...; a row stands at its
// category's place. With a "Spread" s (0 to 1, a part of the distance
// between two places) the rows of one category are spread evenly over a
// band of width s centred on the category's place, in row order: the k-th
// of m rows (k from 0) at place - s/2 + s (k + 1/2) / m, so that points of
// one category drawn against these numbers do not hide one another. A row
// without a text has no place; a spread that is no number counts as 0 and
// is said where the column shows its problem.
#include <memory>
#include <optional>
#include <string>

#include "app/Model/Columns/Computed/KRComputedNumbersColumn.h"

class KRColumnSelectorController;
class KRNumberInputController;

class KRDataColumnCategoryInterpolation : public KRComputedNumbersColumn {
public:
    explicit KRDataColumnCategoryInterpolation(KRDocumentLink* document) : KRComputedNumbersColumn(document) {}
    ~KRDataColumnCategoryInterpolation() override;
    std::string className() const override { return "KRDataColumnCategoryInterpolation"; }
    static std::shared_ptr<KRDataColumnCategoryInterpolation> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnCategoryInterpolation>(document);
    }
    static std::shared_ptr<KRDataColumnCategoryInterpolation> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Category Interpolation"; }
    std::string description() override { return "Category places \"" + displayName() + "\""; }

    KRColumnSelectorController& categories() const { return *column_; }
    KRNumberInputController& spread() const { return *spread_; }
    AmbrelColumn* categoryColumn();
    void setCategoryColumn(AmbrelColumn* column);
    void startFromColumn(AmbrelColumn* lookedAt) override;

    std::optional<std::string> whatIsTheError() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void disconnectUI() override;

protected:
    void loadSettingsView() override;
    void computeRows() override;

private:
    std::shared_ptr<KRColumnSelectorController> column_;
    std::shared_ptr<KRNumberInputController> spread_;
    std::optional<std::string> error_;
};
