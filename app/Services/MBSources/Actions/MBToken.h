#pragma once
// One element of a label text as a host program sees it: a literal text, or
// a reference to a parameter, a column, or a label of a drawing command
// (number -1: the command whose text holds the token). Immutable; converts
// to and from the entries that token inputs store.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <memory>

#include "platform/PropertyList/PropertyList.h"

class KRCommandLink;

class MBToken {
public:
    MBToken() = default;
    static MBToken tokenWithString(std::string text);
    static MBToken tokenWithParameter(std::string name);
    static MBToken tokenWithColumn(std::string name);
    static MBToken tokenWithCommandNumberLabel(int32_t number, std::optional<std::string> label);
    // A label of the drawing command that a command wrapper (MBCommand)
    // holds. Its number is the command's place among the drawing commands
    // of its document's current graph, the graph the wrapper's controller
    // shows; a command that is not there (or a detached wrapper) gives -1,
    // so the token names the label of whichever command shows it. The
    // caller sees the wrapper's drawing command class.
    template <class CommandWrapper>
    static MBToken tokenWithCommandLabel(const std::shared_ptr<CommandWrapper>& command, std::optional<std::string> label) {
        auto held = command ? command->command() : nullptr;
        return tokenWithDrawingCommandLabel(held.get(), std::move(label));
    }
    static MBToken tokenWithDrawingCommandLabel(const KRCommandLink* command, std::optional<std::string> label);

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
