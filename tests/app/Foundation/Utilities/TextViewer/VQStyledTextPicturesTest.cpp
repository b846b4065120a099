// Pictures in styled text: written as RTF \pict groups and HTML data images
// and read back the same; the picture forms other writers use (Word's
// shppict, \bin data, an RTFD's attachment files) read; those that cannot be
// taken left out with the reason; a picture alone on a pasteboard pasted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/Foundation/Utilities/TextViewer/VQHTMLText.h"
#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "app/Foundation/Utilities/TextViewer/VQStyledTextPasteboard.h"
#include "platform/Digest/Base64.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/ImageIO/ImageIO.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/UI/TextView.h"

namespace {

using platform::Pasteboard;
using platform::TextPicture;
using Runs = platform::StyledText::Runs;

// Stands in the text for one picture and counts as one character in the run lengths. As a
// std::string it can be joined to literals with +.
const std::string kMark = platform::kAttachmentCharacter;

// Both results are dereferenced unchecked, so w and h must be a size that an image can be made and
// encoded in.
std::vector<uint8_t> png(int w, int h) { return *platform::ImageIO::encodePNG(*platform::BitmapImage::createRGBA(w, h)); }

// Two lower-case digits a byte, the high half first, as \pict data is written: 0x89 gives "89".
std::string hex(const std::vector<uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) out += digits[b >> 4], out += digits[b & 0xF];
    return out;
}

// A width or height of 0 leaves the size to fromImage. The encoded bytes end with this function
// while the picture's own are compared later, so the picture must not merely point at them.
TextPicture::Ptr picture(int w, int h, double width = 0, double height = 0) {
    const std::vector<uint8_t> bytes = png(w, h);
    return TextPicture::fromImage(bytes.data(), bytes.size(), width, height);
}

// The pictures of a text's runs, one a character.
std::vector<TextPicture::Ptr> picturesOf(const Runs& runs) {
    // A run of two marks adds its picture twice, so the size of the result counts pictures in the
    // text and not runs.
    std::vector<TextPicture::Ptr> found;
    for (const auto& run : runs)
        if (run.style.picture)
            for (size_t k = 0; k < run.length; ++k) found.push_back(run.style.picture);
    return found;
}

TEST(StyledTextPictures, WrittenAsRTFAndHTMLAndReadBackTheSame) {
    // A size of no whole twentieth of a point is held as the nearest, which every form gives back.
    const TextPicture::Ptr small = picture(4, 3, 33.333, 30), other = picture(2, 2);
    ASSERT_TRUE(small);
    // 33.333 points are 666.66 twentieths, held as 667, and 667 / 20 is 33.35.
    EXPECT_EQ(small->width, 33.35);
    platform::TextStyle bold{.bold = true}, smallPicture, otherPicture{.italic = true};
    smallPicture.picture = small;
    otherPicture.picture = other;
    const std::string text = "see " + kMark + kMark + " and" + kMark;
    // The two marks side by side share one picture and one run of 2. They are written as separate
    // pictures in the text, so the reader must find them equal and join them again to match.
    const Runs runs = {{4, bold}, {2, smallPicture}, {4, {}}, {1, otherPicture}};

    const std::string rtf = VQRTFText::rtfOf(text, runs);
    // \picw and \pich are the image's pixels, 4 by 3. The goals are the shown size in twentieths
    // of a point: 33.35 * 20 = 667 and 30 * 20 = 600.
    EXPECT_NE(rtf.find("\\pict\\pngblip\\picw4 \\pich3 \\picwgoal667 \\pichgoal600 "), std::string::npos) << rtf;
    const auto fromRTF = VQRTFText::styledText(rtf);
    ASSERT_TRUE(fromRTF);
    EXPECT_EQ(fromRTF->text, text);
    // The pictures read back are new objects, so this holds only while styles compare pictures by
    // content and not by pointer.
    EXPECT_EQ(fromRTF->runs, runs) << "the pictures' bytes and sizes too";
    EXPECT_FALSE(fromRTF->leftOutPictures);
    // Just the marks go. The spaces on both sides of them stay, hence two in a row.
    EXPECT_EQ(VQRTFText::plainText(rtf), "see  and") << "the plain text has no pictures";

    const std::string html = VQHTMLText::htmlOf(text, runs);
    EXPECT_NE(html.find("<img src=\"data:image/png;base64," + platform::Base64::encode(small->bytes) +
                        "\" width=\"33.35\" height=\"30\">"),
              std::string::npos);
    const VQRTFText::Styled fromHTML = VQHTMLText::styledText(html);
    EXPECT_EQ(fromHTML.text, text);
    EXPECT_EQ(fromHTML.runs, runs);
    EXPECT_FALSE(fromHTML.leftOutPictures);
}

