/*
 * Chooses a block for each command name and implements two kinds of them. A plain command is laid
 * out and written as upright text; a state changer takes no width and instead alters the style
 * handed to the blocks after it. prepareForFontStyle has to run before drawing or recolouring,
 * because it stores the style that both use. In SVG a plain command writes a text element, while a
 * state changer opens a group and leaves it open.
 */
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommand.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandIcon.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockCommandOverUnder.h"
#include "shared/Quartz/Text/VQDrawingExpressionBlockString.h"
#include "shared/Quartz/Text/VQTextRendering.h"
#include "shared/Quartz/Text/VQXMLExtension.h"
#include "shared/Quartz/VQColorAdditions.h"
#include "shared/Quartz/VQDrawingContext.h"
#include "shared/Quartz/VQDrawingGeometry.h"
#include "shared/VQExpression/VQExpressionText.h"

namespace {

const std::set<std::string>& stateChangerNames() {
    // The names must agree with namedColor and the state changer's constructor. A name listed only
    // here sets neither trait nor colour and so acts as a reset to plain, which is how "rm" and
    // "plain" work.
    static const std::set<std::string> names = {"red", "green", "blue", "black", "white", "it",
                                                "bf",  "rm",    "italic", "bold", "plain"};
    return names;
}

std::optional<VQColor> namedColor(const std::string& name) {
    if (name == "red") return VQColor::rgb(1, 0, 0);
    if (name == "green") return VQColor::rgb(0, 1, 0);
    if (name == "blue") return VQColor::rgb(0, 0, 1);
    if (name == "black") return VQColor::grey(0);
    if (name == "white") return VQColor::grey(1);
    return std::nullopt;
}

// Three or four numbers, all fractions, or all within 0..255 when any exceeds 1.
std::optional<std::vector<double>> colorComponents(std::vector<double> v) {
    bool above = false;
    for (double x : v) {
        if (!std::isfinite(x) || x < 0) return std::nullopt;
        // One number above 1 puts all of them on the 0 to 255 scale, the fourth included: 255, 0,
        // 0, 255 is opaque red, while 1, 1, 1 stays as it is and is white.
        above = above || x > 1;
    }
    if (above) {
        if (std::any_of(v.begin(), v.end(), [](double x) { return x > 255; })) return std::nullopt;
        for (double& x : v) x /= 255;
    }
    return v;
}

} // namespace

// ---- factory ----

bool VQDrawingExpressionBlockCommand::isIconName(const std::string& name) {
    // An empty name counts as an icon too, so createWithName makes an icon block for it and not a
    // plain command.
    return VQDrawingExpressionBlockCommandIcon::typeOfName(name) >= 0 || name.empty();
}

bool VQDrawingExpressionBlockCommand::isStateChangerName(const std::string& name) {
    return stateChangerNames().count(name) > 0;
}

bool VQDrawingExpressionBlockCommand::isDecorationName(const std::string& name) {
    return VQDrawingExpressionBlockCommandOverUnder::typeOfName(name) >= 0;
}

VQDrawingExpressionBlock::Ptr VQDrawingExpressionBlockCommand::createWithName(const std::string& name) {
    // The order decides: icon names win over state changers, and a name known to neither becomes a
    // plain command.
    if (isIconName(name)) return std::make_shared<VQDrawingExpressionBlockCommandIcon>(name);
    if (isStateChangerName(name)) return std::make_shared<VQDrawingExpressionBlockCommandStateChanger>(name);
    return std::make_shared<VQDrawingExpressionBlockCommand>(name, nullptr);
}

VQDrawingExpressionBlock::Ptr VQDrawingExpressionBlockCommand::createWithName(const std::string& name,
                                                                             const Ptr& argument) {
    // Decorations are the commands that receive the argument block itself. For "rgb" only the text
    // of a string block is used; with another kind of argument, or none, the name ends as a plain
    // command.
    if (isDecorationName(name)) return std::make_shared<VQDrawingExpressionBlockCommandOverUnder>(name, argument);
    if (name == "rgb")
        if (auto text = std::dynamic_pointer_cast<VQDrawingExpressionBlockString>(argument))
            return VQDrawingExpressionBlockCommandStateChanger::initWithRGB(VQExpressionUTF16(text->string()));
    return std::make_shared<VQDrawingExpressionBlockCommand>(name, nullptr);
}

