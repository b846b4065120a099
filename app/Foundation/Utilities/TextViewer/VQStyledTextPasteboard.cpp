#include "app/Foundation/Utilities/TextViewer/VQStyledTextPasteboard.h"

#include <string>

#include "app/Foundation/Utilities/TextViewer/VQHTMLText.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/TextPicture.h"

// Named: the files of the module are compiled together.
namespace styled_pasteboard {
using platform::Pasteboard;

// The names the pasteboard's styled forms come under, the program's own first.
const char* const kRTFTypes[] = {Pasteboard::kRTFType, "NSRTFPboardType"};
const char* const kHTMLTypes[] = {Pasteboard::kHTMLType, "Apple HTML pasteboard type"};
// A picture alone: the names the display's clipboard and other programs give it.
const char* const kPictureTypes[] = {"Apple PNG pasteboard type", "public.png", "public.jpeg", "public.tiff",
                                     "NSTIFFPboardType"};

// The picture on the pasteboard as a text of one picture, or the reason it is refused.
std::optional<VQRTFText::Styled> pictureAlone(const Pasteboard& pasteboard) {
    for (const char* type : kPictureTypes) {
        std::optional<Pasteboard::Bytes> bytes = pasteboard.dataForType(type);
        if (!bytes) continue;
        VQRTFText::Styled styled;
        std::string why;
        if (platform::TextPicture::Ptr picture = platform::TextPicture::fromImage(bytes->data(), bytes->size(), 0, 0, &why)) {
            platform::TextStyle style;
            style.picture = std::move(picture);
            styled.text = platform::kAttachmentCharacter;
            styled.runs = {{1, style}};
        } else {
            styled.leftOutPictures = true;
            styled.refusedPictures.push_back(why);
        }
        return styled;
    }
    return std::nullopt;
}

bool onlyLeftOutPictures(const VQRTFText::Styled& styled) {
    return styled.leftOutPictures && !platform::StyledText::hasPictures(styled.runs) &&
           styled.text.find_first_not_of(" \t\n") == std::string::npos;
}

std::optional<std::string> firstPayload(const Pasteboard& pasteboard, const char* const (&types)[2]) {
    for (const char* type : types)
        if (std::optional<Pasteboard::Bytes> bytes = pasteboard.dataForType(type))
            return std::string(bytes->begin(), bytes->end());
    return std::nullopt;
}
}  // namespace styled_pasteboard

using namespace styled_pasteboard;

void VQStyledTextPasteboard::write(const platform::StyledString& styled, Pasteboard& pasteboard) {
    pasteboard.setStringForType(VQRTFText::rtfOf(styled.text, styled.runs), Pasteboard::kRTFType);
    pasteboard.setStringForType(VQHTMLText::htmlOf(styled.text, styled.runs), Pasteboard::kHTMLType);
    // One picture alone is offered as a picture too.
    if (styled.runs.size() == 1 && styled.runs[0].length == 1 && styled.runs[0].style.picture &&
        styled.runs[0].style.picture->format == platform::TextPicture::Format::PNG)
        pasteboard.setDataForType(styled.runs[0].style.picture->bytes, "public.png");
}

std::optional<VQRTFText::Styled> VQStyledTextPasteboard::read(const Pasteboard& pasteboard) {
    std::optional<VQRTFText::Styled> picture = pictureAlone(pasteboard);
    // A styled form that holds nothing but pictures it could not take gives way to the picture itself.
    const auto orPicture = [&picture](VQRTFText::Styled styled) {
        return picture && onlyLeftOutPictures(styled) ? *picture : styled;
    };
    if (std::optional<std::string> rtf = firstPayload(pasteboard, kRTFTypes))
        if (std::optional<VQRTFText::Styled> styled = VQRTFText::styledText(*rtf)) return orPicture(std::move(*styled));
    if (std::optional<std::string> html = firstPayload(pasteboard, kHTMLTypes))
        return orPicture(VQHTMLText::styledText(*html));
    return picture;
}
