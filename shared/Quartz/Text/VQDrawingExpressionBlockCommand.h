#pragma once
// Command blocks of typeset text, made by name (the letters after a
// backslash) by the factory below:
//   - the plain command block shows its name in upright type (operator
//     names such as sin and log, and any name without a meaning of its own);
//   - icons (big operators, limits, arrows) and decorations (lines, braces,
//     accents over or under an argument) draw shapes of their own;
//   - state changers have no width and switch the colour or the font
//     (italic, bold, plain) of the blocks after them in the same list.
#include <optional>
#include <string>

#include "shared/Quartz/Text/VQDrawingExpressionBlock.h"

class VQDrawingExpressionBlockCommand : public VQDrawingExpressionBlock {
public:
    // Icon names give icons, state changer names state changers, any other
    // name a plain command block; never none.
    static Ptr createWithName(const std::string& name);
    // Decoration names give decorations, "rgb" with a string block a colour
    // switch to the colour of its text; anything else a plain command block
    // (the argument dropped).
    static Ptr createWithName(const std::string& name, const Ptr& argument);
    // Whether the name makes an icon / a state changer / a decoration.
    static bool isIconName(const std::string& name);
    static bool isStateChangerName(const std::string& name);
    static bool isDecorationName(const std::string& name);

    VQDrawingExpressionBlockCommand(std::optional<std::string> name, Ptr argument)
        : commandString_(std::move(name)), argument_(std::move(argument)) {}
    std::string className() const override { return "VQDrawingExpressionBlockCommand"; }

    const std::optional<std::string>& commandString() const { return commandString_; }
    const VQDrawingStyleFont::Ptr& style() const { return style_; }
    const Ptr& argument() const { return argument_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    void shiftBy(double dx, double dy) override;
    void stripColorChanges(const std::optional<VQColor>& color) override;
    void drawToContext(VQDrawingContext& context, bool outlineOnly) const override;
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    std::string description() const override { return "\\" + commandString_.value_or(""); }

    // Moves the limits: the superscript centred above this block, the
    // subscript centred below it, 0.4 × (baseline − descender) lower.
    void centerAboveBelowFrameSubscript(VQDrawingExpressionBlock* subscript,
                                        VQDrawingExpressionBlock* superscript) const;

protected:
    std::optional<std::string> commandString_;
    VQDrawingStyleFont::Ptr style_;
    Ptr argument_;
};

class VQDrawingExpressionBlockCommandStateChanger : public VQDrawingExpressionBlockCommand {
public:
    // "it"/"italic" italic, "bf"/"bold" bold, "rm"/"plain" neither, the five
    // colour names a colour; other names change nothing.
    explicit VQDrawingExpressionBlockCommandStateChanger(const std::string& name);
    // A colour from a colour text: three or four numbers (fractions, or all
    // 0 to 255), or six hexadecimal digits; black when it reads as neither.
    static std::shared_ptr<VQDrawingExpressionBlockCommandStateChanger> initWithRGB(const std::u16string& text);
    // The colour of such a text; none when it does not read.
    static std::optional<VQColor> colorFromText(const std::u16string& text);
    std::string className() const override { return "VQDrawingExpressionBlockCommandStateChanger"; }

    const std::optional<VQColor>& newColor() const { return newColor_; }
    bool changeToBold() const { return changeToBold_; }
    bool changeToItalic() const { return changeToItalic_; }

    void prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) override;
    VQDrawingStyleFont::Ptr changeFontStyle(const VQDrawingStyleFont::Ptr& style) const override;
    void stripColorChanges(const std::optional<VQColor>& color) override { newColor_ = color; }
    void drawToContext(VQDrawingContext&, bool) const override {}
    // Opens a group element that the enclosing list closes.
    void addToSVGStream(std::string& stream, const std::string& indent, double shiftYBy,
                        VQSVGInfo& info) const override;
    bool opensSVGGroup() const override { return true; }
    std::string description() const override { return "state change"; }

private:
    VQDrawingExpressionBlockCommandStateChanger() : VQDrawingExpressionBlockCommand(std::nullopt, nullptr) {}
    friend class VQDrawingExpressionBlockCommand;

    std::optional<VQColor> newColor_;
    bool changeToBold_ = false;
    bool changeToItalic_ = false;
};
