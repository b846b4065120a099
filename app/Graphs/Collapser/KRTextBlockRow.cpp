#include "app/Graphs/Collapser/KRTextBlockRow.h"

#include <algorithm>
#include <cmath>

#include "app/Foundation/Utilities/TextViewer/VQStyledTextPasteboard.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/Appearance.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace text_block_row {
// The text view's place inside the block: 2 points from the left, 4 from
// the bottom, 6 narrower than the block.
constexpr double kLeft = 2, kBottom = 4, kNarrower = 6;
// The text's font (the interface font at the size of a line), and the
// width the view's frame and side margins take from its lines.
constexpr double kFontSize = KRTextBlockView::kFontSize, kSideRoom = 10;
}  // namespace text_block_row

using namespace text_block_row;

namespace {
// What the note's context menu offers for the selection: the program's
// common font families that are installed, sizes around the text's own,
// and a few inks.
platform::TextStyleChoices styleChoices() {
    platform::TextStyleChoices choices;
    for (int32_t tag = 1; tag <= 8; ++tag) {
        const std::string family = KRFontInputController::standardFamily(tag);
        if (platform::GraphicsFont::named(family, kFontSize)) choices.families.push_back(family);
    }
    choices.sizes = {9, 10, 11, 12, 13, 14, 18, 24, 36};
    choices.colors = {{"Black", 0x000000}, {"Gray", 0x808080}, {"Red", 0xCC0000}, {"Orange", 0xE07000},
                      {"Green", 0x008000}, {"Blue", 0x0040D0}, {"Purple", 0x8000A0}};
    choices.otherColor = true;
    return choices;
}
}  // namespace

double KRTextBlockRow::areaHeight(const KRTextBlockView& block) { return block.blockHeight() + kRoom; }

double KRTextBlockRow::wrappedHeight() const {
    const platform::GraphicsFont::Ptr& font = text_->font();
    const double room = text_->width() - kSideRoom;
    if (!font || room <= 0) return 0;
    double extra = 0;
    size_t at = 0;  // the line's first character
    for (const std::string& line : text_->lines()) {
        const size_t length = platform::TextView::lengthOf(line);
        // A picture takes its width on the line, and a line it wraps onto is as tall as it.
        double pictures = 0, tallest = KRTextBlockView::kLineHeight;
        const platform::StyledText::Runs runs = platform::StyledText::slice(text_->runs(), at, length);
        for (const platform::TextRun& run : runs)
            if (const platform::TextPicture::Ptr& shown = run.style.picture) {
                pictures += shown->width * double(run.length);
                tallest = std::max(tallest, shown->height + KRTextBlockView::kBelowPicture);
            }
        const std::string plain = pictures > 0 ? platform::TextView::withoutAttachments(line) : line;
        const double advance = platform::GraphicsContext::plainTextAdvance(plain, *font).value_or(0) + pictures;
        if (advance > room) extra += (std::ceil(advance / room) - 1) * (pictures > 0 ? tallest : KRTextBlockView::kLineHeight);
        at += length + 1;
    }
    return extra;
}

double KRTextBlockRow::shownHeight() const { return areaHeight(block_) + wrappedHeight(); }