TEST(StyledTextPictures, OtherWritersPicturesAreRead) {
    const std::vector<uint8_t> bytes = png(5, 2);
    struct Case {
        const char* what;
        std::string rtf;
        std::string text;
        double width, height;  // of the picture read
    };
    // Built from the range and not from a C string, since PNG data holds zero bytes.
    const std::string raw(bytes.begin(), bytes.end());
    // Goal sizes are twentieths of a point: 150 and 60 give 7.5 by 3. With scaling, 200 / 20 * 50%
    // is 5 and 100 / 20 * 200% is 10. Without a goal the 5 by 2 pixels count as points. The \bin
    // length must match the raw bytes exactly, because braces and backslashes among them are data.
    const std::vector<Case> cases = {
        {"Word's picture beside its metafile for older readers",
         "{\\rtf1 a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn x}}}\\pngblip\\picw5\\pich2\\picwgoal150\\pichgoal60 " +
             hex(bytes) + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}",
         "a" + kMark + "b", 7.5, 3},
        {"scaled, its hexadecimal over lines",
         "{\\rtf1 {\\pict\\pngblip\\picwgoal200\\pichgoal100\\picscalex50\\picscaley200\n" + hex(bytes).substr(0, 10) +
             "\r\n" + hex(bytes).substr(10) + "}}",
         kMark, 5, 10},
        {"binary data, its own size", "{\\rtf1 {\\pict\\pngblip\\bin" + std::to_string(raw.size()) + " " + raw + "}x}",
         kMark + "x", 5, 2},
    };
    for (const Case& c : cases) {
        const auto read = VQRTFText::styledText(c.rtf);
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->text, c.text) << c.what;
        // Also shows that the metafile beside Word's picture is passed over without being
        // reported. front() is evaluated just when the check fails, so the list is not empty then.
        EXPECT_TRUE(read->refusedPictures.empty()) << c.what << ": " << read->refusedPictures.front();
        const auto pictures = picturesOf(read->runs);
        ASSERT_EQ(pictures.size(), 1u) << c.what;
        EXPECT_EQ(pictures[0]->bytes, bytes) << c.what;
        EXPECT_EQ(pictures[0]->width, c.width) << c.what;
        EXPECT_EQ(pictures[0]->height, c.height) << c.what;
    }

    // An RTFD's attachment: its file read by name, the placeholder after it dropped.
    const std::map<std::string, std::string> files = {{"dot.png", raw}};
    // Holds files by reference, so it must not outlive this test. An empty optional tells the
    // reader that there is no such file.
    const VQRTFText::AttachmentFiles inFolder = [&files](const std::string& name) -> std::optional<std::string> {
        auto f = files.find(name);
        return f == files.end() ? std::nullopt : std::optional<std::string>(f->second);
    };
    // \width and \height are twentieths too, so 400 makes 20 points. The \'ac after each
    // attachment is a placeholder and must not show up as a character, even where the file is not
    // found.
    const std::string rtfd = "{\\rtf1 one {{\\NeXTGraphic dot.png \\width400 \\height200\n}\\'ac} two"
                             "{{\\NeXTGraphic gone.tiff \\width20 \\height20}\\'ac}}";
    const auto read = VQRTFText::styledText(rtfd, &inFolder);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "one " + kMark + " two");
    ASSERT_EQ(picturesOf(read->runs).size(), 1u);
    EXPECT_EQ(picturesOf(read->runs)[0]->width, 20);
    ASSERT_EQ(read->refusedPictures.size(), 1u);
    EXPECT_NE(read->refusedPictures[0].find("\"gone.tiff\" is not there"), std::string::npos);
}

