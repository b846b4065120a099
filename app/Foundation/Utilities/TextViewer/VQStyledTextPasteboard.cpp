#include "app/Foundation/Utilities/TextViewer/VQStyledTextPasteboard.h"

#include <string>

#include "app/Foundation/Utilities/TextViewer/VQHTMLText.h"
#include "platform/Pasteboard/Pasteboard.h"

// Named: the files of the module are compiled together.
namespace styled_pasteboard {
using platform::Pasteboard;

// The names the pasteboard's styled forms come under, the program's own first.
const char* const kRTFTypes[] = {Pasteboard::kRTFType, "NSRTFPboardType"};
const char* const kHTMLTypes[] = {Pasteboard::kHTMLType, "Apple HTML pasteboard type"};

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
}

std::optional<VQRTFText::Styled> VQStyledTextPasteboard::read(const Pasteboard& pasteboard) {
    if (std::optional<std::string> rtf = firstPayload(pasteboard, kRTFTypes))
        if (std::optional<VQRTFText::Styled> styled = VQRTFText::styledText(*rtf)) return styled;
    if (std::optional<std::string> html = firstPayload(pasteboard, kHTMLTypes)) return VQHTMLText::styledText(*html);
    return std::nullopt;
}
