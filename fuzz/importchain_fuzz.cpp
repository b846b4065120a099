// Runs a chain of Import Special parsers over arbitrary text, record after
// record, in both forms: the conversion over the file stream and the preview
// over the same lines in memory. Wherever the conversion reads a field, the
// preview must read the same text and leave the cursor in the same place.
// The first bytes choose the chain: for each of up to four parsers a kind
// byte and a setting byte; the rest is the text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ParserKinds.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_Parser_PostProcess.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_SubHeaderCheck.h"
#include "shared/Utilities/VQBigTextFileStream.h"

namespace {

using Parsers = std::vector<std::shared_ptr<DataDocumentTable_Parser>>;

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "importchain_fuzz: %s\n", why);
    std::abort();
}

std::shared_ptr<DataDocumentTable_Parser> parserFor(uint8_t kind, uint8_t setting) {
    const bool flag = setting & 1;
    std::shared_ptr<DataDocumentTable_Parser> parser;
    switch (kind % 6) {
        case 0: {
            static const int tags[] = {1, 4, 5, 9};
            auto automatic = DataDocumentTable_Parser_Automatic::createWithTag(tags[(setting >> 1) % 4]);
            automatic->setAllowToCrossBoundary(flag);
            parser = automatic;
            break;
        }
        case 1: parser = DataDocumentTable_Parser_FixedWidth::createWithWidth(setting % 9); break;
        case 2:
            parser = DataDocumentTable_Parser_UntilMatch::createWithMatchSkipMatchAllowReturns(
                std::string(1, ";, \t\"|"[(setting >> 2) % 6]), flag, setting & 2);
            break;
        case 3: parser = DataDocumentTable_Parser_EndOfLine::create(); break;
        case 4:
            parser = DataDocumentTable_Parser_Search::createWithStringWhereOptionSkipOption(
                std::string(1, "#;,a"[(setting >> 4) % 4]), 1 + (setting & 1), 1 + ((setting >> 1) % 4));
            break;
        default: parser = DataDocumentTable_Parser_Skip::createWithLinesCharacters(setting % 3, (setting >> 2) % 4); break;
    }
    if (setting & 0x40) parser->setEmptySettingString(3, "");
    if (setting & 0x80) parser->setProcessor(DataDocumentTable_PostProcess_Number::createWithDecimalIsPeriod(true));
    return parser;
}

std::shared_ptr<VQBigTextFileStream> streamOf(const std::string& text) {
    return VQBigTextFileStream::createWithUTF8(*VQUTF8String::createWithBytes(text.data(), int64_t(text.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t count = std::min<size_t>(1 + data[0] % 4, (size - 1) / 2);
    if (count == 0) return 0;
    Parsers conversion, preview;
    for (size_t i = 0; i < count; ++i) {
        conversion.push_back(parserFor(data[1 + 2 * i], data[2 + 2 * i]));
        preview.push_back(parserFor(data[1 + 2 * i], data[2 + 2 * i]));
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1 + 2 * count, size - 1 - 2 * count);
    auto stream = streamOf(text);
    // The preview's lines as the stream splits them.
    std::vector<std::shared_ptr<VQUTF8String>> lines;
    {
        auto splitter = streamOf(text);
        for (int64_t n = 0; n < 100000; ++n) {
            auto line = splitter->lineNumber(n);
            if (!line) break;
            lines.push_back(line->copy());
        }
    }
    auto check = (data[0] & 0x80) ? DataDocumentTable_SubHeaderCheck::checkIfLineStarts("#") : nullptr;
    int32_t line = 0, position = 0;
    for (int records = 0; records < 2000 && line < int32_t(lines.size()); ++records) {
        bool complete = true;
        for (size_t i = 0; i < count && complete; ++i) {
            int32_t previewLine = line, previewPosition = position;
            complete = conversion[i]->parseFileLineNumberPosition(*stream, line, position, check.get());
            auto shown = preview[i]->parseLineNumberPosition(lines, previewLine, previewPosition, check.get());
            if (!complete || !conversion[i]->isADataColumn()) continue;
            // Only the preview stops separated values at a sub-header line.
            if (!shown && check) continue;
            if (!shown) fail("the preview stopped where the conversion read a field");
            if (shown->string != conversion[i]->lastParsedString()) fail("the two forms read different texts");
            if (previewLine != line || previewPosition != position) fail("the two forms left different cursors");
            double value = 0;
            conversion[i]->lastParsedValue(value);
        }
        // The preview follows the conversion's cursor into the next record.
        if (!complete || !conversion[count - 1]->endsAtTheBeginningOfALine()) {
            line = line < INT32_MAX ? line + 1 : line;
            position = 0;
        }
    }
    return 0;
}
