/*
 * Tests numbers and texts for mask lines and runs the text test over slices of a column.
 * runInParallel hands ranges of rows to QXRunChunks, builds one operation for each range and calls
 * start(). That loop reads the mask, consults the line's cache and writes the outcome back, so
 * mask and cache agree on the rows it handled.
 */
#include "app/Settings/InputControllers/KRMaskOperation.h"

#include <fnmatch.h>

#include <algorithm>
#include <cmath>

#include "core/Support/QXParallelChunks.h"
#include "shared/Support/Errors/VQMessageCenter.h"

bool KRMaskOperation::numberTest(int32_t tag, double x, double lower, double upper, double value) {
    switch (tag) {
        case 1: return lower <= x && x <= upper;
        case 2: return !(lower <= x && x <= upper);
        case 3: return std::isnan(value) ? std::isnan(x) : x == value;
        case 5: return x < value;
        case 6: return x <= value;
        case 7: return x > value;
        case 8: return x >= value;
        case 9: return std::isnan(value) ? !std::isnan(x) : !(x == value);
        default: return false;
    }
}

bool KRMaskOperation::testText(const std::string& pattern, int32_t tag, const char* text) {
    const bool matches = fnmatch(pattern.c_str(), text, 0) == 0;
    return tag == 4 ? matches : !matches;
}

KRMaskOperation::KRMaskOperation(const std::string& pattern, int32_t tag, char* maskSoFar, uint8_t* cachedResult,
                                 const char* colMask, const std::vector<std::string>& stringList, int64_t startAt,
                                 int64_t endAt)
    : wildChar_(pattern), type_(tag), maskSoFar_(maskSoFar), cachedResultForColumn_(cachedResult), colMask_(colMask),
      stringList_(stringList) {
    if (endAt > int64_t(stringList.size()) || startAt < 0) {
        VQMessageCenter::addMessage("Out of bounds");
        return;
    }
    startAt_ = startAt;
    // An end before the start becomes an empty slice: 5 to 3 is kept as 5 to 5.
    endAt_ = std::max(startAt, endAt);
}

void KRMaskOperation::start() const {
    for (int64_t i = startAt_; i < endAt_; ++i) {
        // An excluded row keeps its pending mark, so a later pass that has the row back in the
        // mask still computes it.
        if (maskSoFar_[i] == 0) continue;
        uint8_t& k = cachedResultForColumn_[i];
        if (k == kPending) {
            const bool pass = (!colMask_ || colMask_[i] != 0) && testText(wildChar_, type_, stringList_[size_t(i)].c_str());
            maskSoFar_[i] = pass ? 1 : 0;
            k = uint8_t(maskSoFar_[i]);
        } else {
            // The remembered 0 or 1 goes straight into the mask without matching the text again.
            maskSoFar_[i] = char(k);
        }
    }
}

void KRMaskOperation::runInParallel(const std::string& pattern, int32_t tag, char* maskSoFar, uint8_t* cachedResult,
                                    const std::vector<std::string>& stringList, int64_t count) {
    const int processors = QXProcessorsAvailable();
    QXRunChunks(count, std::max(1, processors), [&](int64_t begin, int64_t end, int) {
        KRMaskOperation(pattern, tag, maskSoFar, cachedResult, nullptr, stringList, begin, end).start();
    });
}
