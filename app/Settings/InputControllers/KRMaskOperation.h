#pragma once
// The matching of one slice of a text column against a shell pattern, for a
// mask line's text tests. A long column is cut into slices that run at once
// on the processors the process may use; they share the mask and the line
// cache but each writes only its own rows, so no lock is needed.
//
// Patterns are POSIX fnmatch patterns without flags: case-sensitive, "*" and
// "?" also match "/" and a leading ".", bracket expressions, a backslash
// quotes the next character. fnmatch keeps no state, so it is safe on every
// thread.
#include <cstdint>
#include <string>
#include <vector>

class KRMaskOperation {
public:
    static constexpr uint8_t kPending = 255;

    // The number tests (tags 1-3 and 5-9) for a valid number x: the range
    // [lower, upper] for 1 and 2, the value for the others; a NaN value
    // makes 3 "x is NaN" and 9 "x is not NaN". Other tags fail.
    static bool numberTest(int32_t tag, double x, double lower, double upper, double value);
    // Tag 4 passes a text that matches; any other tag one that does not.
    static bool testText(const std::string& pattern, int32_t tag, const char* text);

    // Fewer texts than `end` is reported ("Out of bounds") and leaves the
    // operation empty. The texts, mask and cache must outlive start().
    KRMaskOperation(const std::string& pattern, int32_t tag, char* maskSoFar, uint8_t* cachedResult,
                    const char* colMask, const std::vector<std::string>& stringList, int64_t startAt, int64_t endAt);
    // Rows the mask already excludes are skipped; a pending row is matched
    // (or fails where the inclusion mask is 0) and remembered in the cache.
    void start() const;

    // Matches rows [0, count) in slices over the processors and waits.
    static void runInParallel(const std::string& pattern, int32_t tag, char* maskSoFar, uint8_t* cachedResult,
                              const std::vector<std::string>& stringList, int64_t count);

private:
    const std::string& wildChar_;
    int32_t type_;
    char* maskSoFar_;
    uint8_t* cachedResultForColumn_;
    const char* colMask_;
    const std::vector<std::string>& stringList_;
    int64_t startAt_ = 0, endAt_ = 0;
};
