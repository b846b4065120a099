/*
 * Turns the XML events of an xlsx package's smaller parts into plain tables: relationships, sheet
 * entries, shared texts, theme colours and cell formats. The handlers keep state between start,
 * text and end to know where an element sits, because the same name means different things under
 * different parents. Theme colours have to be complete before the styles are parsed, since colour
 * references become values on the spot. Font, fill and border indexes are parked and looked up by
 * resolve(), which has to run after the parse.
 */
#include "platform/Spreadsheet/XlsxParts.h"

#include <charconv>
#include <cstring>

namespace platform::Spreadsheet::detail {

namespace {

// A whole number attribute; `fallback` when missing or not a number.
long long number(const char* text, long long fallback) {
    if (!text) return fallback;
    long long v = 0;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, v);
    // The whole text has to be consumed: "12px", " 12" and "+12" give the fallback, as from_chars
    // takes neither blanks nor a plus sign. So does a value past the range of long long.
    return ec == std::errc() && p == end ? v : fallback;
}

// Works like number(), but from_chars also reads "nan" and "inf" as doubles, so a caller has to
// test the range before casting the result.
double real(const char* text, double fallback) {
    if (!text) return fallback;
    double v = 0;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, v);
    return ec == std::errc() && p == end ? v : fallback;
}

// A font size in whole points: the file's value truncated when it lies in
// the range the spreadsheet program offers (1 to 409 points), else the
// default 11. The value is tested as a double before it becomes an integer:
// NaN, infinities and sizes past the range of an int are refused, not cast.
int fontSize(const char* text) {
    const double v = real(text, 11);
    // For example 10.5 becomes 10 and 409.9 becomes 409, while 0.5 and 410 give 11.
    return v >= 1 && v < 410 ? int(v) : 11;
}

// Boolean attributes; an element without "val" is set ("<b/>").
bool flag(const char** attributes) {
    const char* v = attribute(attributes, "val");
    return !v || std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0 || std::strcmp(v, "on") == 0;
}

// Takes six or eight hexadecimal digits; the masks drop the leading pair of the longer form, so
// "FF336699" gives 0x33, 0x66 and 0x99. A missing text, another length or a wrong digit gives 0.
int hexColor(const char* text) {
    if (!text) return 0;
    const size_t n = std::strlen(text);
    if (n != 6 && n != 8) return 0;
    unsigned v = 0;
    auto [p, ec] = std::from_chars(text, text + n, v, 16);
    if (ec != std::errc() || p != text + n) return 0;
    return packColor(int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255));
}

// The position in the table is the code, so the order of the names matters: "solid" is 1 and
// "gray125" is 17. A name inserted in the middle would shift the codes after it. A missing or
// unknown name counts as "none".
int patternCode(const char* name) {
    static const char* const kNames[] = {"none",         "solid",         "mediumGray",      "darkGray",
                                         "lightGray",    "darkHorizontal", "darkVertical",   "darkDown",
                                         "darkUp",       "darkGrid",      "darkTrellis",     "lightHorizontal",
                                         "lightVertical", "lightDown",    "lightUp",         "lightGrid",
                                         "lightTrellis", "gray125",       "gray0625"};
    if (!name) return 0;
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (std::strcmp(name, kNames[i]) == 0) return i;
    return 0;
}

// Coded by position like patternCode(): "thin" is 1 and "slantDashDot" is 13. A side without a
// style gets 0, the code of "none".
int borderCode(const char* name) {
    static const char* const kNames[] = {"none",       "thin",         "medium",     "dashed",
                                         "dotted",     "thick",        "double",     "hair",
                                         "mediumDashed", "dashDot",    "mediumDashDot", "dashDotDot",
                                         "mediumDashDotDot", "slantDashDot"};
    if (!name) return 0;
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (std::strcmp(name, kNames[i]) == 0) return i;
    return 0;
}

