#pragma once
// Finds the links in a plain text, as a text view that detects links marks
// them: web and file addresses with their scheme, addresses starting with
// "www." (opened over http), and e-mail addresses (opened as mailto). A link
// ends at white space, at quotes and angle brackets, and loses punctuation
// that ends a sentence or closes a bracket it did not open.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DetectedLink {
    size_t start = 0;   // byte offset in the text
    size_t length = 0;  // bytes
    std::string url;    // what opening the link opens
};

std::vector<DetectedLink> detectLinks(std::string_view text);

}  // namespace platform
