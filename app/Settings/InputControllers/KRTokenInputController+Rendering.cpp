// Token texts: markup parsing, rendering, number and date formats, maps,
// the plain text form and the questions about what a token holds.
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRStyleInputSource.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "app/Settings/InputControllers/KRTokenNames.h"
#include "app/Foundation/Utilities/KRDateConverters.h"
#include "app/Settings/InputControllers/KRVariableLink.h"
#include "platform/Formatters/PlatformDateFormatter.h"
#include "shared/Inputs/VQCurrencyFormatter.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/VQExpression/Expression/VQExpression.h"

using namespace KRTokenKey;
using KRTokens::has;
using KRTokens::integer;
using KRTokens::text;

namespace {

// The tags are matched exactly, case included, so "<label>" stays plain text. Each closing tag is
// searched for from its opening tag onwards.
constexpr std::string_view kLabelOpen = "<Label>";
constexpr std::string_view kLabelClose = "</Label>";
constexpr std::string_view kParameterOpen = "<Parameter>";
constexpr std::string_view kParameterClose = "</Parameter>";

// The typesetter's "_" and "^" taken literally.
std::string disableUnderscoreAndCaret(const std::string& value) {
    // Most texts hold neither character and come back unchanged. Otherwise each one gets a
    // backslash in front: "a_b^2" becomes "a\_b\^2". A backslash already in the text is not
    // treated specially.
    if (value.find_first_of("_^") == std::string::npos) return value;
    std::string out;
    out.reserve(value.size() + 8);
    for (char c : value) {
        if (c == '_' || c == '^') out += '\\';
        out += c;
    }
    return out;
}

// Maps parsed once per text, shared by every token input. Only maps that
// are expressions in x alone are kept; the cache starts over when it grows
// large, so a long session does not grow it without end.
class MapCache {
public:
    // Returns null both for a text that does not parse and for one whose unknowns are not exactly
    // x. A constant such as "5" is refused as well, because it has no unknown. Refusals are not
    // stored, so a bad map is parsed again at each call.
    VQExpression::Ptr find(const std::string& map) {
        {
            // The inner block ends the lock before the parse. The mutex is not recursive, so
            // holding it until the second guard below would deadlock, and parsing under it would
            // make other threads wait.
            std::lock_guard<std::mutex> guard(lock_);
            auto it = entries_.find(map);
            if (it != entries_.end()) return it->second;
        }
        VQExpression::Ptr parsed = VQExpression::createFromString(map);
        if (!parsed) return nullptr;
        std::set<std::string> names = parsed->unknowns();
        if (names.size() != 1 || *names.begin() != "x") return nullptr;
        std::lock_guard<std::mutex> guard(lock_);
        // The check comes before the insert, so the map never holds more than 1024 entries:
        // storing into a full cache empties it and leaves just the new map.
        if (entries_.size() >= kMaxEntries) entries_.clear();
        // Two threads may parse the same text at once, as the lock was released in between. The
        // emplace then keeps the first entry, and the second caller still gets its own equivalent
        // expression.
        entries_.emplace(map, parsed);
        return parsed;
    }
    void clear() {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.clear();
    }

private:
    static constexpr size_t kMaxEntries = 1024;
    std::mutex lock_;
    std::map<std::string, VQExpression::Ptr> entries_;
};

// A function-local static is built on first use, and the language makes that safe when several
// threads arrive together.
MapCache& mapCache() {
    static MapCache cache;
    return cache;
}

// The message takes the place of the number in the finished text, so a map that cannot be used
// shows up where the value would stand.
std::string invalidMap(const platform::PropertyList& token) { return "{\\red invalid map (" + text(token, kMap) + ")}"; }

// The number format a token names: 4 significant digits without "Digits".
std::shared_ptr<VQNumberFormatter> numberFormatterFor(const platform::PropertyList& token) {
    // Without a digit count the scientific and fixed marks have no effect. With one, scientific
    // wins over fixed, and a token with neither mark gets significant digits, held to the range -1
    // to 100, so a count of 250 becomes 100.
    std::optional<int64_t> digits = integer(token, kDigits);
    std::shared_ptr<VQNumberFormatter> f;
    if (!digits)
        f = VQNumberFormatter::createWithSignificantDigits(4);
    else if (has(token, kScientific))
        f = VQNumberFormatter::createWithScientificNotationDigits(*digits);
    else if (has(token, kFixed))
        f = VQNumberFormatter::createWithFixedDigitsAfterDecimal(*digits);
    else
        f = VQNumberFormatter::createWithSignificantDigits(static_cast<int32_t>(std::clamp<int64_t>(*digits, -1, 100)));
    f->setFancyExponent(true);
    f->setUseUnicodeMinus(true);
    if (has(token, kSkipLeadingZero)) f->setSkipLeadingZero();
    return f;
}

// The separators a format uses; none keeps the formatter's own.
struct Separators {
    // Used for plain numbers, while the next two fields are read for currency and the last one
    // again for plain numbers. They are separate so that a caller can set the thousands separator
    // of one kind and leave the other alone.
    std::optional<std::string> decimal;
    std::optional<std::string> thousandsForCurrency;
    std::optional<std::string> centsSeparator;
    std::optional<std::string> thousandsForNumbers;
};

// The separators passed in matter only if the token asks for that part: thousands need their own
// mark, and the cents separator is skipped when cents are not drawn.
std::shared_ptr<VQCurrencyFormatter> currencyFormatterFor(const platform::PropertyList& token, const Separators& s) {
    auto f = VQCurrencyFormatter::createForCurrencyType(0);
    if (has(token, kThousands) && s.thousandsForCurrency) f->setThousandsSeparator(*s.thousandsForCurrency);
    if (has(token, kCents)) {
        if (s.centsSeparator) f->setFractionSeparator(*s.centsSeparator);
    } else {
        f->setDrawCents(false);
    }
    // A token carrying both marks is treated as thousands, since that test comes first.
    if (has(token, kOnlyThousands))
        f->setUnit(1000.0);
    else if (has(token, kOnlyMillions))
        f->setUnit(1000000.0);
    return f;
}

// The currency mark decides first, so a currency token ignores its digit count and its scientific
// and fixed marks. The value is expected to be mapped already; no map is applied here.
std::string writeNumber(double value, const platform::PropertyList& token, const Separators& s) {
    if (has(token, kCurrency)) return currencyFormatterFor(token, s)->convertNumber(value);
    auto f = numberFormatterFor(token);
    if (s.decimal) f->setDecimalSeparator(*s.decimal);
    if (s.thousandsForNumbers) f->setThousandsSeparator(*s.thousandsForNumbers);
    return f->convertNumber(value);
}

// An empty result is the date formatter's own and is passed on. The callers decide what to show
// then.
std::optional<std::string> writeDate(double seconds, const platform::PropertyList& token, int64_t language) {
    return KRTokenInputController::dateFormatterFromLanguage(token, language).stringFromDate(seconds);
}

// These defaults hold when there is no graph, or when the graph has no style source.
struct Style {
    std::string decimal = ".";
    std::string thousands = ",";
    int64_t language = 0;
};

Style styleOf(KRGraphLink* graph) {
    Style s;
    if (!graph) return s;
    if (KRStyleInputSource* style = graph->styleInputSource()) {
        s.decimal = style->decimalSeparator();
        s.thousands = style->thousandsSeparator();
        s.language = style->language();
    }
    return s;
}

// The command's own drawing comes first, then the caller's, then the document's first graph. The
// result can still be null, and the users of it check for that.
KRGraphLink* graphFor(const KRTokenQuestions& command, const KRTokenQuestions& caller, KRDocumentLink* document) {
    KRGraphLink* graph = command.exists() ? command.insideDrawing() : nullptr;
    if (!graph && caller.answersInsideDrawing()) graph = caller.insideDrawing();
    if (!graph && document) graph = document->firstGraph();
    return graph;
}

// Callers may pass no dictionary at all, which counts the same as a missing key. The pointer leads
// to the entry held by the dictionary, so it must not be used after that dictionary changes or
// goes away.
const platform::PropertyList* entryOf(const platform::PropertyList* dictionary, const std::string& key) {
    return dictionary ? dictionary->get(key) : nullptr;
}

std::optional<std::string> textOf(const platform::PropertyList* value) {
    if (value && value->isString()) return value->asString();
    return std::nullopt;
}

// An empty result means there is nothing to show, and computeStringWithTokens then writes a red
// question mark. The constants hold the raw numbers of the row and the strings hold its ready-made
// texts, both under the same column key.
std::optional<std::string> renderColumnToken(const platform::PropertyList& token, const platform::PropertyList* constants,
                                             const platform::PropertyList* strings, const KRTokenQuestions& caller,
                                             const Style& style) {
    std::optional<int64_t> serial = integer(token, kColumnSerial);
    KRColumnLink* column = serial ? caller.columnForSerialNumber(*serial) : nullptr;
    std::string key = serial ? KRTokenInputController::keyForColumnSerial(*serial) : std::string();
    // This comes before the null check on the column, so a token marked for no formatting can take
    // its text from the strings even when the column is not found.
    if (has(token, kNoFormat) || (column && column->isStringColumn())) return textOf(entryOf(strings, key));
    if (!column) return std::nullopt;
    if (column->isDateColumn()) {
        // A date without a format of its own uses the ready-made text. The raw number is formatted
        // only when the token names a date format.
        if (!has(token, kDateFormat)) return textOf(entryOf(strings, key));
        const platform::PropertyList* v = entryOf(constants, key);
        if (!v || !v->isNumber()) return std::nullopt;
        return writeDate(v->asReal(), token, style.language);
    }
    if (column->isNumberColumn()) {
        const platform::PropertyList* v = entryOf(constants, key);
        if (!v || !v->isNumber()) return std::nullopt;
        return KRTokenInputController::formatNumberBasedOnSeparators(v->asReal(), token, style.decimal, style.thousands);
    }
    return std::nullopt;
}

std::optional<std::string> renderParameterToken(const platform::PropertyList& token, KRDocumentLink* document,
                                                const Style& style) {
    // The parameter is looked up by name at each rendering, so the text follows its current value.
    // A missing document is reported in the same way as an unknown name.
    KRVariableLink* p = document ? document->parameterWithNameRelativeTo(text(token, kLabel), nullptr) : nullptr;
    if (!p) return std::string("(Missing)");
    if (p->isDate()) return writeDate(p->valueOfVariable(), token, style.language);
    if (p->isNumber())
        return KRTokenInputController::formatNumberBasedOnSeparators(p->valueOfVariable(), token, style.decimal,
                                                                   style.thousands);
    if (p->isString()) {
        std::string value = p->valueOfString();
        return text(token, kTextExpression) == kIgnoreUnderscoreAndCaret ? disableUnderscoreAndCaret(value) : value;
    }
    return std::string("Unsupported type");
}

// Finds the value in steps: the numbered command or else the given one, then the caller's row
// values if there is no such command. What comes out is written as a date, a mapped number or a
// text.
std::optional<std::string> renderLabelToken(const platform::PropertyList& token, const platform::PropertyList* constants,
                                            const platform::PropertyList* strings, const KRTokenQuestions& command,
                                            const KRTokenQuestions& caller, KRGraphLink* graph,
                                            const Style& style) {
    std::string label = text(token, kLabel);
    KRTokenQuestions R = command;
    if (std::optional<int64_t> n = integer(token, kCommandNumber)) {
        // A negative position names no command, so the token ends here as "?" and the row values
        // are not tried.
        if (*n < 0) return std::string("?");
        R = KRTokenQuestions(graph ? graph->drawingCommandLinkNumber(*n) : nullptr);
    }
    platform::PropertyList value = R.exists() ? R.labelForTokenName(label) : platform::PropertyList();
    // The row values stand in only when there is no command to ask. A command that exists but does
    // not know the label leads to the red "Unknown" below.
    if (caller.exists() && value.isNone() && !R.exists()) {
        if (const platform::PropertyList* v = entryOf(constants, label)) value = *v;
        if (strings && value.isNumber()) {
            // The ready-made text replaces the raw number unless the token has its own format.
            // With 3.14159 in the constants and "3.14" in the strings, a token without digits
            // shows "3.14", while one with 5 digits is formatted from 3.14159.
            const char* formatKey = caller.propertyIsADate(label).value_or(false) ? kDateFormat : kDigits;
            if (!has(token, formatKey))
                if (const platform::PropertyList* t = entryOf(strings, label)) value = *t;
        }
    }
    // The date question must go to whoever supplied the value: the command if there is one,
    // otherwise the caller.
    const KRTokenQuestions& Q = R.exists() ? R : caller;
    if (value.isNone()) return std::string("{\\red Unknown}");
    if (value.isNumber()) {
        double v = value.asReal();
        // Dates are settled before the map is looked at, so a map on a date label has no effect.
        if (Q.propertyIsADate(label).value_or(false)) return writeDate(v, token, style.language);
        std::optional<double> mapped = KRTokenInputController::mapValueBasedOn(v, token);
        if (!mapped) return invalidMap(token);
        // Both thousands slots are filled here, so plain numbers from labels also use the style's
        // separator. formatNumberBasedOnSeparators leaves that slot empty.
        return writeNumber(*mapped, token,
                           Separators{style.decimal, style.thousands, style.decimal, style.thousands});
    }
    if (value.isString()) {
        return text(token, kTextExpression) == kIgnoreUnderscoreAndCaret ? disableUnderscoreAndCaret(value.asString())
                                                                         : value.asString();
    }
    return std::nullopt;
}

}  // namespace