KRTextBlockRow::KRTextBlockRow(KRTextBlockView& block, double width, std::function<void(double)> grew)
    : block_(block), grew_(std::move(grew)) {
    area_ = std::make_shared<platform::View>();
    area_->setFrame({0, 0, width, areaHeight(block_)});
    text_ = std::make_shared<platform::TextView>();
    text_->setFrame({kLeft, kBottom, width - kNarrower, block_.textHeight() + kRoom});
    text_->setAccessibilityLabel("Text Block");
    text_->setFont(platform::Appearance::interfaceFont(kFontSize));
    text_->setRichText(true);
    static const platform::TextStyleChoices choices = styleChoices();
    text_->setStyleChoices(choices);
    VQRTFText::Styled styled = block_.styledText();
    text_->setStyledString(std::move(styled.text), std::move(styled.runs));
    text_->setDelegate(this);
    // What other programs drop into the text: files, pictures, styled text and text.
    text_->registerForDraggedTypes({kFileNamesType, "Apple PNG pasteboard type", "public.png", "public.jpeg",
                                    "public.tiff", "NSTIFFPboardType", platform::Pasteboard::kRTFType,
                                    "NSRTFPboardType", platform::Pasteboard::kHTMLType,
                                    "Apple HTML pasteboard type", platform::Pasteboard::kStringType});
    area_->addSubview(text_);
    // Lines wrapped at the view's width make it taller from the start.
    place(shownHeight());
}

KRTextBlockRow::~KRTextBlockRow() { text_->setDelegate(nullptr); }

void KRTextBlockRow::showContent() {
    VQRTFText::Styled styled = block_.styledText();
    if (text_->string() != styled.text || text_->runs() != styled.runs)
        text_->setStyledString(std::move(styled.text), std::move(styled.runs));
    followHeight();
}

void KRTextBlockRow::textDidBeginEditing(platform::TextView&) { block_.textDidBeginEditing(); }

void KRTextBlockRow::textDidChange(platform::TextView& view) {
    VQRTFText::Styled styled;
    styled.text = view.string();
    styled.runs = view.runs();
    block_.textDidChange(styled);
    followHeight();
}

void KRTextBlockRow::textDidEndEditing(platform::TextView& view) {
    // Nothing typed in the view is left to undo there: the edit is one step
    // of the document now.
    view.removeAllUndoActions();
    block_.textDidEndEditing();
}

void KRTextBlockRow::writeStyledText(platform::TextView&, const platform::StyledString& copied,
                                     platform::Pasteboard& pasteboard) {
    VQStyledTextPasteboard::write(copied, pasteboard);
}

std::optional<platform::StyledString> KRTextBlockRow::readStyledText(platform::TextView& view,
                                                                     const platform::Pasteboard& pasteboard) {
    std::optional<VQRTFText::Styled> styled = VQStyledTextPasteboard::read(pasteboard);
    if (!styled) return std::nullopt;
    view.setPasteRefusal(tellLeftOutPictures(*styled, "pasted"));
    VQRTFText::Styled fitted = KRTextBlockView::fittedPictures(std::move(*styled));
    return platform::StyledString{std::move(fitted.text), std::move(fitted.runs)};
}

std::string KRTextBlockRow::tellLeftOutPictures(const VQRTFText::Styled& styled, const std::string& how) {
    if (!styled.leftOutPictures) return {};
    std::string message;
    if (styled.refusedPictures.empty()) {
        message = "The " + how + " text held embedded objects: the text block keeps its text, styles and pictures, "
                  "not those.";
    } else {
        const size_t n = styled.refusedPictures.size();
        const std::string& why = styled.refusedPictures[0];
        if (n == 1 && styled.text.empty())
            message = "The " + how + " picture was not put in the text block: " + why + ".";
        else if (n == 1)
            message = "A picture of the " + how + " text was left out of the text block: " + why + ".";
        else
            message = std::to_string(n) + " pictures of the " + how + " text were left out of the text block; the "
                      "first because " + why + ".";
    }
    VQMessageCenter::addMessage(message);
    return message;
}

void KRTextBlockRow::followHeight() {
    const double wanted = shownHeight(), delta = wanted - area_->height();
    if (delta == 0) return;
    // The row's box resizes the area it shows; the area is set to the text either way.
    if (grew_) grew_(delta);
    place(wanted);
}

void KRTextBlockRow::place(double height) {
    if (area_->height() != height) area_->setFrameSize(area_->width(), height);
    text_->setFrame({kLeft, kBottom, area_->width() - kNarrower, height - KRTextBlockView::kMargin});
}
