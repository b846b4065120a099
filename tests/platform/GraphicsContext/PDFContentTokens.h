#pragma once
// The tests' reading of a PDF's content: every stream as a reader takes it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace pdf_content {

// Every stream of the file (inflated when filtered), joined.
inline std::string contentText(const std::vector<uint8_t>& pdf) {
    const std::string text(pdf.begin(), pdf.end());
    std::string joined;
    for (size_t at = 0; (at = text.find(">>\nstream\n", at)) != std::string::npos;) {
        const size_t dictionary = text.rfind(" obj\n", at);
        const bool filtered = text.substr(dictionary, at - dictionary).find("/FlateDecode") != std::string::npos;
        at += 10;
        const size_t end = text.find("endstream", at);
        const std::string data = text.substr(at, end - at);
        if (!filtered) {
            joined += data;
        } else {
            std::vector<uint8_t> out(1 << 24);
            uLongf length = static_cast<uLongf>(out.size());
            EXPECT_EQ(uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(data.data()), uLong(data.size())),
                      Z_OK);
            joined.append(out.begin(), out.begin() + long(length));
        }
        joined += '\n';
        at = end;
    }
    return joined;
}

// The same, split into its tokens.
inline std::vector<std::string> contentTokens(const std::vector<uint8_t>& pdf) {
    std::istringstream in(contentText(pdf));
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

}  // namespace pdf_content
