#pragma once
// Token lists: the value of a token input. A list is an ordered array of
// text pieces (strings) and tokens (dictionaries with string keys). A token
// with "Column" names a column of the table; else one with "Parameter" names
// a document variable; else it names a label of a drawing command (with
// "Command Number") or of the input's own owner (without). The keys, the
// readers of their values (which accept only the kinds a key may hold, so
// that a token from a damaged document reads as having no such key), and
// the questions asked of the objects tokens name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputOwner.h"
#include "platform/PropertyList/PropertyList.h"

namespace KRTokenKey {
inline constexpr const char* kLabel = "Label";
inline constexpr const char* kCommandNumber = "Command Number";
inline constexpr const char* kSerialNumber = "Serial Number";
inline constexpr const char* kInsideTheCommand = "Inside the command";
inline constexpr const char* kColumn = "Column";
inline constexpr const char* kColumnSerial = "Column Serial";
inline constexpr const char* kColumnName = "Column Name";
inline constexpr const char* kParameter = "Parameter";
inline constexpr const char* kDigits = "Digits";
inline constexpr const char* kScientific = "Scientific";
inline constexpr const char* kFixed = "Fixed";
inline constexpr const char* kSkipLeadingZero = "Skip Leading Zero";
inline constexpr const char* kCurrency = "Currency";
inline constexpr const char* kThousands = "Thousands";
inline constexpr const char* kCents = "Cents";
inline constexpr const char* kOnlyThousands = "Only Thousands";
inline constexpr const char* kOnlyMillions = "Only Millions";
inline constexpr const char* kNoFormat = "No Format";
inline constexpr const char* kDateFormat = "Date Format";
inline constexpr const char* kMap = "Map";
inline constexpr const char* kTextExpression = "Text Expression";
inline constexpr const char* kMDY = "MDY";
inline constexpr const char* kHM = "HM";
// Only on the pasteboard and in copy lists.
inline constexpr const char* kComingFromSerialNumber = "Coming from Serial Number";
inline constexpr const char* kComingFromCommandNumber = "Coming from Command Number";
inline constexpr const char* kComingFromCommandType = "Coming from Command Type";
inline constexpr const char* kLocationInCopyList = "Location in Copy list";

inline constexpr const char* kYES = "YES";
inline constexpr const char* kIgnoreUnderscoreAndCaret = "Ignore _ and ^";
}  // namespace KRTokenKey

namespace KRTokens {

using List = platform::PropertyList::Array;

inline bool isToken(const platform::PropertyList& element) { return element.isDictionary(); }
inline bool isColumnToken(const platform::PropertyList& token) { return token.contains(KRTokenKey::kColumn); }
inline bool isParameterToken(const platform::PropertyList& token) {
    return !isColumnToken(token) && token.contains(KRTokenKey::kParameter);
}
inline bool isLabelToken(const platform::PropertyList& token) { return !isColumnToken(token) && !isParameterToken(token); }
// A label token naming a command by position or naming its own owner command.
inline bool namesACommand(const platform::PropertyList& token) {
    return isLabelToken(token) &&
           (token.contains(KRTokenKey::kCommandNumber) || token.contains(KRTokenKey::kInsideTheCommand));
}

// A whole number held by the key (an integer, or a real with an integral
// value within ±2^53); none for any other kind or a missing key.
std::optional<int64_t> integer(const platform::PropertyList& token, const char* key);
// A number (integer or real); none otherwise.
std::optional<double> number(const platform::PropertyList& token, const char* key);
// The text held by the key; empty for any other kind.
std::string text(const platform::PropertyList& token, const char* key);
inline bool has(const platform::PropertyList& token, const char* key) { return token.contains(key); }
void setInteger(platform::PropertyList& token, const char* key, int64_t value);

// Whether two lists hold the same elements: same length, and element by
// element the same kind with equal contents.
bool sameList(const List& a, const List& b);

// Consecutive text pieces joined; tokens stay between them.
List mergeTextBlocks(const List& list);

}  // namespace KRTokens

// The questions the token input asks of an owner, a caller or a command. A
// drawing command answers each itself; any other object answers the ones
// its owner side says it answers, and a question it does not answer gets none.
class KRTokenQuestions {
public:
    explicit KRTokenQuestions(KRDependencyBase* object);
    bool exists() const { return object_ != nullptr; }
    KRDependencyBase* object() const { return object_; }
    KRCommandLink* command() const { return command_; }

    bool answersLabelForTokenName() const;
    platform::PropertyList labelForTokenName(const std::string& label) const;
    bool answersLabelsFor() const;
    std::vector<std::string> labelsFor(const KRDependencyBase& asker) const;
    std::optional<bool> propertyIsANumber(const std::string& label) const;
    std::optional<bool> propertyIsADate(const std::string& label) const;
    std::optional<bool> propertyIsAText(const std::string& label) const;
    std::optional<std::string> changeParameterName(const std::string& label) const;
    bool answersColumnForSerialNumber() const;
    KRColumnLink* columnForSerialNumber(int64_t serial) const;
    bool answersInsideDrawing() const;
    KRGraphLink* insideDrawing() const;

private:
    KRInputOwner* owner(KROwnerQuestion question) const;

    KRDependencyBase* object_;
    KRCommandLink* command_;
    KRInputOwner* owner_;
};
