#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportLines.h"

#include <algorithm>
#include <string>

#include "app/Model/Columns/KRColumnText.h"
#include "shared/Utilities/VQBigTextFileStream.h"

std::optional<std::string_view> DataDocumentTable_StreamLines::line(int64_t n) {
    if (n < 0) return std::nullopt;
    // Borrowed: every field of a record asks for its line again.
    const VQUTF8String* text = stream_.borrowLineNumber(n);
    if (!text) return std::nullopt;
    return text->view();
}

int64_t DataDocumentTable_StreamLines::findLine(int64_t from, std::string_view text, bool atBeginning, bool* lost) {
    // Bring the stream to the cursor's line, then let its own forward search
    // look at whole lines from there on.
    if (!stream_.lineNumber(from) || stream_.invalidFile()) {
        if (stream_.invalidFile() && lost) *lost = true;
        return from;
    }
    stream_.searchForNextMatch(text, atBeginning);
    if (stream_.invalidFile() && lost) *lost = true;
    return stream_.currentLineNumber();
}

bool DataDocumentTable_StreamLines::reachedEnd() const { return stream_.isAtEndOfFile(); }

std::optional<std::string_view> DataDocumentTable_ArrayLines::line(int64_t n) {
    if (n < 0 || n >= int64_t(lines_.size()) || !lines_[size_t(n)]) return std::nullopt;
    return lines_[size_t(n)]->view();
}

int64_t DataDocumentTable_ArrayLines::findLine(int64_t from, std::string_view text, bool atBeginning, bool*) {
    for (int64_t n = std::max<int64_t>(from, 0); n < int64_t(lines_.size()); ++n) {
        std::string_view l = lines_[size_t(n)] ? lines_[size_t(n)]->view() : std::string_view();
        if (atBeginning ? l.starts_with(text) : ImportText::contains(l, text)) return n;
    }
    return int64_t(lines_.size());
}

namespace ImportText {

int64_t stepCharacters(std::string_view text, int64_t from, int64_t n) {
    int64_t p = std::max<int64_t>(from, 0);
    const int64_t end = int64_t(text.size());
    for (int64_t i = 0; i < n && p < end; ++i) {
        int len = VQUTF8Length(static_cast<unsigned char>(text[size_t(p)]));
        p += len > 0 ? len : 1;
    }
    return std::min(p, end);
}

int64_t characterCount(std::string_view text, int64_t bytes) {
    const int64_t end = std::min<int64_t>(bytes, int64_t(text.size()));
    int64_t n = 0;
    for (int64_t p = 0; p < end; ++n) {
        const int len = VQUTF8Length(static_cast<unsigned char>(text[size_t(p)]));
        p += len > 0 ? len : 1;
    }
    return n;
}

bool contains(std::string_view text, std::string_view part) {
    return !part.empty() && text.find(part) != std::string_view::npos;
}

double leadingNumber(std::string_view text, int64_t* used) {
    // strtod needs a NUL; a field is short, and a NUL inside ends the number
    // as it would end the C text.
    thread_local std::string buffer;
    buffer.assign(text.data(), text.size());
    char* end = nullptr;
    double v = KRStrtodC(buffer.c_str(), &end);
    *used = end ? int64_t(end - buffer.c_str()) : 0;
    return v;
}

}  // namespace ImportText
