// xlsx workbooks: the package's relationships lead to the workbook part,
// its sheet list and the shared strings, styles and theme; each worksheet
// is streamed from its zip member into the sheet's cells.
#include <functional>

#include "platform/Archive/Archive.h"
#include "platform/Spreadsheet/Spreadsheet.h"
#include "platform/Spreadsheet/XlsxParts.h"
#include "platform/Spreadsheet/XlsxSheet.h"
#include "platform/Spreadsheet/XlsxSheetPieces.h"

namespace platform::Spreadsheet {

namespace {

using detail::XmlHandler;
using detail::XmlStream;

// Largest member read; a workbook part beyond it is refused.
constexpr int64_t kMaxMemberBytes = int64_t{4} << 30;

// Where the readers get the members' bytes from.
class MemberSource {
public:
    virtual ~MemberSource() = default;
    virtual bool has(const std::string& name) const = 0;
    // Feeds the member to the sink; false with the reason when it cannot.
    virtual bool read(const std::string& name, const std::function<bool(const char*, size_t)>& sink,
                      std::string& error) const = 0;
};

// has() answers from the names that open() gathers, so open() has to succeed first. The bytes are
// not kept: each read() goes back to the archive at path_.
class ArchiveSource : public MemberSource {
public:
    explicit ArchiveSource(std::filesystem::path path) : path_(std::move(path)) {}
    bool open(std::string& error) {
        auto listed = Archive::list(path_);
        if (!listed.ok) {
            error = listed.error.empty() ? "it is no zip archive" : listed.error;
            return false;
        }
        // Folders and links are left out, so a part stored as one counts as absent.
        for (const auto& e : listed.entries)
            if (!e.isDirectory && !e.isSymlink && !e.isHardlink) names_.push_back(e.name);
        return true;
    }
    bool has(const std::string& name) const override {
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }
    bool read(const std::string& name, const std::function<bool(const char*, size_t)>& sink,
              std::string& error) const override {
        auto result = Archive::readEntryChunks(path_, name, kMaxMemberBytes, [&](const uint8_t* data, size_t size) {
            return sink(reinterpret_cast<const char*>(data), size);
        });
        if (!result.ok) error = result.error;
        return result.ok;
    }

private:
    std::filesystem::path path_;
    std::vector<std::string> names_;
};

// Holds only a reference, so the members have to outlive the source. A member reaches the sink
// whole, in one call.
class MemorySource : public MemberSource {
public:
    explicit MemorySource(const Book::Members& members) : members_(members) {}
    bool has(const std::string& name) const override { return find(name) != nullptr; }
    bool read(const std::string& name, const std::function<bool(const char*, size_t)>& sink,
              std::string& error) const override {
        const std::string* bytes = find(name);
        if (!bytes) {
            error = "no member " + name;
            return false;
        }
        // When the sink refuses the bytes, error stays empty and parse() takes the message from
        // its XML stream.
        return sink(bytes->data(), bytes->size());
    }

private:
    const std::string* find(const std::string& name) const {
        for (const auto& [n, bytes] : members_)
            if (n == name) return &bytes;
        return nullptr;
    }
    const Book::Members& members_;
};

// Parses one member with the handler; false with "<member>: why".
bool parse(const MemberSource& source, const std::string& name, XmlHandler& handler, std::string& error) {
    XmlStream stream(handler);
    std::string why;
    bool ok = source.read(name, [&](const char* data, size_t size) { return stream.feed(data, size, false); }, why);
    // The empty last feed tells the parser that the input is over, which reveals a document cut
    // off in the middle. It is skipped when the read has already failed.
    ok = ok && stream.feed("", 0, true);
    // The stream's message goes first, because a parser that refuses a chunk also ends the read
    // and the source may then give no reason.
    if (!ok) error = name + ": " + (!stream.error().empty() ? stream.error() : why);
    return ok;
}

std::string folderOf(const std::string& member) {
    const size_t slash = member.rfind('/');
    return slash == std::string::npos ? std::string() : member.substr(0, slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". The empty name stands for the package
// itself and gives "_rels/.rels".
std::string relationshipsOf(const std::string& member) {
    const size_t slash = member.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : member.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? member : member.substr(slash + 1);
    return folder + "_rels/" + file + ".rels";
}

// Relationship types are compared by their tail, because the strict and transitional forms of the
// format put different prefixes before the same last word.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The relationships of a part (none when it has no relationships member).
bool relationships(const MemberSource& source, const std::string& part, std::vector<detail::Relationship>& out,
                   std::string& error) {
    const std::string name = relationshipsOf(part);
    if (!source.has(name)) return true;
    detail::RelationshipsHandler handler;
    if (!parse(source, name, handler, error)) return false;
    out = std::move(handler.relationships);
    return true;
}

// The first relationship of the type decides. The result is empty when there is none and also when
// its target leads above the root; callers then try the usual name.
std::string targetOfType(const std::vector<detail::Relationship>& rels, const std::string& part,
                         const std::string& typeTail) {
    for (const auto& r : rels)
        if (endsWith(r.type, typeTail)) return detail::resolveTarget(folderOf(part), r.target);
    return {};
}

// The order of the steps matters. The theme comes before the styles, which turn theme references
// into colours, and shared texts and styles come before the sheets, whose cells are checked
// against the number of both. A missing workbook or worksheet is an error, while shared texts,
// theme and styles may be absent.
std::unique_ptr<Book> read(const MemberSource& source, std::string& error) {
    std::vector<detail::Relationship> rootRels;
    if (!relationships(source, "", rootRels, error)) return nullptr;
    std::string workbookPart = targetOfType(rootRels, "", "/officeDocument");
    if (workbookPart.empty()) workbookPart = "xl/workbook.xml";
    if (!source.has(workbookPart)) {
        error = "it holds no workbook";
        return nullptr;
    }
    detail::WorkbookHandler workbook;
    std::vector<detail::Relationship> rels;
    if (!parse(source, workbookPart, workbook, error) || !relationships(source, workbookPart, rels, error))
        return nullptr;

    auto book = std::make_unique<Book>();
    book->setDate1904(workbook.date1904);
    // An empty result means that the part is absent and its step is skipped. For a workbook in
    // "xl" without a styles relationship, "xl/styles.xml" is tried.
    auto optionalPart = [&](const std::string& typeTail, const std::string& fallback) {
        std::string part = targetOfType(rels, workbookPart, typeTail);
        if (part.empty()) part = fallback;
        return source.has(part) ? part : std::string();
    };
    const std::string folder = folderOf(workbookPart);
    if (auto part = optionalPart("/sharedStrings", folder + "/sharedStrings.xml"); !part.empty()) {
        detail::SharedStringsHandler strings(book->texts());
        if (!parse(source, part, strings, error)) return nullptr;
    }
    // Declared outside the test because the styles handler refers to its colours, which stay empty
    // when there is no theme part.
    detail::ThemeHandler theme;
    if (auto part = optionalPart("/theme", folder + "/theme/theme1.xml"); !part.empty())
        if (!parse(source, part, theme, error)) return nullptr;
    if (auto part = optionalPart("/styles", folder + "/styles.xml"); !part.empty()) {
        detail::StylesHandler styles(theme.colors);
        if (!parse(source, part, styles, error)) return nullptr;
        if (!styles.resolve()) {
            error = part + ": " + styles.failure();
            return nullptr;
        }
        book->setFormats(std::move(styles.formats), std::move(styles.fonts), std::move(styles.custom));
    }

    // Taken before the sheets are read, because inline texts of cells are appended to the same
    // vector. With 10 shared texts, a cell that names shared text 10 is refused even after inline
    // texts have been added.
    const size_t sharedCount = book->texts().size();
    int64_t cellCount = 0;
    book->sheets().reserve(workbook.sheets.size());
    for (const auto& entry : workbook.sheets) {
        Sheet& sheet = book->sheets().emplace_back();
        if (entry.hasName) sheet.name = entry.name;
        const detail::Relationship* rel = nullptr;
        // There is no break, so of two relationships with the same id the last one counts.
        for (const auto& r : rels)
            if (r.id == entry.relationshipId) rel = &r;
        // A chart sheet, or an entry whose id matches no relationship, keeps its place and name in
        // the book but gets no cells.
        sheet.isStandard = rel && endsWith(rel->type, "/worksheet");
        if (!sheet.isStandard) continue;
        const std::string part = detail::resolveTarget(folder, rel->target);
        if (part.empty() || !source.has(part)) {
            error = "the sheet " + entry.name + " is missing";
            return nullptr;
        }
        auto feed = [&](const std::function<bool(const char*, size_t)>& sink, std::string& why) {
            return source.read(part, sink, why);
        };
        // On false the handler below reads the same member again from its beginning into the same
        // sheet, texts and count. This relies on the failed attempt leaving nothing behind in
        // them.
        if (detail::parseSheetInPieces(feed, sheet, book->texts(), sharedCount, book->formats().size(), cellCount))
            continue;
        detail::SheetHandler cells(sheet, book->texts(), sharedCount, book->formats().size(), cellCount);
        if (!parse(source, part, cells, error)) return nullptr;
    }
    book->finish();
    return book;
}

}  // namespace

std::unique_ptr<Book> Book::loadXlsx(const std::filesystem::path& path, std::string* error) {
    std::string why;
    ArchiveSource source(path);
    std::unique_ptr<Book> book = source.open(why) ? read(source, why) : nullptr;
    // The reason is handed over only on failure; after a success *error stays as it was.
    if (!book && error) *error = why;
    return book;
}

std::unique_ptr<Book> Book::fromXlsxMembers(const Members& members, std::string* error) {
    std::string why;
    MemorySource source(members);
    std::unique_ptr<Book> book = read(source, why);
    if (!book && error) *error = why;
    return book;
}

}  // namespace platform::Spreadsheet
