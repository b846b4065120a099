/*
 * Cuts a link script's reply into columns of text. The scan first finds the three marks, then
 * reads the header line into names, then walks the rows up to the last closing mark, adding one
 * field per row to each list. The lists run parallel to the names, so a position in one is the
 * same column in the other. Positions move forward through one shared offset that the helpers
 * never take past the given end.
 */
#include "app/Model/Columns/Database/KRDatabaseColumnReply.h"

namespace {

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Past the line end at `at` ("\r\n" counts as one).
size_t skipLineEnd(std::string_view text, size_t at, size_t end) {
    if (at < end && text[at] == '\r') ++at;
    if (at < end && text[at] == '\n') ++at;
    return at;
}

size_t nextLineStart(std::string_view text, size_t at, size_t end) {
    while (at < end && !isLineEnd(text[at])) ++at;
    return skipLineEnd(text, at, end);
}

// One field at `at`; `at` ends after the field and its separating ",", or at
// the line end (which is not consumed).
std::string readField(std::string_view text, size_t& at, size_t end) {
    std::string field;
    if (at < end && text[at] == '"') {
        ++at;
        while (at < end) {
            if (text[at] == '"') {
                // A doubled quote inside a quoted field stands for one quote, so "a""b" reads as
                // a"b; commas and line breaks inside the quotes belong to the field.
                if (at + 1 < end && text[at + 1] == '"') {
                    field += '"';
                    at += 2;
                    continue;
                }
                ++at;
                break;
            }
            field += text[at++];
        }
        // Anything between the closing quote and the separator is dropped.
        while (at < end && text[at] != ',' && !isLineEnd(text[at])) ++at;
    } else {
        size_t start = at;
        while (at < end && text[at] != ',' && !isLineEnd(text[at])) ++at;
        field.assign(text.substr(start, at - start));
    }
    if (at < end && text[at] == ',') ++at;
    return field;
}

}  // namespace

KRDatabaseColumnReply KRDatabaseColumnReply::scan(std::string_view text) {
    KRDatabaseColumnReply reply;
    const size_t key = text.find("<key>Content</key>");
    if (key == std::string_view::npos) return reply;
    const size_t open = text.find("<string>", key);
    if (open == std::string_view::npos) return reply;
    // The last closing mark is taken, so the same characters inside a field do not cut the content
    // short.
    const size_t end = text.rfind("</string>");
    if (end == std::string_view::npos || end < open) return reply;

    // The header begins on the line after the opening mark; whatever follows the mark on its own
    // line is skipped.
    size_t at = nextLineStart(text, open, end);
    if (at >= end) return reply;
    size_t headerEnd = at;
    while (headerEnd < end && !isLineEnd(text[headerEnd])) ++headerEnd;
    // The bound is inclusive so that a header ending in a comma still yields its last, empty name.
    for (size_t start = at; start <= headerEnd;) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos || comma > headerEnd) comma = headerEnd;
        std::string_view name = text.substr(start, comma - start);
        const size_t dot = name.find('.');
        if (dot != std::string_view::npos) name.remove_prefix(dot + 1);
        reply.names_.emplace_back(name);
        start = comma + 1;
    }
    reply.lists_.resize(reply.names_.size());
    at = skipLineEnd(text, headerEnd, end);
    while (at < end) {
        // At a line end readField returns an empty text without moving, so a short row is padded;
        // fields beyond the header's columns are skipped below.
        for (auto& list : reply.lists_) list.push_back(readField(text, at, end));
        at = nextLineStart(text, at, end);
    }
    // Trimming goes column by column, so the lists can end up with different lengths.
    for (auto& list : reply.lists_)
        while (list.size() > 1 && list.back().empty()) list.pop_back();
    return reply;
}

// The result points into this reply and lives no longer than it does.
const std::vector<std::string>* KRDatabaseColumnReply::listFor(std::string_view name) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return &lists_[i];
    return nullptr;
}