int alignHCode(const char* name) {
    static const char* const kNames[] = {"general", "left",    "center", "right",
                                         "fill",    "justify", "centerContinuous", "distributed"};
    if (!name) return 0;
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (std::strcmp(name, kNames[i]) == 0) return i;
    return 0;
}

int alignVCode(const char* name) {
    static const char* const kNames[] = {"top", "center", "bottom", "justify", "distributed"};
    // The fallback is 2, the position of "bottom", because 0 would mean "top".
    if (!name) return 2;
    for (int i = 0; i < int(std::size(kNames)); ++i)
        if (std::strcmp(name, kNames[i]) == 0) return i;
    return 2;
}

}  // namespace

// ---- relationships and the workbook -----------------------------------------------------------

void RelationshipsHandler::start(std::string_view name, const char** attributes) {
    if (name != "Relationship") return;
    const char* id = attribute(attributes, "Id");
    const char* type = attribute(attributes, "Type");
    const char* target = attribute(attributes, "Target");
    const char* mode = attribute(attributes, "TargetMode");
    // An external target lies outside the package and names no member to read, so it is dropped. A
    // missing type is kept as an empty text, which matches no type looked for later.
    if (!id || !target || (mode && std::strcmp(mode, "External") == 0)) return;
    relationships.push_back({id, type ? type : "", target});
}

// Folder and target are split at the slashes onto one stack, where ".." takes the last piece off:
// "xl/worksheets" with "../media/a.png" gives "xl/media/a.png". A target with a leading slash
// skips the folder, and the result has no leading slash, as zip members are named.
std::string resolveTarget(const std::string& partFolder, const std::string& target) {
    std::vector<std::string> parts;
    auto push = [&](const std::string& path) {
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            std::string piece = path.substr(start, slash - start);
            if (piece == "..") {
                if (parts.empty()) return false;
                parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.push_back(piece);
            }
            start = slash + 1;
        }
        return true;
    };
    if (target.empty() || target[0] != '/') {
        if (!push(partFolder)) return {};
    }
    if (!push(target)) return {};
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

void WorkbookHandler::start(std::string_view name, const char** attributes) {
    // The count before the increment is the number of open ancestors: 0 for the root, 1 for its
    // children. end() takes one off again for each element.
    const int depth = depth_++;
    if (name == "workbookPr" && depth == 1) {
        const char* v = attribute(attributes, "date1904");
        date1904 = v && (std::strcmp(v, "1") == 0 || std::strcmp(v, "true") == 0);
    } else if (name == "sheet") {
        SheetEntry entry;
        if (const char* n = attribute(attributes, "name")) {
            entry.name = n;
            entry.hasName = true;
        }
        if (const char* id = attribute(attributes, "id")) entry.relationshipId = id;
        // An entry is kept even without a name or relationship id, because the order of the
        // entries becomes the order of the book's sheets.
        sheets.push_back(std::move(entry));
    }
}

// ---- shared strings ---------------------------------------------------------------------------

void SharedStringsHandler::start(std::string_view name, const char**) {
    if (name == "si") {
        inItem_ = true;
        current_.clear();
    } else if (name == "rPh") {
        ++phonetic_;  // reading aids of East Asian text are not part of it
    } else if (name == "t" && inItem_ && phonetic_ == 0) {
        // Each run of a rich text brings its own t, and all of them go into current_: the runs
        // "ab" and "c" give "abc".
        inText_ = true;
    }
}

void SharedStringsHandler::end(std::string_view name) {
    if (name == "si" && inItem_) {
        // An empty item is stored too, since cells name texts by position and a skipped one would
        // shift those after it.
        texts_.push_back(std::move(current_));
        current_.clear();
        inItem_ = false;
    } else if (name == "rPh" && phonetic_ > 0) {
        --phonetic_;
    } else if (name == "t") {
        inText_ = false;
    }
}

void SharedStringsHandler::text(const char* text, int length) {
    // The parser may deliver one text in several calls, so the pieces are appended.
    if (inText_) current_.append(text, size_t(length));
}

