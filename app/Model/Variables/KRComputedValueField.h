#pragma once
// The field of a variable's row that shows a value the variable computes:
// made with the row, and written again only after a change marked it out
// of date, so that a redraw of the row does not compute the value anew.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class TextField;
}  // namespace platform

class KRComputedValueField {
public:
    // Makes the field for a new row; false when there is one already.
    bool make();
    void drop() { field_.reset(); }
    void markOutOfDate() { outOfDate_ = true; }
    // Writes the text into the field when it exists and is out of date; the
    // text is computed only then.
    void show(const std::function<std::string()>& text);
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

    // A date as date text, a number with 9 significant digits (no trailing
    // zeros), nothing without a value.
    static std::string numberText(const std::optional<double>& value, bool isDate);

private:
    std::shared_ptr<platform::TextField> field_;
    bool outOfDate_ = true;
};