// ---- Markup -----------------------------------------------------------------

KRTokenInputController::Tokens KRTokenInputController::tokenizeUsedInsideInInit(const std::string& source,
                                                                                KRDependencyBase* owner,
                                                                                bool parseMarkup) {
    // Splits the text into literals and tokens in reading order.
    // "a<Label>y</Label>b<Parameter>k</Parameter>" gives "a", a label token for y, "b" and a
    // parameter token for k. The views point into the source, and each piece is copied when it is
    // stored.
    std::string_view rest = source;
    // Just one trailing newline is dropped. A text that was nothing but that newline gives no
    // tokens.
    if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
    if (rest.empty()) return {};
    if (!parseMarkup) return {platform::PropertyList::string(std::string(rest))};

    Tokens out;
    // Empty pieces are skipped, so two tokens side by side have no empty string between them.
    auto literal = [&](std::string_view piece) {
        if (!piece.empty()) out.push_back(platform::PropertyList::string(std::string(piece)));
    };
    // Every "<Parameter>" pair of a stretch without label pairs becomes a token.
    auto parameters = [&](std::string_view stretch) {
        while (true) {
            size_t open = stretch.find(kParameterOpen);
            size_t close = open == std::string_view::npos ? open : stretch.find(kParameterClose, open);
            // An opening tag without its closing tag ends the search, and what is left, tag
            // included, is kept as literal text.
            if (close == std::string_view::npos) break;
            size_t nameStart = std::min(open + kParameterOpen.size(), close);
            std::string name(stretch.substr(nameStart, close - nameStart));
            // The text before the pair has to be stored before the token, or the two would swap
            // places in the result.
            literal(stretch.substr(0, open));
            platform::PropertyList token = platform::PropertyList::dictionary();
            token.set(kParameter, platform::PropertyList::string(name));
            token.set(kDigits, platform::PropertyList::integer(4));
            token.set(kLabel, platform::PropertyList::string(name));
            out.push_back(std::move(token));
            stretch.remove_prefix(close + kParameterClose.size());
        }
        literal(stretch);
    };
    // The owner is asked about each label below, as only it can tell whether the label stands for
    // a number.
    KRTokenQuestions asker(owner);
    while (true) {
        size_t open = rest.find(kLabelOpen);
        size_t close = open == std::string_view::npos ? open : rest.find(kLabelClose, open);
        // Label pairs are matched first, so parameter tags inside a label pair belong to the
        // label's name. A parameter pair that starts before a label pair and ends after it is not
        // joined, because each stretch is searched on its own.
        if (close == std::string_view::npos) break;
        size_t labelStart = std::min(open + kLabelOpen.size(), close);
        std::string label(rest.substr(labelStart, close - labelStart));
        parameters(rest.substr(0, open));
        platform::PropertyList token = platform::PropertyList::dictionary();
        token.set(kLabel, platform::PropertyList::string(label));
        // Labels that are not numbers, or that the owner cannot answer for, get no digit count.
        if (asker.propertyIsANumber(label).value_or(false)) token.set(kDigits, platform::PropertyList::integer(4));
        KRTokenNames::drawNameAsTyped(token);
        out.push_back(std::move(token));
        rest.remove_prefix(close + kLabelClose.size());
    }
    parameters(rest);
    return out;
}

