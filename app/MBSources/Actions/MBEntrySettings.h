#pragma once
// Reading and writing one setting of a column or a drawing command by the
// kind of input found under its entry name: what the column and command
// wrappers share. Each answers whether the input is of a kind it accepts;
// the wrapper reports the refusal with its own operation's text.
#include <functional>
#include <optional>
#include <string>

class KRInputController;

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
};