// ---- plain command ----

void VQDrawingExpressionBlockCommand::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    // The italic trait is removed so that the command text stands upright even within italic text.
    // Without a style the width and the metrics become 0.
    style_ = style ? style->convertFontToNotHaveTrait(VQDrawingStyleFont::kItalicTrait) : nullptr;
    const double w = style_ && commandString_ ? VQTextLineWidth(*commandString_, style_->attributes()) : 0;
    platform::GraphicsFont::Ptr font = style_ ? VQTextLayoutFont(*style_) : nullptr;
    // The baseline is raised by the font's depth, so the descender line falls on the frame's
    // bottom: descender −3 and ascender 10 give a baseline at 3 and a frame 13 high.
    setMetricsFromFont(font.get(), font ? -font->descender() : 0, true);
    frame_ = VQRect{0, 0, w, ascender_};
}

void VQDrawingExpressionBlockCommand::shiftBy(double dx, double dy) {
    VQDrawingExpressionBlock::shiftBy(dx, dy);
    // The argument's frame uses the same coordinates as this one, so it must move by the same
    // amount to stay in place beside it.
    if (argument_) argument_->shiftBy(dx, dy);
}

void VQDrawingExpressionBlockCommand::stripColorChanges(const std::optional<VQColor>& color) {
    if (argument_) argument_->stripColorChanges(color);
    // This works on the stored style, so it has an effect only after layout, and laying the block
    // out again replaces the recoloured style.
    if (style_) style_ = style_->changeColor(color);
}

void VQDrawingExpressionBlockCommand::drawToContext(VQDrawingContext& context, bool) const {
    if (!style_ || !commandString_) return;
    if (platform::GraphicsContext* port = context.graphicsPort())
        VQTextDrawAtBaseline(*port, *commandString_, style_->attributesForContext(context),
                             {frame_.x, frame_.y + baseLine_});
}

void VQDrawingExpressionBlockCommand::addToSVGStream(std::string& stream, const std::string& indent, double H,
                                                     VQSVGInfo& info) const {
    if (!commandString_ || commandString_->empty()) return;
    const std::string attributes = VQBlockSVGFontAttributes(style_.get(), info) +
                                   (style_ ? VQBlockSVGFillAttributes(VQBlockStyleColor(*style_), info) : "");
    // SVG measures y downwards, so the baseline's height is taken from H: with H = 100 and a
    // baseline at 30, y is 70.
    stream += indent + "<text x=\"" + VQDrawingNumber(frame_.x) + "\" y=\"" + VQDrawingNumber(H - (frame_.y + baseLine_)) +
              "\"" + attributes + ">" + xmlEscapeString(*commandString_) + "</text>\n";
}

void VQDrawingExpressionBlockCommand::centerAboveBelowFrameSubscript(VQDrawingExpressionBlock* U,
                                                                    VQDrawingExpressionBlock* O) const {
    const VQRect& F = frame_;
    if (O) {
        const VQRect& o = O->frame();
        // Centres O over the frame with its bottom on the frame's top edge: a frame at x = 10 of
        // width 40 and an O of width 20 at x = 0 give a shift of 10 + 10 = 20.
        O->shiftBy(F.x - o.x + (F.width - o.width) / 2, F.y + F.height - o.y);
    }
    if (U) {
        const VQRect& u = U->frame();
        // U is centred likewise, but its top stays below the frame's bottom by 0.4 of the distance
        // from the baseline to the descender line.
        U->shiftBy(F.x - u.x + (F.width - u.width) / 2, F.y - u.y - u.height - 0.4 * (baseLine_ - descender_));
    }
}

// ---- state changer ----

VQDrawingExpressionBlockCommandStateChanger::VQDrawingExpressionBlockCommandStateChanger(const std::string& name)
    : VQDrawingExpressionBlockCommand(std::nullopt, nullptr) {
    changeToItalic_ = name == "it" || name == "italic";
    changeToBold_ = name == "bf" || name == "bold";
    newColor_ = namedColor(name);
}

