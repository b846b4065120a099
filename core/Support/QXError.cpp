/*
 * Error and warning reports are put together as text here and pass through record(), which stores
 * them in one process-wide list and echoes them on standard error. A single mutex guards that
 * list, and each function that reads or empties it takes the lock for itself, so none may be
 * called with the lock already held. The number formatting and the range intersection at the end
 * share no state with the list.
 */
#include "core/Support/QXError.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace {

constexpr size_t kMaxErrors = 5000;
const char* const kLimitNote = "\nOnly record the first 5,000 error messages\n";

struct ErrorList {
    std::mutex lock;
    std::vector<std::string> entries;
};

ErrorList& errorList() {
    static ErrorList* list = new ErrorList;  // never destroyed: reports may come during exit
    return *list;
}

// Steps 2 to 4 of recording; the caller has checked the text is not empty.
void record(const std::string& text) {
    ErrorList& list = errorList();
    {
        std::lock_guard<std::mutex> guard(list.lock);
        // The list ends at 5,001 entries: report 5,001 stores the note in place of its own text
        // but is still echoed, and later ones are dropped silently.
        if (list.entries.size() > kMaxErrors) return;
        if (list.entries.size() == kMaxErrors)
            list.entries.emplace_back(kLimitNote);
        else
            list.entries.push_back(text);
        // Echo under the lock so that lines from several threads never interleave.
        std::cerr << text << '\n';
        std::cerr.flush();
    }
}

// The answer may be outdated once the lock is released; record() checks the size again, so this
// only spares building a text that would be dropped.
bool listIsFull() {
    ErrorList& list = errorList();
    std::lock_guard<std::mutex> guard(list.lock);
    return list.entries.size() > kMaxErrors;
}

}  // namespace

void QXErrorMessage(const std::string& text) {
    if (text.empty()) return;
    record(text);
}

// The joined text is never empty, so an empty message is still recorded here, while
// QXWarningMessage drops it.
void QXErrorMessage(const std::string& function, const std::string& message) {
    QXErrorMessage(function + ": " + message);
}

void QXWarningMessage(const std::string& function, const std::string& message) {
    if (message.empty() || listIsFull()) return;
    record(function + ": " + message);
}

void QXErrorOutOfRange(const std::string& name, int64_t i, int64_t m) {
    QXErrorMessage(name + "(" + QXInt2String(i) + ") is not valid, needs to be lie in [0," +
                   QXInt2String(m - 1) + "].");
}

void QXErrorOutOfRange(const std::string& name, int64_t i, int64_t j, int64_t m, int64_t n) {
    QXErrorMessage(name + "(" + QXInt2String(i) + "," + QXInt2String(j) + ") is not valid, needs to lie in [0," +
                   QXInt2String(m - 1) + "]x[0," + QXInt2String(n - 1) + "].");
}

void QXErrorOutOfRange(const std::string& name, int64_t i, int64_t j, int64_t k, int64_t m, int64_t n,
                       int64_t o) {
    QXErrorMessage(name + "(" + QXInt2String(i) + "," + QXInt2String(j) + "," + QXInt2String(k) +
                   ") is not valid, needs to lie in [0," + QXInt2String(m - 1) + "]x[0," + QXInt2String(n - 1) +
                   "]x[0," + QXInt2String(o - 1) + "].");
}

std::vector<std::string> QXErrorList() {
    ErrorList& list = errorList();
    std::lock_guard<std::mutex> guard(list.lock);
    // The copy is made before the guard releases the lock.
    return list.entries;
}

int32_t QXHowManyErrors() {
    ErrorList& list = errorList();
    std::lock_guard<std::mutex> guard(list.lock);
    return static_cast<int32_t>(list.entries.size());
}

void QXResetErrorListForTesting() {
    ErrorList& list = errorList();
    std::lock_guard<std::mutex> guard(list.lock);
    list.entries.clear();
}

std::string QXInt2String(int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer, result.ptr);
}

std::string QXFloat2StringShort(double value) {
    // "%g" with six significant digits, independent of the user's locale.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

// Ranges are half-open: {0, 5} and {3, 10} give {3, 2}. Ranges that only touch give an empty range
// at the meeting point, {0, 5} and {5, 3} giving {5, 0}, while separated ones give {0, 0}.
QXRange Intersection(const QXRange& a, const QXRange& b) {
    const int64_t aEnd = a.start + a.length;
    const int64_t bEnd = b.start + b.length;
    if (a.start < b.start) {
        if (aEnd < b.start) return {0, 0};
        return {b.start, aEnd >= bEnd ? b.length : aEnd - b.start};
    }
    if (bEnd < a.start) return {0, 0};
    return {a.start, aEnd < bEnd ? a.length : bEnd - a.start};
}
