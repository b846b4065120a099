#pragma once
// A sort record of a row's text and its row index, for orderings of text
// columns that a plain case-blind comparison cannot give: "natural" order
// reads digit runs as numbers ("file 9" before "file 10"), folds ASCII and
// Latin-1 letter case and full-width forms, and still puts any two texts
// that differ in a fixed order (their bytes decide when nothing else does),
// so that a sort by it never depends on the rows' old order.
#include <cstdint>
#include <string>

class MBSortStringColumnSupport {
public:
    MBSortStringColumnSupport(std::string text, int64_t index) : string_(std::move(text)), index_(index) {}
    static MBSortStringColumnSupport initWithStringIndex(std::string text, int64_t index) {
        return MBSortStringColumnSupport(std::move(text), index);
    }
    const std::string& string() const { return string_; }
    int64_t index() const { return index_; }

    // -1, 0 or 1; 0 only for texts with the same bytes.
    int compareNatural(const MBSortStringColumnSupport& other) const { return compareNatural(string_, other.string_); }
    static int compareNatural(const std::string& a, const std::string& b);

private:
    std::string string_;
    int64_t index_;
};
