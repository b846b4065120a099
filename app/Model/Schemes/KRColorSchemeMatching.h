#pragma once
// The matching shared by colour and marker schemes: an ordered list of
// rules, each matching one value, a range or a text pattern; every row
// takes the first rule that matches it (-1 when none does).
//
// Kinds: 1 the value (NaN matches NaN), 2 a < v < b, 3 a <= v < b,
// 4 a < v <= b, 5 a <= v <= b, 6 (and any other tag) a shell wildcard
// pattern ("*" matches every row). A range that was not found (for
// example "1,0", whose ends are reversed) matches nothing, as the range
// input reads it. Values come from the column's numbers; a text column
// without numbers is matched by pattern rules only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/Classes/VQBoundingRange.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRColumnLink;

struct KRSchemeRule {
    int32_t kind = 1;
    std::optional<double> value;  // kind 1: the value input's number
    VQBoundingRange range{0, 0, true, false};  // kinds 2 to 5
    std::optional<std::string> match;  // kind 6: the pattern
};

struct KRSchemeMatchOptions {
    // Kinds 1 to 5 only for rows whose inclusion flag is set.
    bool useInclusionMask = false;
    // An empty pattern also takes the examined rows beyond the column's end.
    bool emptyMatchesBeyondEnd = false;
    // An empty pattern also takes rows for which the column gives no text.
    bool emptyMatchesMissingText = false;
    // Any text column (also one with numbers) is matched by patterns only.
    bool anyTextColumnUsesPatternsOnly = false;
};

// Whether a value satisfies a rule of kind 1 to 5.
bool KRSchemeRuleMatchesValue(const KRSchemeRule& rule, double value);
// Whether the text matches a non-empty pattern (POSIX fnmatch, no flags; "*" matches everything).
bool KRSchemePatternMatches(const std::string& pattern, const std::string& text);

// One line index per examined row: rows[j] is the column row that examined
// row j stands for; rowCount is the column's number of rows as the caller
// counts it (the row-number column is counted by the caller's maximum).
std::vector<int32_t> KRSchemeMatchRows(const std::vector<KRSchemeRule>& rules, const KRColumnLink& column,
                                       const std::vector<int64_t>& rows, int64_t rowCount,
                                       const KRSchemeMatchOptions& options);

class PointCollection2D;
class VQContainerPointCollection2D;
class VQDoubleArrayContainer;

// One line's share of a point set ("Points", "Color" or "Marker",
// "Description" when the line has a title input, "Scalar" when per-point
// numbers were given).
struct KRSchemePointGroup {
    std::shared_ptr<VQContainerPointCollection2D> points;
    std::optional<VQColor> color;
    int32_t marker = 0;
    std::optional<std::string> description;
    std::shared_ptr<VQDoubleArrayContainer> scalar;
};

// The points a scheme splits by line: for each line, the positions (in the
// point set) of the points it takes, first line winning. A point stands for
// its point number (its row) or, without numbers, for its position; points
// past the column's rows are cut off first (from the end, up to the last
// point inside; without numbers the first min(points, rows) are used). No
// inclusion flags; an empty pattern matches empty texts only.
std::vector<std::vector<int64_t>> KRSchemeSplitPoints(const std::vector<KRSchemeRule>& rules, const KRColumnLink& column,
                                                      const PointCollection2D& points, bool anyTextColumnUsesPatternsOnly);
// The points at those positions, with their row numbers.
PointCollection2D KRSchemePointsAt(const PointCollection2D& points, const std::vector<int64_t>& positions);