// ---- Rendering ----------------------------------------------------------------

std::string KRTokenInputController::computeStringWithTokens(const Tokens& tokens, const platform::PropertyList* constants,
                                                            const platform::PropertyList* strings, KRDependencyBase* command,
                                                            KRDependencyBase* calledBy, KRDocumentLink* document) {
    KRTokenQuestions commandAsker(command), caller(calledBy);
    // The graph and its style are worked out once, before the loop, so the tokens of one text
    // share the same separators and language.
    KRGraphLink* graph = graphFor(commandAsker, caller, document);
    Style style = styleOf(graph);
    std::string result;
    for (const auto& element : tokens) {
        if (element.isString()) {
            result += element.asString();
            continue;
        }
        if (!element.isDictionary()) continue;
        // The column test goes first, then the parameter test. Whatever dictionary is left is
        // handled as a label token.
        if (KRTokens::isColumnToken(element)) {
            auto piece = renderColumnToken(element, constants, strings, caller, style);
            result += piece ? *piece : std::string("{\\red ?}");
        } else if (KRTokens::isParameterToken(element)) {
            // Unlike a column token, a parameter or label token without a result adds nothing to
            // the text.
            if (auto piece = renderParameterToken(element, document, style)) result += *piece;
        } else {
            if (auto piece = renderLabelToken(element, constants, strings, commandAsker, caller, graph, style))
                result += *piece;
        }
    }
    return result;
}

