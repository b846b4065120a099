#pragma once
// The numeric base library's own error list: the first 5,000 reports, each
// echoed on the standard error stream. Separate from the message centre.
#include <cstdint>
#include <string>
#include <vector>

struct QXRange {
    int64_t start = 0;
    int64_t length = 0;
    QXRange() = default;
    QXRange(int64_t s, int64_t l) : start(s), length(l) {}
    bool operator==(const QXRange&) const = default;
};

void QXErrorMessage(const std::string& text);
void QXErrorMessage(const std::string& function, const std::string& message);
void QXWarningMessage(const std::string& function, const std::string& message);
void QXErrorOutOfRange(const std::string& name, int64_t i, int64_t m);
void QXErrorOutOfRange(const std::string& name, int64_t i, int64_t j, int64_t m, int64_t n);
void QXErrorOutOfRange(const std::string& name, int64_t i, int64_t j, int64_t k, int64_t m, int64_t n,
                       int64_t o);
// A copy of the list as it stands (reports may arrive from other threads).
std::vector<std::string> QXErrorList();
int32_t QXHowManyErrors();

std::string QXInt2String(int64_t value);
std::string QXFloat2StringShort(double value);
QXRange Intersection(const QXRange& a, const QXRange& b);

// Tests only: empties the list so that each test starts from a known state.
void QXResetErrorListForTesting();
