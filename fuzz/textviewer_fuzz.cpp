// Indexes arbitrary bytes as a text file for the large text viewer and reads
// every line (the first 2,000), checks the index against the bytes, appends
// the input again and follows the growth, and reads the bytes as an RTF
// document and as HTML (their styles written and read back) and as a string
// split into lines.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Foundation/Utilities/TextViewer/VQBigTextFile.h"
#include "app/Foundation/Utilities/TextViewer/VQHTMLText.h"
#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "platform/UI/TextView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace {

std::string scratchPath() { return "/tmp/textviewer_fuzz_" + std::to_string(::getpid()) + ".txt"; }

void append(const std::string& path, const uint8_t* data, size_t size, const char* mode) {
    if (std::FILE* f = std::fopen(path.c_str(), mode)) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// Every line lies inside the file, in order, and ends at a break byte or at the last byte.
void checkIndex(VQBigTextFile& viewer, const std::string& bytes) {
    int64_t previousEnd = -1;
    for (int64_t j = 0; j < viewer.howManyLines(); ++j) {
        auto [first, last] = *viewer.indexEntry(j);
        if (first <= previousEnd || last < first || last >= int64_t(bytes.size())) std::abort();
        const char c = bytes[size_t(last)];
        if (c != '\r' && c != '\n' && last != int64_t(bytes.size()) - 1) std::abort();
        previousEnd = last;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    VQMessageCenter::resetForTesting();
    const std::string path = scratchPath();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    append(path, data, size, "wb");
    VQBigTextFile viewer;
    viewer.setKeepFileOpen(true);
    viewer.setFileName(path);
    checkIndex(viewer, bytes);
    for (int64_t j = 0; j < std::min<int64_t>(viewer.howManyLines(), 2000); ++j) viewer.lineNumber(j);
    append(path, data, size, "ab");
    viewer.updateFileContent();
    checkIndex(viewer, bytes + bytes);
    VQRTFText::plainText(bytes);
    VQRTFText::plainText("{\\rtf1 " + bytes);
    // The styles read cover the text, and what is written of them reads back to the same runs.
    if (auto styled = VQRTFText::styledText("{\\rtf1 " + bytes)) {
        if (platform::StyledText::lengthOf(styled->runs) != platform::TextView::lengthOf(styled->text)) std::abort();
        auto again = VQRTFText::styledText(VQRTFText::rtfOf(styled->text, styled->runs));
        if (!again || again->runs != styled->runs) std::abort();
    }
    // The bytes as HTML: the styles read cover the text, and what is written
    // of them reads back to the same text and runs.
    const VQRTFText::Styled html = VQHTMLText::styledText(bytes);
    if (platform::StyledText::lengthOf(html.runs) != platform::TextView::lengthOf(html.text)) std::abort();
    const VQRTFText::Styled htmlAgain = VQHTMLText::styledText(VQHTMLText::htmlOf(html.text, html.runs));
    if (htmlAgain.text != html.text || htmlAgain.runs != html.runs) std::abort();
    VQBigTextFile::splitStringIntoLines(bytes);
    std::remove(path.c_str());
    return 0;
}
