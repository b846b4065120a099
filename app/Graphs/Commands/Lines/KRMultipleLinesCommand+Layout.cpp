// The layout of a text block: the rows broken into visual lines, each
// measured in the command's font, aligned in a box (left, centred, right or
// on a character such as the decimal point) and stacked by the line-spacing
// rule. The layout does not depend on the axes; it is kept until the next
// change of the command or its rows.
#include <algorithm>
#include <cmath>

#include "app/Graphs/Commands/Lines/KRMultipleLinesCommand.h"
#include "app/Graphs/Commands/Lines/KRMultipleLinesSingleLine.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "shared/Quartz/Text/VQDrawingExpressionText.h"

namespace {
// The character a tag of "Alignment" aligns the lines at; none for 1 to 3.
std::optional<char> alignmentCharacter(int32_t tag) {
    switch (tag) {
        case 4: return '=';
        case 5: return '.';
        case 6: return ',';
        case 7: return ':';
        case 8: return '-';
        default: return std::nullopt;
    }
}
}  // namespace

KRLineSpacing KRMultipleLinesCommand::currentSpacing() {
    const VQDrawingStyleFont::Ptr style = fontStyle_->drawingStyle();
    if (!style) return {};
    return KRLineSpacing::spacingInformationSpacingTagExact(*style, lineSpacing_->whichTagSelected(),
                                             lineSpacingPixels_->number().value_or(std::nan("")));
}

void KRMultipleLinesCommand::updateDrawingInformation() {
    if (layout_) return;
    Layout& layout = layout_.emplace();
    const VQDrawingStyleFont::Ptr measuring = VQDrawingStyleFont::styleWithFont(fontStyle_->font(), fontStyle_->color());
    const KRLineSpacing spacing = currentSpacing();
    const double L = spacing.lineSpace, A = spacing.spaceAbove, C = spacing.capHeight, B = spacing.spaceBelow;
    layout.fontSize = fontStyle_->fontSize();
    layout.capHeight = fontStyle_->capHeight();
    layout.lineSpace = L;
    const int32_t tag = alignment_->whichTagSelected();
    const std::optional<char> character = alignmentCharacter(tag);

    // Every row gives at least one visual line.
    const std::vector<RowPtr> all = rows();
    for (size_t r = 0; r < all.size(); ++r) {
        const std::string text = all[r]->textValue();
        const auto broken = VQDrawingExpressionText::breakIntoLines(text);
        for (const std::string& piece : broken ? *broken : std::vector<std::string>{text}) {
            Line line;
            line.string = piece;
            line.controller = static_cast<int64_t>(r);
            layout.lines.push_back(std::move(line));
        }
    }
    double W = 0, maxLeft = 0, maxRight = 0;
    for (Line& line : layout.lines) {
        const _Point2D size = VQDrawingExpressionText::sizeOfString(line.string, measuring);
        line.width = size.x;
        line.height = size.y;
        W = std::max(W, line.width);
        if (!character) continue;
        const size_t at = line.string.find(*character);
        line.alignAt = 0;
        if (at == std::string::npos) continue;
        line.alignAt = VQDrawingExpressionText::sizeOfString(line.string.substr(0, at), measuring).x;
        maxLeft = std::max(maxLeft, *line.alignAt);
        maxRight = std::max(maxRight, VQDrawingExpressionText::sizeOfString(line.string.substr(at), measuring).x);
    }
    const double xa = tag == 1 ? 0 : tag == 3 ? std::round(W) : tag == 2 ? std::round(W / 2) : maxLeft;
    layout.xAlignment = xa;
    const auto n = static_cast<double>(layout.lines.size());
    const double H = A + (n - 1) * L + C + B;
    for (size_t k = 0; k < layout.lines.size(); ++k) {
        Line& line = layout.lines[k];
        const double fromBottom = n - 1 - static_cast<double>(k);
        line.position.y = fromBottom * L + B;
        if (character && maxLeft > 0)
            line.position.x = maxLeft - line.alignAt.value_or(0);
        else if (tag == 2)
            line.position.x = std::round(xa - line.width / 2);
        else if (tag == 3)
            line.position.x = xa - line.width;
        else
            line.position.x = 0;
    }
    if (character && maxLeft > 0) W = maxLeft + maxRight;
    layout.boxWidth = W;
    layout.boxHeight = H;
}
