/*
 * Splits text lines into columns of strings. convertLinesToColumns trims the range to its first
 * and last content lines, picks one separator for the whole text, tries the first line as titles,
 * and then feeds the records through Splitter into Builder. A LineSource cursor is shared by the
 * title reader, the splitters and the main loop, so a line taken to finish a quoted value is not
 * read again as a record. The two number tests at the end are separate: both try a parser on the
 * text first, then fall back to writtenNumberForm.
 */
#include "app/Model/DataTable/Import/KRTextLinesToColumns.h"

#include "app/Foundation/Utilities/ColumnKinds/KRColumnKindGuess.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

#include "platform/Formatters/PlatformText.h"
#include "platform/UI/Application.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

using Mode = KRTextLinesToColumns::Mode;

bool isComment(const std::string& line) { return !line.empty() && line[0] == '#'; }
bool isContent(const std::string& line) { return !line.empty() && !isComment(line); }

// Comma mode also splits at tabs, since a tab may first appear past the part of the text that
// separatorMode looks at. The separators are all ASCII, so the byte splitter cannot cut a UTF-8
// sequence in two.
bool isSeparator(char32_t c, Mode mode) {
    switch (mode) {
        case Mode::Tab: return c == '\t';
        case Mode::Bar: return c == '|';
        case Mode::Semicolon: return c == ';';
        case Mode::Comma: return c == ',' || c == '\t';
        case Mode::Blanks: return c == '\t' || c == ' ' || c == ',' || c == ';';
    }
    return false;
}

bool skipsLeadingSpaces(Mode mode) { return mode == Mode::Tab || mode == Mode::Comma || mode == Mode::Blanks; }

std::u32string decode(std::string_view s) { return platform::codePointsFromUTF8(s); }
std::string encode(std::u32string_view s) { return platform::utf8FromCodePoints(s); }

