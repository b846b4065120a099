/*
 * Builds tokens and converts them to and from stored entries. A token has no field for its kind:
 * each factory fills only its own fields, and readers test them in a fixed order of text,
 * parameter, column, command number and label. A command number below zero counts as no number.
 */
#include "app/Services/MBSources/Actions/MBToken.h"

#include <limits>

#include "app/Settings/InputControllers/KRCommandLink.h"
#include "app/Settings/InputControllers/KRGraphLink.h"
#include "app/Foundation/Utilities/Dependency/KRDocumentLink.h"

namespace {

// A value taken as it is: a text, else its plain form (a number's digits).
std::optional<std::string> textOf(const platform::PropertyList* value) {
    if (!value) return std::nullopt;
    if (value->isString()) return value->asString();
    if (value->isInteger()) return std::to_string(value->asInteger());
    // A key with another kind of value gives an empty text, not none, so it still decides the
    // token's kind: a "Column" holding a list becomes a column token with an empty name.
    return std::string();
}

// The name is stored twice, but tokenFromEntry reads a parameter or column back from its own key
// and ignores this "Label".
platform::PropertyList labelled(const char* key, const std::string& name) {
    return platform::PropertyList::dictionary(
        {{key, platform::PropertyList::string(name)}, {"Label", platform::PropertyList::string(name)}});
}

}  // namespace

MBToken MBToken::tokenWithString(std::string text) {
    MBToken t;
    t.string_ = std::move(text);
    return t;
}

MBToken MBToken::tokenWithParameter(std::string name) {
    MBToken t;
    t.parameterName_ = std::move(name);
    return t;
}

MBToken MBToken::tokenWithColumn(std::string name) {
    MBToken t;
    t.columnName_ = std::move(name);
    return t;
}

MBToken MBToken::tokenWithCommandNumberLabel(int32_t number, std::optional<std::string> label) {
    MBToken t;
    t.drawingCommandNumber_ = number;
    t.labelName_ = std::move(label);
    return t;
}

MBToken MBToken::tokenWithDrawingCommandLabel(const KRCommandLink* command, std::optional<std::string> label) {
    KRDocumentLink* document = command ? command->document() : nullptr;
    KRGraphLink* graph = document ? document->currentGraph() : nullptr;
    const auto at = graph ? graph->locationOfDrawingCommand(command) : std::nullopt;
    // A null command, document or graph leaves no place and so ends in -1. The range is tested
    // before the cast, which could otherwise turn a large place into another command's number.
    const bool fits = at && *at >= 0 && *at <= std::numeric_limits<int32_t>::max();
    return tokenWithCommandNumberLabel(fits ? int32_t(*at) : -1, std::move(label));
}

std::optional<platform::PropertyList> MBToken::objectValueEntry() const {
    using platform::PropertyList;
    if (string_) return PropertyList::string(*string_);
    if (parameterName_) return labelled("Parameter", *parameterName_);
    if (columnName_) return labelled("Column", *columnName_);
    // Zero is a valid number. Number 2 with label "Mean" stores both keys; number -1 with the same
    // label falls through and stores "Label" alone.
    if (drawingCommandNumber_ >= 0) {
        PropertyList entry = PropertyList::dictionary({{"Command Number", PropertyList::integer(drawingCommandNumber_)}});
        if (labelName_) entry.set("Label", PropertyList::string(*labelName_));
        return entry;
    }
    if (labelName_) return PropertyList::dictionary({{"Label", PropertyList::string(*labelName_)}});
    return std::nullopt;
}

std::optional<MBToken> MBToken::tokenFromEntry(const platform::PropertyList& entry) {
    if (entry.isString()) return tokenWithString(entry.asString());
    if (!entry.isDictionary()) return std::nullopt;
    // The first key found wins, so an entry with both "Parameter" and "Column" becomes a parameter
    // token.
    if (auto name = textOf(entry.get("Parameter"))) return tokenWithParameter(*name);
    if (auto name = textOf(entry.get("Column"))) return tokenWithColumn(*name);
    if (const platform::PropertyList* number = entry.get("Command Number")) {
        // A number outside 32 bits refers to no command of a graph: the current one.
        const int64_t n = number->asInteger(-1);
        const bool fits = n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max();
        return tokenWithCommandNumberLabel(fits ? int32_t(n) : -1, textOf(entry.get("Label")));
    }
    // A dictionary with none of the known keys still gives a token, but one without an entry, so
    // objectValueFromList drops it when the list is written back.
    return tokenWithCommandNumberLabel(-1, textOf(entry.get("Label")));
}

// The result can be shorter than the list of tokens, so positions in the two need not match.
platform::PropertyList::Array MBToken::objectValueFromList(const std::vector<MBToken>& tokens) {
    platform::PropertyList::Array entries;
    for (const MBToken& token : tokens)
        if (auto entry = token.objectValueEntry()) entries.push_back(std::move(*entry));
    return entries;
}

// Tests the fields in the same order as objectValueEntry, so the text names the kind that would be
// stored. A numbered command without a label shows empty quotes.
std::string MBToken::description() const {
    if (string_) return "Token string    = \"" + *string_ + "\"";
    if (parameterName_) return "Token parameter = \"" + *parameterName_ + "\"";
    if (columnName_) return "Token column    = \"" + *columnName_ + "\"";
    const std::string label = labelName_.value_or(std::string());
    if (drawingCommandNumber_ >= 0)
        return "Token command   = \"" + label + "\" from command #" + std::to_string(drawingCommandNumber_);
    if (labelName_) return "Token command   = \"" + label + "\" from current command";
    return "Token - unexpected";
}