// The decimal separator serves plain numbers and cents alike, but the thousands separator reaches
// currency only. Plain numbers keep the formatter's own grouping.
std::string KRTokenInputController::formatNumberBasedOnSeparators(double value, const platform::PropertyList& token,
                                                                  const std::string& decimalSeparator,
                                                                  const std::string& thousandsSeparator) {
    std::optional<double> mapped = mapValueBasedOn(value, token);
    if (!mapped) return invalidMap(token);
    return writeNumber(*mapped, token, Separators{decimalSeparator, thousandsSeparator, decimalSeparator, std::nullopt});
}

std::string KRTokenInputController::formatNumberBasedOnDecimalSeparatorIsComma(double value, const platform::PropertyList& token,
                                                                              bool comma) {
    std::optional<double> mapped = mapValueBasedOn(value, token);
    if (!mapped) return invalidMap(token);
    // With a comma, 1234.5 as currency can use "." for thousands and "," for cents, and plain
    // numbers take "," as decimal separator. Without it, currency gets the reverse and plain
    // numbers keep the formatter's own decimal separator.
    Separators s = comma ? Separators{",", ".", ",", std::nullopt} : Separators{std::nullopt, ",", ".", std::nullopt};
    return writeNumber(*mapped, token, s);
}

// Two kinds of failure are kept apart. An empty result means the map itself cannot be used, and
// callers print the invalid map message. Not-a-number means the map is valid but gives no number
// at this value, and it is formatted like any other result. With the map "2*x", 3 becomes 6.
std::optional<double> KRTokenInputController::mapValueBasedOn(double value, const platform::PropertyList& token) {
    if (!has(token, kMap)) return value;
    VQExpression::Ptr map = mapCache().find(text(token, kMap));
    if (!map) return std::nullopt;
    VQExprValue result = map->evaluateNumberAt(VQExprValue(value));
    return result.isNumber() ? result.doubleValue() : std::nan("");
}

