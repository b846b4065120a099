#pragma once
// The evaluation error record: the last evaluation error, and a per-row mask
// of subscript errors (bit 1: index not whole, bit 2: index out of bounds).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class VQExpressionEvaluationErrorHandler {
public:
    void miscError(const std::string& message) { errorString_ = message; }
    // "No error." when nothing was recorded.
    std::string errorString() const { return errorString_ ? *errorString_ : "No error."; }
    bool hasError() const { return errorString_.has_value(); }

    void indexNotIntegerErrorAtOutOf(int64_t row, int64_t rows) { markRow(row, rows, 1); }
    void indexOutOfBoundsErrorAtOutOf(int64_t row, int64_t rows) { markRow(row, rows, 2); }
    // None until the first subscript error.
    const std::optional<std::vector<int8_t>>& subscriptErrorMask() const { return subscriptErrorMask_; }

private:
    void markRow(int64_t row, int64_t rows, int8_t bit) {
        if (!subscriptErrorMask_) subscriptErrorMask_.emplace(static_cast<size_t>(rows > 0 ? rows : 0), int8_t(0));
        if (row >= 0 && static_cast<size_t>(row) < subscriptErrorMask_->size())
            (*subscriptErrorMask_)[static_cast<size_t>(row)] |= bit;
    }
    std::optional<std::string> errorString_;
    std::optional<std::vector<int8_t>> subscriptErrorMask_;
};