std::optional<VQColor> VQDrawingExpressionBlockCommandStateChanger::colorFromText(const std::u16string& text) {
    // A list of numbers is tried first. Three or four numbers settle the matter: if they are out
    // of range, as in 1, 2, 300, the result is none and the six-character form is not tried.
    if (auto numbers = VQNumbersFromExpressionText(VQExpressionUTF8(text));
        numbers && (numbers->size() == 3 || numbers->size() == 4)) {
        auto c = colorComponents(*numbers);
        if (!c) return std::nullopt;
        return VQColor::calibratedRGB((*c)[0], (*c)[1], (*c)[2], c->size() == 4 ? (*c)[3] : 1.0);
    }
    if (text.size() != 6) return std::nullopt;
    int32_t rgb[3];
    for (int i = 0; i < 3; ++i) {
        // Each pair of characters gives one component, later divided by 255; a single negative
        // result rejects the whole text.
        rgb[i] = EightByteInt(text[2 * i], text[2 * i + 1]);
        if (rgb[i] < 0) return std::nullopt;
    }
    return VQColor::calibratedRGB(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0, 1.0);
}

std::shared_ptr<VQDrawingExpressionBlockCommandStateChanger>
VQDrawingExpressionBlockCommandStateChanger::initWithRGB(const std::u16string& text) {
    std::shared_ptr<VQDrawingExpressionBlockCommandStateChanger> changer(new VQDrawingExpressionBlockCommandStateChanger());
    // Text that gives no colour counts as black. The new colour is therefore set in either case,
    // and changeFontStyle does not mistake the block for a reset to plain.
    changer->newColor_ = colorFromText(text).value_or(VQColor::grey(0));
    return changer;
}

void VQDrawingExpressionBlockCommandStateChanger::prepareForFontStyle(const VQDrawingStyleFont::Ptr& style) {
    style_ = style;
    platform::GraphicsFont::Ptr font = style ? VQTextLayoutFont(*style) : nullptr;
    setMetricsFromFont(font.get(), font ? -font->descender() : 0, true);
    // The width is 0, so the switch takes no room in the line, though it still has the line
    // metrics of the current font.
    frame_ = VQRect{0, 0, 0, ascender_};
}

VQDrawingStyleFont::Ptr VQDrawingExpressionBlockCommandStateChanger::changeFontStyle(
    const VQDrawingStyleFont::Ptr& style) const {
    if (!style) return style;
    VQDrawingStyleFont::Ptr s = style;
    // Traits are added to those the style already has, so an italic switch within bold text gives
    // bold italic.
    if (changeToItalic_) s = s->convertFontToHaveTrait(VQDrawingStyleFont::kItalicTrait);
    if (changeToBold_) s = s->convertFontToHaveTrait(VQDrawingStyleFont::kBoldTrait);
    if (!changeToItalic_ && !changeToBold_ && !newColor_)
        s = s->convertFontToNotHaveTrait(VQDrawingStyleFont::kItalicTrait | VQDrawingStyleFont::kBoldTrait);
    // If the style already has the wanted colour it is returned without a further change.
    if (!newColor_ || VQBlockStyleColor(*s) == newColor_) return s;
    return s->changeColor(newColor_);
}

void VQDrawingExpressionBlockCommandStateChanger::addToSVGStream(std::string& stream, const std::string& indent,
                                                                 double, VQSVGInfo& info) const {
    // The group is not closed here, since the blocks that follow belong inside it; the enclosing
    // list has to close it. Its attributes mirror the choices in changeFontStyle, and the two must
    // be changed together to keep SVG and drawing alike.
    stream += indent + "<g";
    if (changeToItalic_) stream += " font-style=\"italic\"";
    if (changeToBold_) stream += " font-weight=\"bold\"";
    // A plain switch turns both traits off, in the drawing and here.
    if (!changeToItalic_ && !changeToBold_ && !newColor_) stream += " font-style=\"normal\" font-weight=\"normal\"";
    // An outline copy is painted by its stroke alone.
    if (newColor_ && !info.stroke) stream += " fill=" + VQColorSVGString(*newColor_) + VQBlockSVGOpacity(newColor_);
    stream += ">\n";
}
