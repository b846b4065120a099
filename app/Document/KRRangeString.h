#pragma once
// A range of places as text, "{location, length}", the form undo records of
// the graph list keep blocks of entries in. Reading takes the first two
// whole numbers of the text and gives 0 for a missing one.
#include <cstdint>
#include <string>

struct KRRangeString {
    int64_t location = 0;
    int64_t length = 0;

    std::string text() const;
    static KRRangeString fromText(const std::string& text);
};
