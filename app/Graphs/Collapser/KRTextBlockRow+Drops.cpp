// What a drop puts in a note's text: the files another program drops
// (pictures, RTF and RTFD documents, web pages, plain text) and the data
// it drags (a picture, RTF or HTML with pictures); a file the note cannot
// take is said, with the reason.
#include <filesystem>

#include "app/Foundation/Utilities/TextViewer/VQHTMLText.h"
#include "app/Foundation/Utilities/TextViewer/VQStyledTextPasteboard.h"
#include "app/Graphs/Collapser/KRTextBlockRow.h"
#include "app/Graphs/Collapser/KRTextBlockView.h"
#include "platform/Compression/TextEncoding.h"
#include "platform/Files/WholeFile.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/TextPicture.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

namespace text_block_drops {

// The file's bytes, up to `most`; none when it cannot be read or is larger.
std::optional<std::string> readAtMost(const std::string& path, size_t most, std::string& why) {
    platform::WholeFileFault fault;
    std::optional<std::string> bytes = platform::readWholeFileAtMost(path, most, fault);
    // The fault is looked at before the missing bytes, so a file over the limit gets its own
    // reason and not the general one. The shift turns bytes into MB: for kLargestContent, 64 << 20
    // bytes, the message says 64.
    if (fault == platform::WholeFileFault::kTooLarge)
        why = "it is larger than the " + std::to_string(most >> 20) + " MB a note takes";
    else if (!bytes)
        why = "it cannot be read";
    return bytes;
}

bool looksLikePicture(const std::string& b) {
    return platform::ImageIO::looksLikePNG(b.data(), b.size()) || platform::ImageIO::looksLikeJPEG(b.data(), b.size()) ||
           platform::ImageIO::looksLikeTIFF(b.data(), b.size()) ||
           platform::ImageIO::looksLikeJPEG2000(b.data(), b.size());
}

// Plain text: UTF-8 without NUL or other control characters than tabs and line ends.
bool looksLikeText(const std::string& b) {
    // The bytes are taken as unsigned: in a signed char, 0xC3 of an accented letter would be
    // negative, fall below 0x20 and have the whole text refused.
    for (const unsigned char c : b)
        if (c == 0 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return false;
    return platform::TextEncoding::isValidUTF8(b);
}

std::string lowerEnding(const std::string& path) {
    std::string ending = fs::path(path).extension().string();
    // std::tolower takes no negative value but EOF, hence the inner cast for names with bytes
    // above 0x7F.
    for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ending;
}

}  // namespace text_block_drops

using namespace text_block_drops;

// The order of the tests matters: RTF and HTML are themselves text, so they are tried before plain
// text, which would otherwise put their markup in the note.
std::optional<VQRTFText::Styled> KRTextBlockRow::droppedFile(const std::string& path, std::string& why) {
    const std::string ending = lowerEnding(path);
    std::error_code ec;
    // An RTFD is a folder; other folders are no text.
    if (fs::is_directory(path, ec) && ending != ".rtfd") {
        why = "it is a folder, not a picture or a text";
        return std::nullopt;
    }
    if (ending == ".rtfd") {
        VQRTFText::Styled attachments;
        const std::optional<std::string> rtf = KRTextBlockFiles::readContent(path, &attachments);
        std::optional<VQRTFText::Styled> styled = rtf ? VQRTFText::styledText(*rtf) : std::nullopt;
        if (!styled) why = "it is not an RTFD document that can be read";
        else if (!attachments.refusedPictures.empty()) {
            // The RTF from readContent was written again without the refused pictures, so reading
            // it here cannot tell of them. Both fields are carried over, because
            // tellLeftOutPictures says nothing while leftOutPictures is false.
            styled->leftOutPictures = true;
            styled->refusedPictures = attachments.refusedPictures;
        }
        return styled;
    }
    const std::optional<std::string> bytes = readAtMost(path, KRTextBlockFiles::kLargestContent, why);
    if (!bytes) return std::nullopt;
    VQRTFText::Styled styled;
    if (looksLikePicture(*bytes)) {
        platform::TextPicture::Ptr picture = platform::TextPicture::fromImage(bytes->data(), bytes->size(), 0, 0, &why);
        if (!picture) return std::nullopt;
        platform::TextStyle style;
        style.picture = std::move(picture);
        // The picture sits in the style of a run that covers this one character; a run's length
        // counts characters, not the bytes of their UTF-8.
        styled.text = platform::kAttachmentCharacter;
        styled.runs = {{1, style}};
        return styled;
    }
    if (bytes->compare(0, 5, "{\\rtf") == 0) {
        std::optional<VQRTFText::Styled> read = VQRTFText::styledText(*bytes);
        if (!read) why = "it is not an RTF document that can be read";
        return read;
    }
    if (ending == ".html" || ending == ".htm") return VQHTMLText::styledText(*bytes);
    // Stopped here with a reason of its own, because looksLikeText finds no bad byte in an empty
    // file.
    if (bytes->empty()) {
        why = "it is empty";
        return std::nullopt;
    }
    if (looksLikeText(*bytes)) {
        styled.text = *bytes;
        return styled;
    }
    why = "it is not a PNG, JPEG, TIFF or JPEG 2000 picture, nor a text";
    return std::nullopt;
}

std::optional<platform::StyledString> KRTextBlockRow::readDroppedText(platform::TextView& view,
                                                                       const platform::Pasteboard& pasteboard) {
    std::optional<VQRTFText::Styled> styled;
    // When the drag names files, only they are read: its other data is not tried, even if none of
    // the files can be taken.
    if (const auto paths = pasteboard.stringArrayForType(kFileNamesType)) {
        std::string refused;
        for (const std::string& path : *paths) {
            std::string why;
            std::optional<VQRTFText::Styled> read = droppedFile(path, why);
            if (!read) {
                const std::string message =
                    "\"" + fs::path(path).filename().string() + "\" was not put in the text block: " + why + ".";
                VQMessageCenter::addMessage(message);
                refused += (refused.empty() ? "" : "\n") + message;
                continue;
            }
            const std::string told = tellLeftOutPictures(*read, "dropped");
            if (!told.empty()) refused += (refused.empty() ? "" : "\n") + told;
            // Each file's text on a line of its own.
            if (!styled) styled = VQRTFText::Styled{};
            // The runs are fitted to this text's characters before they are joined; runs that fell
            // short, as for a plain text that comes without any, would shift the styles of the
            // files after it. "ab" and "cd" give "ab\ncd", whose runs have to add up to 2 + 1 + 2
            // = 5 characters.
            platform::StyledText::Runs runs =
                platform::StyledText::fitted(read->runs, platform::TextView::lengthOf(read->text));
            if (!styled->text.empty()) {
                styled->text += "\n";
                styled->runs.push_back({1, {}});
            }
            styled->text += read->text;
            styled->runs.insert(styled->runs.end(), runs.begin(), runs.end());
        }
        // Set before the return below, so that the reasons reach the view even when no file was
        // taken.
        view.setPasteRefusal(refused);
        if (!styled) return std::nullopt;
    } else {
        styled = VQStyledTextPasteboard::read(pasteboard);
        if (!styled) return std::nullopt;
        view.setPasteRefusal(tellLeftOutPictures(*styled, "dropped"));
    }
    // Files and dragged data both pass here, so a wide picture is made smaller whichever way it
    // came.
    VQRTFText::Styled fitted = KRTextBlockView::fittedPictures(std::move(*styled));
    return platform::StyledString{std::move(fitted.text), std::move(fitted.runs)};
}