TEST(StyledTextPictures, PicturesThatCannotBeTakenAreLeftOutWithTheReason) {
    // html chooses the reader for given, and reason is a part of the expected message, not the
    // whole of it.
    struct Case {
        const char* what;
        std::string given;
        bool html;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a metafile", "{\\rtf1 a{\\pict\\wmetafile8\\picw10\\pich10 0100}b}", false, "(wmetafile)"},
        {"damaged data", "{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a00}b}", false, "not a PNG, JPEG"},
        {"an image linked, not given", "a<img src=\"http://example.org/p.png\">b", true, "not part of the copied text"},
        {"a data image that is none", "a<img src=\"data:image/png;base64,aGVsbG8=\">b", true, "not a PNG, JPEG"},
    };
    for (const Case& c : cases) {
        // read is a value of its own, because the optional returned by the RTF reader ends with
        // this statement. The HTML reader returns its result directly.
        const VQRTFText::Styled read = c.html ? VQHTMLText::styledText(c.given) : *VQRTFText::styledText(c.given);
        EXPECT_EQ(read.text, "ab") << c.what << ": the text around it kept";
        EXPECT_TRUE(read.leftOutPictures) << c.what;
        ASSERT_EQ(read.refusedPictures.size(), 1u) << c.what;
        EXPECT_NE(read.refusedPictures[0].find(c.reason), std::string::npos) << c.what << ": " << read.refusedPictures[0];
    }
}

TEST(StyledTextPictures, APictureAloneIsPastedAndOffered) {
    const std::vector<uint8_t> bytes = png(3, 3);
    Pasteboard pasteboard("pictures");
    pasteboard.setDataForType(bytes, "Apple PNG pasteboard type");
    auto read = VQStyledTextPasteboard::read(pasteboard);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, kMark);
    ASSERT_EQ(picturesOf(read->runs).size(), 1u);
    EXPECT_EQ(picturesOf(read->runs)[0]->bytes, bytes);

    // A web page's copy: HTML linking its image, and the image itself; the image is taken.
    pasteboard.declareTypes({Pasteboard::kHTMLType, "public.png"});
    // This link alone would be refused, as the linked image in the test above is. The flag checked
    // below must stay off because the image itself was there to take.
    pasteboard.setStringForType("<img src=\"https://example.org/a.png\">", Pasteboard::kHTMLType);
    pasteboard.setDataForType(bytes, "public.png");
    read = VQStyledTextPasteboard::read(pasteboard);
    ASSERT_TRUE(read);
    EXPECT_EQ(picturesOf(read->runs).size(), 1u);
    EXPECT_FALSE(read->leftOutPictures);

    // Bytes that are no picture: nothing to put in, and why.
    pasteboard.declareTypes({"Apple PNG pasteboard type"});
    pasteboard.setDataForType({1, 2, 3}, "Apple PNG pasteboard type");
    read = VQStyledTextPasteboard::read(pasteboard);
    // A value is returned even though there is no text, since the reason for the refusal travels
    // in it.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, "");
    EXPECT_EQ(read->refusedPictures.size(), 1u);

    // Written: a lone picture goes as a picture too.
    platform::TextStyle shown;
    shown.picture = TextPicture::fromImage(bytes.data(), bytes.size());
    VQStyledTextPasteboard::write({kMark, {{1, shown}}}, pasteboard);
    // The bytes are offered exactly as the picture holds them, not encoded anew.
    EXPECT_EQ(pasteboard.dataForType("public.png"), bytes);
    // Without this the image from the first write could still be there and be mistaken for one
    // from the second.
    pasteboard.clearContents();
    VQStyledTextPasteboard::write({"a" + kMark, {{1, {}}, {1, shown}}}, pasteboard);
    // A single letter beside the picture is enough for no separate image to be offered.
    EXPECT_FALSE(pasteboard.hasPayloadForType("public.png"));
}

}  // namespace
