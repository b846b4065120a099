#pragma once
// The wrapper of a colour-scheme variable: its lines by index (0 first),
// each with a match type (1 value, 2 to 5 the ranges a<v<b, a<=v<b, a<v<=b,
// a<=v<=b, 6 a text), a value, range and match text, a colour and a title.
// An index outside the lines is reported and changes nothing. Main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "app/Services/MBSources/Variables/MBVariable.h"
#include "shared/Support/Misc/Container/VQColor.h"

class KRAddTokenButton;
class KRColorScheme;
class KRColorSchemeSingleLine;
class KRColorWell;
namespace platform {
class PopUpButton;
class TextField;
class TokenField;
}  // namespace platform

class MBColorScheme : public MBVariable {
public:
    using MBVariable::MBVariable;
    std::shared_ptr<KRColorScheme> colorScheme() const;
    std::string name() const override;
    void setName(const std::optional<std::string>& name) override;
    std::string type() const override { return "Color Scheme"; }
    bool hasConnectedUI() const override;
    int32_t numberOfLines() const;

    int32_t matchTypeForEntry(int32_t index) const;  // 0 after a report
    std::optional<std::string> valueStringForEntry(int32_t index) const;
    std::optional<std::string> rangeStringForEntry(int32_t index) const;
    std::optional<std::string> matchStringForEntry(int32_t index) const;
    std::optional<VQColor> colorForEntry(int32_t index) const;
    std::optional<std::string> titleStringForEntry(int32_t index) const;

    void setMatchTypeForEntry(int32_t tag, int32_t index);
    void setValueStringForEntry(const std::string& text, int32_t index);
    void setRangeStringForEntry(const std::string& text, int32_t index);
    void setMatchStringForEntry(const std::string& text, int32_t index);
    void setColorForEntry(const VQColor& color, int32_t index);
    void setTitleStringForEntry(const std::string& text, int32_t index);

    // A new last line; the value text goes to the part the match type uses.
    void appendLineWithTypeValueColorTitle(int32_t tag, const std::optional<std::string>& value,
                                           const std::optional<VQColor>& color, const std::optional<std::string>& title);
    void moveLineFromTo(int32_t from, int32_t to);
    void removeLine(int32_t index);

    // Binding the host's controls to the parts of a line.
    void connectMatchTypeForEntry(const std::shared_ptr<platform::PopUpButton>& menu, int32_t index);
    void connectValueFieldForEntry(const std::shared_ptr<platform::TextField>& field, int32_t index);
    void connectRangeFieldForEntry(const std::shared_ptr<platform::TextField>& field, int32_t index);
    void connectMatchFieldForEntry(const std::shared_ptr<platform::TextField>& field, int32_t index);
    void connectColorWellForEntry(const std::shared_ptr<KRColorWell>& well, int32_t index);
    // With a button, the button adds tokens to the title.
    void connectTitleFieldTokenButtonForEntry(const std::shared_ptr<platform::TokenField>& field,
                                              const std::shared_ptr<KRAddTokenButton>& button, int32_t index);

    // One line per scheme line: "*" when controls are bound to it, the match
    // test, the text it uses, the colour, the title and the bound controls.
    std::string description() const;

private:
    // The line at a valid index; none after the report "<operation> index out of bounds".
    std::shared_ptr<KRColorSchemeSingleLine> line(int32_t index, const char* operation) const;
};