void KRTokenInputController::clearMapCacheForTesting() { mapCache().clear(); }

std::string KRTokenInputController::datePatternForTag(std::optional<int64_t> tag) {
    static const char* const kPatterns[] = {
        "yyyy/M/d", "yyyy/M",   "M/d",      "d/M",  "yyyy/M/d H:mm", "yyyy/M/d H:mm:ss", "M/d H:mm:ss",
        "d/M H:mm:ss", "H:mm",  "H:mm:ss",  "M/d yyyy", "d/M yyyy", "yyyy", "yy", "M", "d", "MMM", "MMM d",
        "d MMM", "MMMM d", "d MMMM", "MMMM", "H:mm:ss.SSS", "MM", "dd", "yyyy-MM-dd", "EEE", "EEEE"};
    // Tags start at 2, so tag 2 is the first pattern and tag 27 is entry 25, "yyyy-MM-dd". No tag,
    // or one outside 2 to 29, falls back to "yyyy/M/d". The order of the table is therefore fixed
    // by the tags in use, and a new pattern belongs at the end, with the limit below raised to
    // match.
    int64_t index = tag ? *tag - 2 : 0;
    if (index < 0 || index > 27) return kPatterns[0];
    return kPatterns[index];
}

platform::PlatformDateFormatter KRTokenInputController::dateFormatterFromLanguage(const platform::PropertyList& token,
                                                                               int64_t language) {
    return KRMakeDateFormatter(datePatternForTag(integer(token, kDateFormat)), language);
}

