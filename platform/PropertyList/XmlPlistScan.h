#pragma once
// Looks through XML property-list text before libplist parses it: libplist
// frees (and this module reads) a parsed tree recursively, so very deep
// nesting would overflow the stack.
#include <string_view>

namespace platform {

// False when <array> and <dict> elements nest more than `maxDepth` + 1 deep
// (the outermost at depth 0). The text is read the way libplist reads it:
// comments, CDATA sections, processing instructions, the document type and
// quoted attribute values are skipped, so no text there can hide nesting.
bool xmlPlistNestingWithin(std::string_view text, int maxDepth);

}  // namespace platform
