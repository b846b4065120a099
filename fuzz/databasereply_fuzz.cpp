// Scans any bytes as the reply of a database column request. Whatever is
// found is written back as a reply with every field quoted and must scan to
// the same columns; a second scan of the input must agree with the first.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Model/Columns/Database/KRDatabaseColumnReply.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "databasereply_fuzz: %s\n", why);
    std::abort();
}

std::string quoted(const std::string& field) {
    std::string out = "\"";
    for (char c : field) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto reply = KRDatabaseColumnReply::scan(text);
    if (reply.names().size() != reply.lists().size()) fail("names and lists differ in number");
    size_t rows = 0;
    for (const auto& list : reply.lists()) {
        if (list.size() > 1 && list.back().empty()) fail("a trailing empty row was kept");
        rows = std::max(rows, list.size());
    }
    const auto again = KRDatabaseColumnReply::scan(text);
    if (again.names() != reply.names() || again.lists() != reply.lists()) fail("two scans differ");

    for (const auto& name : reply.names())
        if (name.find_first_of(",.\r\n") != std::string::npos) return 0;  // not writable as a header
    if (reply.names().empty()) return 0;
    std::string written = "<key>Content</key><string>\n";
    for (size_t i = 0; i < reply.names().size(); ++i) written += (i ? "," : "") + reply.names()[i];
    written += "\n";
    for (size_t r = 0; r < rows; ++r) {
        for (size_t i = 0; i < reply.lists().size(); ++i) {
            const auto& list = reply.lists()[i];
            written += (i ? "," : "") + quoted(r < list.size() ? list[r] : std::string());
        }
        written += "\n";
    }
    written += "</string>";
    const auto back = KRDatabaseColumnReply::scan(written);
    if (back.names() != reply.names()) fail("written names scan back differently");
    for (size_t i = 0; i < reply.lists().size(); ++i) {
        auto expected = reply.lists()[i];
        if (expected.empty() && rows > 0) expected.push_back("");
        if (back.lists()[i] != expected && !(expected.empty() && back.lists()[i].empty()))
            fail("written rows scan back differently");
    }
    return 0;
}