// ---- the theme --------------------------------------------------------------------------------

void ThemeHandler::start(std::string_view name, const char** attributes) {
    if (name == "clrScheme") {
        inScheme_ = true;
        // Depth counts from the scheme: its children at depth 1 are the colour slots, and an
        // element at depth 2 holds a slot's value. Deeper elements are counted but not read.
        depth_ = 0;
        return;
    }
    if (!inScheme_) return;
    ++depth_;
    // The slot is added as 0 before its value is known, so a colour written in a form not read
    // here still holds its place and later indexes stay right.
    if (depth_ == 1) scheme_.push_back(0);
    else if (depth_ == 2 && !scheme_.empty()) {
        if (name == "srgbClr") scheme_.back() = hexColor(attribute(attributes, "val"));
        else if (name == "sysClr") scheme_.back() = hexColor(attribute(attributes, "lastClr"));
    }
}

void ThemeHandler::end(std::string_view name) {
    if (name == "clrScheme") {
        inScheme_ = false;
        // The swaps below work on a copy, so scheme_ stays in the file's order.
        colors = scheme_;
        // Cells count light before dark within the first two pairs.
        if (colors.size() >= 2) std::swap(colors[0], colors[1]);
        if (colors.size() >= 4) std::swap(colors[2], colors[3]);
        return;
    }
    if (inScheme_ && depth_ > 0) --depth_;
}

// ---- styles -----------------------------------------------------------------------------------

int StylesHandler::colorOf(const char** attributes) const {
    // The first attribute present in this order decides, even when its value is unusable and gives
    // 0. An rgb or theme reference yields a packed colour, while indexed passes the index itself
    // through.
    if (const char* rgb = attribute(attributes, "rgb")) return hexColor(rgb);
    if (const char* indexed = attribute(attributes, "indexed")) {
        const long long i = number(indexed, 0);
        return i > 0 && i < 32767 ? int(i) : 0;
    }
    if (const char* theme = attribute(attributes, "theme")) {
        const long long i = number(theme, -1);
        return i >= 0 && i < int64_t(theme_.size()) ? theme_[size_t(i)] : 0;
    }
    const char* automatic = attribute(attributes, "auto");
    return automatic && std::strcmp(automatic, "1") == 0 ? 64 : 0;
}

