#pragma once
// Runs parsers over a small text in both forms (lines in memory and the file
// stream) so every case checks that the two agree.
#include <memory>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"
#include "shared/Utilities/VQBigTextFileStream.h"

namespace importtest {

inline std::vector<std::shared_ptr<VQUTF8String>> linesOf(const std::vector<std::string>& lines) {
    std::vector<std::shared_ptr<VQUTF8String>> out;
    for (const auto& l : lines) out.push_back(VQUTF8String::createWithBytes(l.data(), int64_t(l.size())));
    return out;
}

inline std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

struct Read {
    bool ok = false;
    std::string field;
    int32_t line = 0, position = 0;
};

// One parser at a cursor, in the conversion form.
inline Read viaStream(DataDocumentTable_Parser& parser, const std::vector<std::string>& lines, int32_t line = 0,
                      int32_t position = 0, const DataDocumentTable_SubHeaderCheck* check = nullptr) {
    auto text = joined(lines);
    auto stream = VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithBytes(text.data(), int64_t(text.size())));
    Read r;
    r.line = line;
    r.position = position;
    r.ok = parser.parseFileLineNumberPosition(*stream, r.line, r.position, check);
    r.field = std::string(parser.lastParsedString());
    return r;
}

// The same in the preview form.
inline Read viaPreview(DataDocumentTable_Parser& parser, const std::vector<std::string>& lines, int32_t line = 0,
                       int32_t position = 0, const DataDocumentTable_SubHeaderCheck* check = nullptr) {
    auto held = linesOf(lines);
    Read r;
    r.line = line;
    r.position = position;
    auto result = parser.parseLineNumberPosition(held, r.line, r.position, check);
    r.ok = result.has_value();
    if (result) r.field = result->string;
    return r;
}

// Every field a parser reads, line after line, as a record loop would.
inline std::vector<std::string> allFields(DataDocumentTable_Parser& parser, const std::vector<std::string>& lines) {
    auto text = joined(lines);
    auto stream = VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithBytes(text.data(), int64_t(text.size())));
    std::vector<std::string> fields;
    int32_t line = 0, position = 0;
    while (fields.size() < 100 && line < int32_t(lines.size())) {
        if (parser.parseFileLineNumberPosition(*stream, line, position, nullptr)) {
            fields.emplace_back(parser.lastParsedString());
        } else {
            ++line;
            position = 0;
        }
    }
    return fields;
}

}  // namespace importtest