bool isASCII(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The lines a quoted value may continue onto, shared by both splitters:
// the next non-empty line of the range, which is then used up.
struct LineSource {
    std::vector<std::string>& lines;
    size_t next;  // the first line not yet read
    size_t last;  // the last line of the range
    bool release; // empty the lines as they are converted

    // The pointer goes into `lines`, so the caller must copy the text before that entry is emptied
    // or the vector changes. Null means the range is used up.
    const std::string* take() {
        while (next <= last && lines[next].empty()) ++next;
        if (next > last) return nullptr;
        return &lines[next++];
    }
};

// Splits one record, in text of unit T (char for bytes, char32_t for
// characters), into values; `onValue` answers false to stop early.
template <class T>
class Splitter {
public:
    using String = std::basic_string<T>;
    Splitter(String text, Mode mode, bool characters, bool titleRow, LineSource* more)
        : text_(std::move(text)), mode_(mode), characters_(characters), titleRow_(titleRow), more_(more) {}

    template <class F>
    void split(F&& onValue) {
        // Each round reads one value and then steps over the unit that ended it. A separator at
        // the very end therefore gives no further value: "a,b," gives "a" and "b", while "a,,b"
        // gives "a", "" and "b".
        size_t p = 0;
        while (p < text_.size()) {
            bool quoted = false;
            String value;
            if (characters_) {
                while (p < text_.size() && (text_[p] == '\r' || text_[p] == '\n' || text_[p] == 0x2028)) ++p;
                if (p >= text_.size()) break;
            }
            if (text_[p] == '\t') {
                // an empty value; the tab is the separator
            } else {
                skipSpaces(p);
                if (p < text_.size() && text_[p] == '"') {
                    value = quotedValue(p);
                    quoted = true;
                    if (!characters_) {
                        while (p < text_.size() && !isSeparator(static_cast<char32_t>(static_cast<unsigned char>(text_[p])), mode_)) ++p;
                    }
                } else {
                    size_t start = p;
                    while (p < text_.size() && !isSeparator(unit(p), mode_)) ++p;
                    value = text_.substr(start, p - start);
                }
            }
            // A cell holding just a no-break space (0xA0) becomes empty, unless it was quoted or
            // stands in the title row.
            if (characters_ && !titleRow_ && !quoted && value.size() == 1 && (value[0] == ' ' || value[0] == 0xA0))
                value.clear();
            if (!onValue(value)) return;
            if (p < text_.size()) ++p;
        }
    }

private:
    char32_t unit(size_t p) const {
        if constexpr (sizeof(T) == 1) return static_cast<unsigned char>(text_[p]);
        else return text_[p];
    }

    // p must be inside the text, because Blanks mode looks at unit(p) before any range check.
    void skipSpaces(size_t& p) const {
        if (!characters_) {
            if (skipsLeadingSpaces(mode_))
                while (p < text_.size() && text_[p] == ' ') ++p;
            return;
        }
        if (mode_ != Mode::Blanks) {
            while (p < text_.size() && text_[p] == ' ') ++p;
        } else if (isSeparator(unit(p), mode_)) {
            // In blanks mode spaces are passed over only where the value
            // would otherwise be empty.
            while (p < text_.size() && text_[p] == ' ') ++p;
        }
    }

    // Reads from the opening quote at p; leaves p after the closing quote.
    String quotedValue(size_t& p) {
        ++p;
        if (p >= text_.size()) return String();  // a quote that ends its line
        String value;
        while (true) {
            while (p < text_.size()) {
                if (text_[p] == '"') {
                    // A doubled quote stands for one quote inside the value: "a""b" gives a"b.
                    if (p + 1 < text_.size() && text_[p + 1] == '"') {
                        value.push_back('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    return value;
                }
                value.push_back(text_[p++]);
            }
            // The line ended inside the quotes: the value goes on on the next line.
            const std::string* next = more_ ? more_->take() : nullptr;
            if (!next) return value;
            // The line break is stored as three characters, a backslash, an n and a space, so the
            // value stays on one line.
            static const T joint[] = {'\\', 'n', ' '};
            value.append(joint, joint + 3);
            if constexpr (sizeof(T) == 1) text_ += *next;
            else text_ += decode(*next);
        }
    }

    String text_;
    Mode mode_;
    bool characters_;
    bool titleRow_;
    LineSource* more_;
};

// A title whose closing quote stands at the start of the next line ends in the joint: Height\n
// followed by a space becomes Height.
std::string trimJoint(std::string value) {
    if (value.size() >= 3 && value.compare(value.size() - 3, 3, "\\n ") == 0) value.resize(value.size() - 3);
    return value;
}

// Titles separated by runs of three spaces.
std::vector<std::string> tripleSpaceTitles(const std::string& line) {
    std::vector<std::string> titles;
    size_t p = 0;
    while (p < line.size()) {
        while (p < line.size() && line[p] == ' ') ++p;
        if (p >= line.size()) break;
        // One or two spaces stay inside a title, so "First name   Age" gives "First name" and
        // "Age".
        size_t end = line.find("   ", p);
        if (end == std::string::npos) end = line.size();
        titles.push_back(line.substr(p, end - p));
        p = end;
    }
    return titles;
}

// Collects values by column, while `row` counts the rows finished so far. Columns may end up with
// unequal lengths, because rows missing at the end are not filled.
struct Builder {
    std::vector<KRTextLinesToColumns::Column> columns;
    std::vector<std::string> titles;
    size_t row = 0;

    void add(size_t k, std::string value) {
        // A column comes into being with its first cell, so a title with no cell under it gives no
        // column. Titles A, B and C over rows of two values leave two columns; a column past the
        // last title stays unnamed.
        if (k >= columns.size()) {
            columns.resize(k + 1);
            for (size_t i = 0; i < columns.size(); ++i)
                if (!columns[i].name && i < titles.size() && columns[i].strings.empty()) columns[i].name = titles[i];
        }
        auto& strings = columns[k].strings;
        // Rows that had no cell here are filled with empty strings first, which keeps index equal
        // to row: a first value in row 3, counted from 0, lands at index 3.
        if (strings.size() < row) strings.resize(row);
        strings.push_back(std::move(value));
    }
};

// Splits the record that starts at line `index`; further lines a quoted
// value runs on to are taken from `source`.
void splitRecord(const std::string& line, Mode mode, LineSource& source, Builder& builder) {
    size_t k = 0;
    auto store = [&](auto value) {
        if constexpr (std::is_same_v<decltype(value), std::string>) builder.add(k++, std::move(value));
        else builder.add(k++, encode(value));
        return true;
    };
    // Only the record's first line is tested. A continuation line with other characters is then
    // appended as UTF-8 bytes and passes through unchanged.
    if (isASCII(line)) Splitter<char>(line, mode, false, false, &source).split(store);
    else Splitter<char32_t>(decode(line), mode, true, false, &source).split(store);
}

// The title row: its values when none is a plain number or a date, else
// none. A title cell is not evaluated: "e" and "pi" are titles.
std::optional<std::vector<std::string>> readTitles(const std::string& line, Mode mode, LineSource& source) {
    std::vector<std::string> titles;
    bool number = false;
    Splitter<char32_t>(decode(line), mode, true, true, &source).split([&](const std::u32string& value) {
        std::string text = trimJoint(encode(value));
        if (KRColumnKindGuess::isPlainNumber(text) ||
            KRColumnKindGuess::dateFormOf(text) != KRColumnKindGuess::DateForm::None) {
            // One number or date settles it, so the splitter is stopped. Lines may already have
            // been taken from the source for a quoted cell by then.
            number = true;
            return false;
        }
        titles.push_back(std::move(text));
        return true;
    });
    if (number) return std::nullopt;
    // Blanks mode has cut the titles at single spaces. Where the line has a run of three, it is
    // cut again from the raw text, so that titles may hold spaces. The test above has already seen
    // the single words: "Year 1990   Age" is no title row.
    if (mode == Mode::Blanks && line.find("   ") != std::string::npos) titles = tripleSpaceTitles(line);
    return titles;
}

bool isCurrencySign(char32_t c) { return c == '$' || c == 0xA3 || c == 0x20AC; }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

bool evaluatesToNumber(std::string_view text) {
    VQExprValue v = VQExpression::evaluateNumberFromString(std::string(text));
    return v.isNumber();
}

// strtod in the C locale over `text`: how many bytes it read.
size_t plainNumberLength(const std::string& text) {
    // The locale is made once, on first use, and kept from then on. It makes "." the decimal point
    // whatever the user's locale says.
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const char* start = text.c_str();
    char* end = nullptr;
    strtod_l(start, &end, c);
    return static_cast<size_t>(end - start);
}

bool onlySpacesFrom(const std::u32string& t, size_t p) {
    for (; p < t.size(); ++p)
        if (t[p] != ' ') return false;
    return true;
}

// The written form of a number: currency sign, sign, point, digits and
// thousands groups. `afterPoint` decides digits that are followed by ".".
template <class AfterPoint>
bool writtenNumberForm(const std::u32string& t, AfterPoint afterPoint) {
    size_t first = 0;
    while (first < t.size() && t[first] == ' ') ++first;
    // j finds the first sign, point or digit. Only a currency sign and spaces may stand between
    // the leading spaces and j, so "$ -5" passes and "USD 5" does not.
    size_t j = first;
    while (j < t.size() && !(t[j] == '+' || t[j] == '-' || t[j] == '.' || isDigit(t[j]))) ++j;
    if (j >= t.size()) return false;
    if (j != first && !(isCurrencySign(t[first]) && onlySpacesFrom(t.substr(0, j), first + 1))) return false;
    size_t p = j;
    if (t[p] == '+' || t[p] == '-') {
        if (++p >= t.size()) return false;
    }
    if (t[p] == '.') {
        if (++p >= t.size()) return false;
    }
    const size_t digits = p;
    while (p < t.size() && isDigit(t[p])) ++p;
    if (p >= t.size()) return true;
    char32_t c = t[p];
    // The callback gets the text from the first digit on: "$12.50" hands over "12.50".
    if (c == '.') return afterPoint(t.substr(digits));
    if (c == 'e' || c == 'E') return false;
    if (c == ' ') return onlySpacesFrom(t, p);
    if (c != ',') return false;
    while (p < t.size() && t[p] == ',') {
        ++p;
        if (p >= t.size()) return true;  // a single comma at the end
        size_t groupStart = p;
        while (p < t.size() && isDigit(t[p])) ++p;
        // Groups after a comma need exactly three digits, while the length of the first group is
        // not checked. "1,234.50" reads 234, then the decimals, and passes; "1,23" fails.
        if (p - groupStart != 3) return false;
        if (p >= t.size()) return true;
        if (t[p] == '.') {
            ++p;
            while (p < t.size() && isDigit(t[p])) ++p;
            return onlySpacesFrom(t, p);
        }
        if (t[p] == ' ') return onlySpacesFrom(t, p);
    }
    return false;
}

}  // namespace

platform::PropertyList KRTextLinesToColumns::Column::copyDictionary() const {
    platform::PropertyList::Array items;
    items.reserve(strings.size());
    for (const auto& s : strings) items.push_back(platform::PropertyList::string(s));
    platform::PropertyList::Dictionary properties = {{"Type", platform::PropertyList::string("String")},
                                           {"Value Type", platform::PropertyList::integer(1)},
                                           {"Display", platform::PropertyList::integer(0)},
                                           {"Open", platform::PropertyList::integer(0)},
                                           {"Show", platform::PropertyList::integer(1)}};
    if (name) properties.emplace_back("Name", platform::PropertyList::string(*name));
    return platform::PropertyList::dictionary({{"Strings", platform::PropertyList::array(std::move(items))},
                                     {"Properties", platform::PropertyList::dictionary(std::move(properties))}});
}

KRTextLinesToColumns::Mode KRTextLinesToColumns::separatorMode(const std::vector<std::string>& lines, size_t first,
                                                               size_t last) {
    if (lines[first].find('\t') != std::string::npos) return Mode::Tab;
    std::optional<Mode> candidate;
    size_t scanned = 0;
    for (size_t i = 0; i <= last; ++i) {
        const std::string& line = lines[i];
        if (line.find('\t') != std::string::npos) return Mode::Tab;
        // The first line with a bar, semicolon or comma settles the candidate, in that order of
        // preference within the line. The scan still goes on, since a later tab beats it.
        if (!candidate) {
            if (line.find('|') != std::string::npos) candidate = Mode::Bar;
            else if (line.find(';') != std::string::npos) candidate = Mode::Semicolon;
            else if (line.find(',') != std::string::npos) candidate = Mode::Comma;
        }
        scanned += line.size();
        if (scanned >= 1000) break;
    }
    return candidate.value_or(Mode::Blanks);
}

std::optional<std::vector<KRTextLinesToColumns::Column>> KRTextLinesToColumns::convertLinesToColumns(
    std::vector<std::string>& lines, VQProgress* progress) {
    size_t first = 0;
    while (first < lines.size() && !isContent(lines[first])) ++first;
    if (first >= lines.size()) return std::vector<Column>{};
    // The walk back needs no lower bound, since line `first` is content and stops it.
    size_t last = lines.size() - 1;
    while (!isContent(lines[last])) --last;
    const size_t lineCount = last + 1;
    const Mode mode = separatorMode(lines, first, last);
    const bool release = lineCount > 1000;

    Builder builder;
    LineSource source{lines, first + 1, last, release};
    size_t firstData = first;
    if (auto titles = readTitles(lines[first], mode, source)) {
        size_t next = source.next;
        while (next <= last && lines[next].empty()) ++next;
        if (next > last) {
            // A text of one line is kept as data even when it reads as titles, because firstData
            // still points at it.
            if (lineCount != 1) {
                platform::Application::beep();
                return std::nullopt;
            }
        } else {
            builder.titles = std::move(*titles);
            firstData = next;
        }
    }

    // Needed after readTitles, which may have moved the cursor past lines that a quoted cell took.
    // When the titles were refused, this goes back to the first line and reads it as data.
    source.next = firstData;
    while (source.next <= last) {
        const size_t index = source.next++;
        if (progress) progress->updatePercentage(static_cast<float>(static_cast<double>(index) / lineCount));
        // Aborting returns the columns read so far rather than none. The question is asked only at
        // lines whose index is a multiple of 100.
        if (progress && index % 100 == 0 && progress->userHasAborted()) break;
        if (isComment(lines[index])) continue;
        // An empty line gives no values but still counts as a row, whereas a comment line counts
        // for nothing. Empty lines inside an open quote are skipped by LineSource and add no row.
        if (!lines[index].empty()) splitRecord(lines[index], mode, source, builder);
        ++builder.row;
        // The text of a large paste or file goes while its columns grow.
        if (release)
            for (size_t i = index; i < source.next; ++i) std::string().swap(lines[i]);
    }
    return std::move(builder.columns);
}

bool KRTextLinesToColumns::understandThisStringAsNumber(std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos) return false;
    if (evaluatesToNumber(text)) return true;
    return writtenNumberForm(decode(text), [](const std::u32string& rest) { return evaluatesToNumber(encode(rest)); });
}

bool KRTextLinesToColumns::understandThisStringAsNumberWithoutExpression(std::string_view text) {
    std::u32string t = decode(text);
    if (t.find(0xFFFD) != std::u32string::npos) return false;
    size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    std::string rest(text.substr(first));
    size_t read = plainNumberLength(rest);
    // A currency sign stops strtod at once, so "$5" ends here and writtenNumberForm sees only text
    // that begins like a number.
    if (read == 0) return false;
    // Only spaces may follow the number: "12 " passes here. "1,234.5" is read up to the comma and
    // goes on to the written form.
    if (rest.find_first_not_of(' ', read) == std::string::npos) return true;
    return writtenNumberForm(t, [](const std::u32string& digits) {
        std::string s = encode(digits);
        size_t start = s.find_first_not_of(' ');
        if (start == std::string::npos) return false;
        s = s.substr(start);
        size_t n = plainNumberLength(s);
        return n > 0 && s.find_first_not_of(' ', n) == std::string::npos;
    });
}