void StylesHandler::start(std::string_view name, const char** attributes) {
    // Copies: the stack may move its texts when it grows.
    const std::string parent = stack_.empty() ? std::string() : stack_.back();
    // Both ancestors are read before the element itself goes on the stack. They tell an entry of
    // the font list from a font inside another structure, which must not be added to fonts.
    const std::string grand = stack_.size() < 2 ? std::string() : stack_[stack_.size() - 2];
    stack_.emplace_back(name);
    if (name == "numFmt" && parent == "numFmts") {
        const long long id = number(attribute(attributes, "numFmtId"), -1);
        const char* code = attribute(attributes, "formatCode");
        if (id >= 0 && id < 100000 && code) custom.emplace_back(int(id), code);
    } else if (name == "font" && parent == "fonts") {
        fonts.emplace_back();
    } else if (parent == "font" && grand == "fonts" && !fonts.empty()) {
        Font& f = fonts.back();
        if (name == "b") f.bold = flag(attributes);
        else if (name == "i") f.italic = flag(attributes);
        else if (name == "strike") f.strikeOut = flag(attributes);
        else if (name == "u") {
            const char* v = attribute(attributes, "val");
            f.underline = !v || std::strcmp(v, "none") != 0;
        } else if (name == "sz") f.size = fontSize(attribute(attributes, "val"));
        else if (name == "color") f.color = colorOf(attributes);
        else if (name == "name") {
            if (const char* v = attribute(attributes, "val")) f.name = v;
        }
    } else if (name == "fill" && parent == "fills") {
        fills_.emplace_back();
    } else if (name == "patternFill" && grand == "fills" && !fills_.empty()) {
        fills_.back().pattern = patternCode(attribute(attributes, "patternType"));
    } else if ((name == "fgColor" || name == "bgColor") && grand == "fill" && !fills_.empty()) {
        (name == "fgColor" ? fills_.back().foreground : fills_.back().background) = colorOf(attributes);
    } else if (name == "border" && parent == "borders") {
        borders_.emplace_back();
        // side_ points into an element of borders_, which may move when the vector grows, so it is
        // dropped before a new border is filled.
        side_ = nullptr;
    } else if (parent == "border" && grand == "borders" && !borders_.empty()) {
        Borders& b = borders_.back();
        // A child that is none of the four sides, such as diagonal, sets side_ to null, so that
        // its colour does not land on the side before it.
        side_ = name == "left" || name == "start" ? &b.left
                : name == "right" || name == "end" ? &b.right
                : name == "top"                    ? &b.top
                : name == "bottom"                 ? &b.bottom
                                                   : nullptr;
        if (side_) side_->style = borderCode(attribute(attributes, "style"));
    } else if (name == "color" && side_ && grand == "border") {
        side_->color = colorOf(attributes);
    } else if (name == "xf" && parent == "cellXfs") {
        Format f;
        f.numFormat = int(number(attribute(attributes, "numFmtId"), 0));
        Pending p{int(number(attribute(attributes, "fontId"), 0)), int(number(attribute(attributes, "fillId"), 0)),
                  int(number(attribute(attributes, "borderId"), 0))};
        if (f.numFormat < 0 || f.numFormat >= 100000) fail("a cell format names number format " + std::to_string(f.numFormat));
        formats.push_back(f);
        // pending_ grows in step with formats, because resolve() reads the same position in both.
        pending_.push_back(p);
    } else if (name == "alignment" && parent == "xf" && grand == "cellXfs" && !formats.empty()) {
        formats.back().alignH = alignHCode(attribute(attributes, "horizontal"));
        formats.back().alignV = alignVCode(attribute(attributes, "vertical"));
    }
}

void StylesHandler::end(std::string_view name) {
    if (!stack_.empty()) stack_.pop_back();
    if (name == "left" || name == "right" || name == "top" || name == "bottom" || name == "start" || name == "end")
        side_ = nullptr;
}

bool StylesHandler::resolve() {
    for (size_t i = 0; i < formats.size(); ++i) {
        const Pending& p = pending_[i];
        Format& f = formats[i];
        // A workbook without fonts, fills or borders at all is tolerated;
        // an index into a list that exists must hit it.
        auto check = [&](int index, size_t count, const char* what) {
            // With 3 fonts, index 2 passes and 3 fails; with none, 0 passes and 1 fails. A false
            // result can mean a failure or an empty list, which is why failure() is asked after
            // each check.
            if (index < 0 || (count > 0 && size_t(index) >= count) || (count == 0 && index != 0)) {
                fail("cell format " + std::to_string(i) + " names " + what + " " + std::to_string(index) + " of " +
                     std::to_string(count));
                return false;
            }
            return count > 0;
        };
        // -1 marks a format without a font, for a workbook that lists none. Fill and border fields
        // keep their defaults in the same case.
        f.font = check(p.font, fonts.size(), "font") ? p.font : -1;
        if (!failure().empty()) return false;
        if (check(p.fill, fills_.size(), "fill")) {
            const Fill& fill = fills_[size_t(p.fill)];
            f.fillPattern = fill.pattern;
            f.patternForeground = fill.foreground;
            f.patternBackground = fill.background;
        }
        if (!failure().empty()) return false;
        if (check(p.border, borders_.size(), "border")) {
            const Borders& b = borders_[size_t(p.border)];
            f.left = b.left;
            f.right = b.right;
            f.top = b.top;
            f.bottom = b.bottom;
        }
        if (!failure().empty()) return false;
    }
    return true;
}

}  // namespace platform::Spreadsheet::detail
