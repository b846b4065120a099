#pragma once
// Reading and writing one setting of a column or a drawing command by the
// kind of input found under its entry name: what the column and command
// wrappers share. Each answers whether the input is of a kind it accepts;
// the wrapper reports the refusal with its own operation's text.
#include <functional>
#include <optional>
#include <string>

class KRInputController;
namespace platform {
class ActionSender;
}

class MBEntrySettings {
public:
    // Number, number list and slider inputs take the number (no undo step).
    static bool setNumber(KRInputController& input, double value);
    // The number of a number input.
    static std::optional<double> numberOf(KRInputController& input);
    // What sets the text on number, number list, text, token, point, range and
    // function inputs; empty for other kinds.
    static std::function<void()> stringSetter(KRInputController& input, const std::string& text, bool recordUndo);
    // The text of the same kinds.
    static std::optional<std::string> stringOf(KRInputController& input);
    // "<operation>  Could not find the entry \"<name>\"".
    static void missingEntry(const char* operation, const std::string& name);
    // "<operation>  \"<name>\" <needs>".
    static void wrongKind(const char* operation, const std::string& name, const char* needs);
    // A host control that another object serves is let go by it before a setting takes it.
    static void releaseFromTarget(platform::ActionSender& control);
    // The text padded with spaces to `width` characters (never cut).
    static std::string padded(const std::string& text, size_t width);
    // " (0x<address>)" for debugging texts; empty for none.
    static std::string addressOf(const void* object, const char* prefix = " (0x", const char* suffix = ")");
};
