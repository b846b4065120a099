#include "app/Model/DataTable/OtherDocuments/KRConvertQIFDocument.h"

#include <algorithm>
#include <cctype>

#include "app/Model/DataTable/OtherDocuments/KROtherDocumentFile.h"

namespace {

// Splits at "\n", "\r\n" and "\r"; a final line break ends the last line.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// What the records after a header line ("!Type:Bank", "!Account") are.
// A full export holds, besides the transactions of its accounts, lists
// whose D and T lines are descriptions and kinds, not dates and amounts.
struct Section {
    // An unknown kind is read as transactions, the plain reading of the
    // format, and said.
    enum Kind { Transactions, Investments, List, Unknown } kind = Transactions;
    std::string name;  // a list's, in the plural; the header of an unknown kind
};

// None for a switch ("!Option:AutoSwitch", "!Clear:AutoSwitch"), which
// leaves the section as it is.
std::optional<Section> sectionOf(std::string_view header) {
    std::string h = lowered(trimmed(header));
    if (const size_t colon = h.find(':'); colon != std::string::npos)
        while (colon + 1 < h.size() && h[colon + 1] == ' ') h.erase(colon + 1, 1);  // "!Type: Bank"
    if (h.rfind("!option:", 0) == 0 || h.rfind("!clear:", 0) == 0) return std::nullopt;
    static const char* const transactions[] = {"!type:bank",  "!type:cash",  "!type:ccard",
                                               "!type:oth a", "!type:oth l", "!type:invoice"};
    for (const char* t : transactions)
        if (h == t) return Section{Section::Transactions, {}};
    if (h == "!type:invst") return Section{Section::Investments, {}};
    static const std::pair<const char*, const char*> lists[] = {
        {"!account", "accounts"},         {"!type:cat", "categories"},
        {"!type:class", "classes"},       {"!type:memorized", "memorized transactions"},
        {"!type:security", "securities"}, {"!type:payee", "payees"},
        {"!type:budget", "budgets"},      {"!type:prices", "prices"},
        {"!type:template", "templates"}};
    for (const auto& [header, name] : lists)
        if (h == header) return Section{Section::List, name};
    return Section{Section::Unknown, std::string(trimmed(header))};
}

bool digitsOnly(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An amount as a number's text with a decimal point. Commas are thousands
// separators ("-1,234.50"), unless the amount is written with a decimal
// comma, as exports in such locales are ("-1.234,50", "12,50"): a comma not
// followed by exactly three digits, or one after groups of points.
std::string amountOf(std::string_view text) {
    const std::string_view s = trimmed(text);
    const size_t comma = s.rfind(',');
    bool decimalComma = false;
    if (comma != std::string_view::npos && s.find('.', comma) == std::string_view::npos) {
        const std::string_view after = s.substr(comma + 1);
        std::string_view lead = s.substr(0, s.find_first_of(",."));
        if (!lead.empty() && (lead.front() == '-' || lead.front() == '+')) lead.remove_prefix(1);
        decimalComma = after.size() != 3 || !digitsOnly(after) || s.find('.') != std::string_view::npos || lead == "0";
    }
    std::string amount;
    for (char c : s) {
        if (decimalComma && c == '.') continue;
        if (c == ',') {
            if (decimalComma) amount += '.';
            continue;
        }
        amount += c;
    }
    return amount;
}

struct Record {
    std::optional<std::string> date, payee, amount, total, action, security;
    size_t firstLine = 0;  // from 1; 0 before any line
    bool begun = false;

    // One value per code and record: a repeated code keeps the first, so
    // that the three columns stay in step.
    static void keep(std::optional<std::string>& field, std::string_view value) {
        if (!field) field = std::string(value);
    }
    void read(std::string_view line, bool investment) {
        const std::string_view rest = line.substr(1);
        switch (line.front()) {
            case 'D': keep(date, rest); break;
            case 'P': keep(payee, rest); break;
            case 'T':
                if (!amount) amount = amountOf(rest);
                break;
            // A newer program's amount, where the record has no T line.
            case 'U':
                if (!total) total = amountOf(rest);
                break;
            case 'N':
                if (investment) keep(action, rest);
                break;
            case 'Y':
                if (investment) keep(security, rest);
                break;
            default: break;
        }
    }
    bool holdsNothing() const { return !date && !payee && !amount && !total && !action && !security; }
    // An investment without a payee is described by what was done with which
    // security ("ShrsIn Mutual Fund").
    std::string description() const {
        if (payee) return *payee;
        std::string d = action.value_or(std::string());
        if (security) d += (d.empty() ? "" : " ") + *security;
        return d;
    }
};

class Reader {
public:
    void line(std::string_view line, size_t number) {
        if (trimmed(line) == "^") return endRecord(number);
        if (line.empty()) return;
        if (line.front() == '!') {
            if (const auto next = sectionOf(line)) {
                if (record_.begun) endRecord(number - 1);
                section_ = *next;
                if (section_.kind == Section::List || section_.kind == Section::Unknown) noteSection(number);
            }
            return;
        }
        if (!record_.begun) {
            record_.begun = true;
            record_.firstLine = number;
        }
        if (readsTransactions()) record_.read(line, section_.kind == Section::Investments);
    }
    // A last record without its "^" is read too; a file that ends with "^"
    // has no further, empty record.
    void end(size_t lines) {
        if (record_.begun) endRecord(lines);
    }

    KRImportedColumns::Texts dates, payees, amounts;
    bool listsLeftOut() const { return !lists_.empty(); }
    std::vector<std::string> notes() const {
        std::vector<std::string> out;
        if (!lists_.empty())
            out.push_back("The lists of the file (" + lists_ + ") hold no transactions and were not imported.");
        out.insert(out.end(), unknown_.begin(), unknown_.end());
        if (empty_ > 0)
            out.push_back(std::to_string(empty_) + " record(s) hold no date, payee or amount (the first on line " +
                          std::to_string(firstEmpty_) + "); their rows are empty.");
        return out;
    }

private:
    bool readsTransactions() const { return section_.kind != Section::List; }
    void endRecord(size_t number) {
        if (readsTransactions()) {
            if (record_.holdsNothing() && empty_++ == 0) firstEmpty_ = record_.begun ? record_.firstLine : number;
            dates.push_back(record_.date.value_or(std::string()));
            payees.push_back(record_.description());
            amounts.push_back(record_.amount ? *record_.amount : record_.total.value_or(std::string()));
        }
        record_ = Record();
    }
    // Each kind of list once, with the line of its first header.
    void noteSection(size_t number) {
        const std::string where = " from line " + std::to_string(number);
        if (section_.kind == Section::Unknown) {
            unknown_.push_back("The records after \"" + section_.name + "\" on line " + std::to_string(number) +
                               " are of a kind not known here; they were read as transactions.");
            return;
        }
        if (std::find(listsSeen_.begin(), listsSeen_.end(), section_.name) != listsSeen_.end()) return;
        listsSeen_.push_back(section_.name);
        lists_ += (lists_.empty() ? "" : ", ") + section_.name + where;
    }

    Section section_;  // before any header the records are transactions
    Record record_;
    std::vector<std::string> listsSeen_, unknown_;
    std::string lists_;
    int64_t empty_ = 0;
    size_t firstEmpty_ = 0;
};

}  // namespace

std::optional<KRImportedColumns> KRConvertQIFBytes(std::string_view bytes) {
    const std::optional<std::string> text = KROtherDocumentFile::decodeText(bytes);
    if (!text) return std::nullopt;
    const std::vector<std::string_view> lines = linesOf(*text);
    KRImportedColumns result;
    if (lines.size() < 2) {
        result.columns = {KRImportedColumns::Texts{}, KRImportedColumns::Texts{}, KRImportedColumns::Texts{}};
        result.masks.resize(3);
        return result;
    }
    // The first line is the file's type line ("!Type:Bank"); it is read as
    // a header like the others, so that a full export's first list is known
    // as a list and a file without one loses no record.
    Reader reader;
    for (size_t i = 0; i < lines.size(); ++i) reader.line(lines[i], i + 1);
    reader.end(lines.size());
    result.notes = reader.notes();
    // A file of lists alone (a category list) holds no column to import.
    if (reader.dates.empty() && reader.listsLeftOut()) return result;
    result.headers = {"Date", "Description", "Amount"};
    result.columns = {std::move(reader.dates), std::move(reader.payees), std::move(reader.amounts)};
    result.masks.resize(3);
    // The three are texts as the file writes them, wherever they go: a
    // number or date column they fill (a template's) becomes a text column
    // rather than reading "01/15/2020" as a division or a payee as nothing.
    result.binary = true;
    return result;
}

std::optional<KRImportedColumns> KRConvertQIFDocument(const std::string& path) {
    const std::optional<std::string> bytes = KROtherDocumentFile::readWhole(path);
    if (!bytes) return std::nullopt;
    return KRConvertQIFBytes(*bytes);
}