// ---- Plain text form ------------------------------------------------------------

std::string KRTokenInputController::xmlForm() {
    // The owner plays both parts, command and caller, when the graph is chosen. Of the style, only
    // the language is used in this form.
    KRTokenQuestions owner(usedInside());
    KRGraphLink* graph = graphFor(owner, owner, document());
    Style style = styleOf(graph);
    std::string result;
    for (const auto& element : tokensToReturn_) {
        if (element.isString()) {
            result += element.asString();
            continue;
        }
        if (!element.isDictionary()) continue;
        if (KRTokens::isColumnToken(element)) {
            // Columns and parameters are written by name, not by value. Label tokens further down
            // are written with their current value.
            result += text(element, kColumnName);
            continue;
        }
        if (KRTokens::isParameterToken(element)) {
            result += text(element, kLabel);
            continue;
        }
        std::string label = text(element, kLabel);
        // Starts with nobody to ask. A numbered token asks that command in the graph, and one
        // without a number asks the owner, provided it can answer for labels. If nobody is found,
        // the text shows the red "Unknown".
        KRTokenQuestions asked(nullptr);
        if (std::optional<int64_t> n = integer(element, kCommandNumber)) {
            if (*n < 0) {
                result += "?";
                continue;
            }
            asked = KRTokenQuestions(graph ? graph->drawingCommandLinkNumber(*n) : nullptr);
        } else if (owner.answersLabelForTokenName()) {
            asked = owner;
        }
        platform::PropertyList value = asked.exists() ? asked.labelForTokenName(label) : platform::PropertyList();
        if (value.isNone()) {
            result += "{\\red Unknown}";
        } else if (value.isNumber()) {
            double v = value.asReal();
            std::optional<std::string> piece;
            if (asked.propertyIsADate(label).value_or(false))
                piece = writeDate(v, element, style.language);
            else
                piece = writeNumber(v, element, Separators{});
            if (piece) result += *piece;
        } else if (value.isString()) {
            result += value.asString();
        }
    }
    return result;
}

// ---- Queries ------------------------------------------------------------------

namespace {

// The command a label token names: by position, or the owner itself for a
// token marked as naming its own command.
KRCommandLink* namedCommand(const platform::PropertyList& token, KRDependencyBase* owner, KRGraphLink* graph) {
    // A position that is negative, or that has no graph to look in, gives null. So does an owner
    // that is not a command, through the cast. The queries below then put their question to the
    // owner directly.
    if (std::optional<int64_t> n = integer(token, kCommandNumber))
        return *n >= 0 && graph ? graph->drawingCommandLinkNumber(*n) : nullptr;
    return dynamic_cast<KRCommandLink*>(owner);
}

}  // namespace

