#pragma once
// The implicit first column of every table: the row numbers 1, 2, 3, ...
// It holds no cells of its own (its row count is 0) and is never saved; it
// hands out as many row numbers as the table or an expression has asked it
// to prepare, built lazily in large steps, so that "#" reads like any other
// number column. It cannot be edited, hidden or reordered.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"

class KRDataColumnNumber : public AmbrelColumn {
public:
    static constexpr int32_t kMaximumRows = 200000000;

    explicit KRDataColumnNumber(KRDocumentLink* document) : AmbrelColumn(document) {}
    std::string className() const override { return "KRDataColumnNumber"; }
    static std::shared_ptr<KRDataColumnNumber> createEmptyFor(KRDocumentLink* document) {
        return create<KRDataColumnNumber>(document);
    }
    static std::shared_ptr<KRDataColumnNumber> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;

    // Requests at least that many row numbers (never shrinks; capped).
    void prepareForLength(int64_t count) override;
    void makeSureItIsPrepared();
    int32_t shouldBePreparedFor() const { return shouldBePreparedFor_; }
    int32_t currentlyPreparedFor() const { return currentlyPreparedFor_; }

    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool stringVersionIsEmptyForRow(int64_t) override { return false; }
    int64_t howManyEntries() override { return 0; }
    std::string type() const override { return "Row Number"; }
    bool shouldShow() override { return true; }
    bool isRowNumberColumn() const override { return true; }
    bool canBeModified() override { return false; }
    void reorderRows(const std::vector<int32_t>&) override {}
    bool addIntoBinaryContent(KRSaveInfo&, platform::PropertyList&) override { return true; }
    int64_t memoryUsed() override;
    std::string description() override { return "Row numbers"; }

private:
    int32_t shouldBePreparedFor_ = 1;
    int32_t currentlyPreparedFor_ = 0;
    Numbers numbers_;
    Bytes mask_;
};
