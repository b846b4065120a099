#pragma once
// The objects of a PDF in the layout cairo writes, read as a reader reads
// them: through the cross-reference table, and each stream by its length.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pdf_objects {

// The objects the cross-reference table names, each checked to begin where
// it says, and the table checked to have as many entries as the trailer says.
inline std::map<int, std::string> objectsOf(const std::vector<uint8_t>& pdf) {
    const std::string text(pdf.begin(), pdf.end());
    const size_t start = text.rfind("startxref\n");
    EXPECT_NE(start, std::string::npos);
    const size_t table = std::stoul(text.substr(start + 10));
    EXPECT_EQ(text.substr(table, 5), "xref\n");
    const size_t firstLine = text.find('\n', table + 5) + 1;
    const int count = std::stoi(text.substr(text.find(' ', table + 5) + 1));
    const size_t size = text.find("/Size ", table);
    EXPECT_NE(size, std::string::npos);
    if (size != std::string::npos) {
        EXPECT_EQ(std::stoi(text.substr(size + 6)), count) << "the trailer's size";
    }
    std::map<int, std::string> objects;
    for (int k = 1; k < count; ++k) {
        const std::string line = text.substr(firstLine + size_t(k) * 20, 20);
        if (line[17] != 'n') continue;
        const size_t at = std::stoul(line.substr(0, 10));
        const std::string head = std::to_string(k) + " 0 obj\n";
        EXPECT_EQ(text.substr(at, head.size()), head) << "object " << k;
        objects[k] = text.substr(at, text.find("endobj\n", at) - at);
    }
    return objects;
}

// The stream data of an object as a reader takes it, inflated when filtered.
inline std::string streamData(const std::string& object, const std::map<int, std::string>& objects) {
    const size_t key = object.find("/Length ") + 8;
    size_t length = std::stoul(object.substr(key));
    const std::string rest = object.substr(key);
    if (rest.find(" 0 R") < rest.find('\n')) {
        const std::string& held = objects.at(std::stoi(rest));
        length = std::stoul(held.substr(held.find('\n') + 1));
    }
    const std::string data = object.substr(object.find(">>\nstream\n") + 10, length);
    EXPECT_EQ(object.substr(object.find(">>\nstream\n") + 10 + length, 10), "\nendstream");
    if (object.find("/Filter /FlateDecode") == std::string::npos) return data;
    std::vector<uint8_t> out(1 << 24);
    uLongf outLength = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(out.data(), &outLength, reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(length)),
              Z_OK);
    return {out.begin(), out.begin() + long(outLength)};
}

// The streams a page names as its contents, in order (one, or an array).
inline std::vector<int> pageContents(const std::map<int, std::string>& objects) {
    for (const auto& [number, object] : objects) {
        const size_t key = object.find("/Contents ");
        if (object.find("/Type /Page ") == std::string::npos || key == std::string::npos) continue;
        std::istringstream in(object.substr(key + 10, object.find_first_of("]/", key + 10) - key - 10));
        std::vector<int> streams;
        std::string token;
        for (int stream = 0; in >> token;)
            if (token == "R") streams.push_back(stream);
            else if (token != "[" && token != "0") stream = std::stoi(token);
        return streams;
    }
    return {};
}

}  // namespace pdf_objects