// The kind of token decides who is asked: the column by serial number, the command or owner by
// label, or else the document's parameter of that name. An unanswered question counts as no.
bool KRTokenInputController::isANumber(const platform::PropertyList& token) {
    if (KRTokens::isColumnToken(token)) {
        std::optional<int64_t> serial = integer(token, kColumnSerial);
        KRColumnLink* c = serial ? KRTokenQuestions(usedInside()).columnForSerialNumber(*serial) : nullptr;
        return c && c->isNumberColumn();
    }
    std::string label = text(token, kLabel);
    if (KRTokens::namesACommand(token)) {
        KRCommandLink* c = namedCommand(token, usedInside(), insideDrawing());
        return (c ? KRTokenQuestions(c) : KRTokenQuestions(usedInside())).propertyIsANumber(label).value_or(false);
    }
    KRDocumentLink* doc = document();
    KRVariableLink* p = doc ? doc->parameterWithNameRelativeTo(label, nullptr) : nullptr;
    return p && p->isNumber();
}

bool KRTokenInputController::isADate(const platform::PropertyList& token) {
    if (KRTokens::isColumnToken(token)) {
        std::optional<int64_t> serial = integer(token, kColumnSerial);
        KRColumnLink* c = serial ? KRTokenQuestions(usedInside()).columnForSerialNumber(*serial) : nullptr;
        return c && c->isDateColumn();
    }
    std::string label = text(token, kLabel);
    if (KRTokens::namesACommand(token)) {
        KRCommandLink* c = namedCommand(token, usedInside(), insideDrawing());
        KRTokenQuestions asked = c ? KRTokenQuestions(c) : KRTokenQuestions(usedInside());
        // Date properties carry their value as a number, so a label has to pass both tests. Such a
        // label therefore also answers yes to isANumber.
        return asked.propertyIsANumber(label).value_or(false) && asked.propertyIsADate(label).value_or(false);
    }
    KRDocumentLink* doc = document();
    KRVariableLink* p = doc ? doc->parameterWithNameRelativeTo(label, nullptr) : nullptr;
    return p && p->isDate();
}

// Follows the same three routes as isANumber and isADate. A change in how a token finds its source
// has to be made in each of them.
bool KRTokenInputController::isAText(const platform::PropertyList& token) {
    if (KRTokens::isColumnToken(token)) {
        std::optional<int64_t> serial = integer(token, kColumnSerial);
        KRColumnLink* c = serial ? KRTokenQuestions(usedInside()).columnForSerialNumber(*serial) : nullptr;
        return c && c->isStringColumn();
    }
    std::string label = text(token, kLabel);
    if (KRTokens::namesACommand(token)) {
        KRCommandLink* c = namedCommand(token, usedInside(), insideDrawing());
        return (c ? KRTokenQuestions(c) : KRTokenQuestions(usedInside())).propertyIsAText(label).value_or(false);
    }
    KRDocumentLink* doc = document();
    KRVariableLink* p = doc ? doc->parameterWithNameRelativeTo(label, nullptr) : nullptr;
    return p && p->isString();
}

// Gives one raw sample value for the token, without applying its map or format.
std::optional<double> KRTokenInputController::representativeNumber(const platform::PropertyList& token) {
    if (KRTokens::isColumnToken(token)) {
        std::optional<int64_t> serial = integer(token, kColumnSerial);
        KRColumnLink* c = serial ? KRTokenQuestions(usedInside()).columnForSerialNumber(*serial) : nullptr;
        if (!c) return std::nullopt;
        // Takes the first row that has a value, so leading empty rows are passed over. A column
        // with no values at all costs a full scan and gives an empty result.
        for (int64_t row = 0, n = c->howManyEntries(); row < n; ++row)
            if (auto v = c->valueAtRow(row)) return v;
        return std::nullopt;
    }
    if (KRTokens::namesACommand(token)) {
        std::string label = text(token, kLabel);
        KRCommandLink* c = namedCommand(token, usedInside(), insideDrawing());
        KRTokenQuestions asked = c ? KRTokenQuestions(c) : KRTokenQuestions(usedInside());
        if (!asked.answersLabelForTokenName()) return std::nullopt;
        platform::PropertyList v = asked.labelForTokenName(label);
        return v.isNumber() ? std::optional<double>(v.asReal()) : std::nullopt;
    }
    KRDocumentLink* doc = document();
    KRVariableLink* p = doc ? doc->parameterWithNameRelativeTo(text(token, kLabel), nullptr) : nullptr;
    // Only number parameters give a sample. A missing one, or one of another type, gives an empty
    // result.
    if (!p || !p->isNumber()) return std::nullopt;
    return p->valueOfVariable();
}
