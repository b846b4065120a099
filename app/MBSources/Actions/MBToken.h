#pragma once
// One element of a label text as a host program sees it: a literal text, or
// a reference to a parameter, a column, or a label of a drawing command
// (number -1: the command whose text holds the token). Immutable; converts
// to and from the entries that token inputs store.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/PropertyList/PropertyList.h"

class MBToken {
public:
    MBToken() = default;
    static MBToken tokenWithString(std::string text);
    static MBToken tokenWithParameter(std::string name);
    static MBToken tokenWithColumn(std::string name);
    static MBToken tokenWithCommandNumberLabel(int32_t number, std::optional<std::string> label);

    const std::optional<std::string>& string() const { return string_; }
    const std::optional<std::string>& parameterName() const { return parameterName_; }
    const std::optional<std::string>& columnName() const { return columnName_; }
    int32_t drawingCommandNumber() const { return drawingCommandNumber_; }
    const std::optional<std::string>& labelName() const { return labelName_; }

    // The stored entry; none for a token with no texts and no command number.
    std::optional<platform::PropertyList> objectValueEntry() const;
    // None for an entry that is neither a text nor a dictionary.
    static std::optional<MBToken> tokenFromEntry(const platform::PropertyList& entry);
    // The entries of the tokens that have one, in order.
    static platform::PropertyList::Array objectValueFromList(const std::vector<MBToken>& tokens);
    std::string description() const;

private:
    std::optional<std::string> string_, parameterName_, columnName_, labelName_;
    int32_t drawingCommandNumber_ = -1;
};
