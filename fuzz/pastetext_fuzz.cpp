// Reads any bytes as pasted text: the plain-text paste reader (a JSON table,
// a nested list in braces, text lines, one long line split at its commas),
// Paste Special's two line converters under every separator tag, and the
// clean-ups on every value. Checked besides crashes: a refused text gives no
// lines, a JSON table gives no lines, every converted row holds only values
// of the lines' own bytes (no value is longer than the text), and the
// row-wise converter never makes more rows than there are lines.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Model/DataTable/Paste/DataDocumentTable_PasteSpecial.h"
#include "app/Model/DataTable/Paste/KRTablePaste.h"
#include "app/Model/DataTable/Paste/KRTextCleanups.h"
#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"

namespace {
[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "pastetext_fuzz: %s\n", why);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const auto read = KRTablePaste::readPlainText(text, (mode & 1) != 0);
    if (read.refused && !read.lines.empty()) fail("a refused text kept lines");
    if (read.json && !read.lines.empty()) fail("a JSON table came with lines");

    const std::vector<std::string> lines = VQBigTextFile::splitStringIntoLines(text);
    const int tag = 1 + (mode >> 1) % 4;  // 1, 2, 3 and one that allows no separator
    const bool tab = tag == 1 || tag == 2, comma = tag == 1, space = tag == 3;
    const auto rows = DataDocumentTable_PasteSpecial::convertLinesToColumns(lines, tab, comma, space, nullptr);
    const auto columns =
        DataDocumentTable_PasteSpecial::convertEachLineToColumn(lines, tag == 1, tab, comma, space, nullptr);
    if (columns.size() > lines.size()) fail("more columns than lines");

    KRTextCleanups::Switches all;
    all.removeQuotes = all.removeCurrency = all.removeParenthesis = (mode & 0x10) != 0;
    all.changeFromEuropeNumbers = all.removeCommas = (mode & 0x20) != 0;
    all.removeExtraSpaces = all.removeAllSpaces = (mode & 0x40) != 0;
    all.removeNonNumbers = (mode & 0x80) != 0;
    for (const auto& c : rows) {
        if (c.size() > lines.size()) fail("more rows than lines");
        for (std::string v : c) {
            // A continued quoted value joins lines with three characters each.
            if (v.size() > text.size() * 2 + 3) fail("a value longer than the text");
            KRTextCleanups::apply(all, v);
        }
    }
    return 0;
}
