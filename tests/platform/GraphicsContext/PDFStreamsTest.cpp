// cairo writes a PDF's page content plain and the finished document's plain
// streams are deflated here: the rewritten file must read and draw as the
// plain one does, and a file of another layout must be left as it is.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/GraphicsContext/GraphicsPDFStreams.h"
#include "platform/ImageIO/BitmapImage.h"
#include "tests/platform/GraphicsContext/PDFObjects.h"

using pdf_objects::objectsOf;
using pdf_objects::streamData;
using platform::pdfstreams::deflatePlainStreams;

namespace {

using Bytes = std::vector<uint8_t>;

std::string textOf(const Bytes& b) { return {b.begin(), b.end()}; }

// A PDF in the layout cairo writes: numbered objects, then one
// cross-reference section with their byte offsets.
Bytes fileOf(const std::map<int, std::string>& objects, int root) {
    std::string file = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
    std::map<int, size_t> offsets;
    for (const auto& [number, body] : objects) {
        offsets[number] = file.size();
        file += std::to_string(number) + " 0 obj\n" + body + "endobj\n";
    }
    const size_t table = file.size();
    const int size = objects.rbegin()->first + 1;
    file += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
    for (int k = 1; k < size; ++k) {
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 %c \n", offsets.count(k) ? offsets[k] : 0,
                      offsets.count(k) ? 'n' : 'f');
        file += line;
    }
    file += "trailer\n<< /Size " + std::to_string(size) + "\n   /Root " + std::to_string(root) +
            " 0 R\n>>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return {file.begin(), file.end()};
}

std::string streamObject(const std::string& dictionary, const std::string& data) {
    return "<< " + dictionary + "\n>>\nstream\n" + data + "\nendstream\n";
}

// Two plain content streams (one with its length in an object of its own,
// one with it in place) and a stream that is deflated already.
Bytes plainPage() {
    const std::string first = "0 0 1 rg 10 10 50 30 re f\n", second = "1 0 0 RG 4 w 5 45 m 95 5 l S\n";
    Bytes packed(200);
    uLongf packedLength = static_cast<uLongf>(packed.size());
    const std::string extra = "kept as it is";
    compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(extra.data()), static_cast<uLong>(extra.size()));
    return fileOf({{1, "<< /Type /Catalog /Pages 2 0 R >>\n"},
                   {2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>\n"},
                   {3, "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 100 50 ] /Contents [ 4 0 R 6 0 R ] >>\n"},
                   {4, streamObject("/Length 5 0 R", first)},
                   {5, "   " + std::to_string(first.size()) + "\n"},
                   {6, streamObject("/Length " + std::to_string(second.size()), second)},
                   {7, streamObject("/Length " + std::to_string(packedLength) + " /Filter /FlateDecode",
                                    std::string(packed.begin(), packed.begin() + long(packedLength)))}},
                  1);
}

// The page drawn through poppler into a bitmap, as RGBA bytes.
Bytes rendered(const Bytes& pdf, int w, int h) {
    auto document = platform::GraphicsPDFDocument::fromData(pdf);
    EXPECT_TRUE(document);
    if (!document) return {};
    auto context = platform::GraphicsContext::createBitmap(w, h, w, h);
    context->drawPDFPage(*document, 0, {0, 0, double(w), double(h)});
    auto image = context->bitmapImage();
    return {image->bitmapData(), image->bitmapData() + size_t(w) * size_t(h) * 4};
}

TEST(PDFStreams, PlainStreamsAreDeflatedAndTheFileReadsAsBefore) {
    const Bytes plain = plainPage();
    Bytes pdf = plain;
    ASSERT_TRUE(deflatePlainStreams(pdf));
    const auto before = objectsOf(plain), after = objectsOf(pdf);
    ASSERT_EQ(after.size(), before.size());
    for (int k : {4, 6, 7}) {
        EXPECT_NE(after.at(k).find("/Filter /FlateDecode"), std::string::npos) << k;
        EXPECT_EQ(streamData(after.at(k), after), streamData(before.at(k), before)) << k;
    }
    // The stream that was deflated already is copied byte for byte.
    EXPECT_EQ(after.at(7), before.at(7));
    EXPECT_EQ(rendered(pdf, 100, 50), rendered(plain, 100, 50));
    // Nothing is left to do a second time.
    Bytes again = pdf;
    EXPECT_TRUE(deflatePlainStreams(again));
    EXPECT_EQ(again, pdf);
}

TEST(PDFStreams, FilesOfAnotherLayoutAreLeftAsTheyAre) {
    std::vector<Bytes> odd;
    // A length that does not lead to "endstream".
    std::string text = textOf(plainPage());
    const size_t at = text.find("6 0 obj\n<< /Length ") + 19;
    ASSERT_GT(at, 19u);
    odd.push_back([&] {
        std::string t = text;
        t.replace(at, 2, std::to_string(std::stoi(t.substr(at)) - 3));
        return Bytes(t.begin(), t.end());
    }());
    // A table offset past the table, no table, and no PDF at all.
    odd.push_back([&] {
        std::string t = text;
        t.replace(t.rfind("startxref\n") + 10, 1, "9");
        return Bytes(t.begin(), t.end());
    }());
    odd.push_back([&] { std::string t = text.substr(0, text.find("xref\n")); return Bytes(t.begin(), t.end()); }());
    odd.push_back(Bytes{'n', 'o', 't'});
    odd.push_back(Bytes{});
    for (const Bytes& bytes : odd) {
        Bytes copy = bytes;
        EXPECT_FALSE(deflatePlainStreams(copy));
        EXPECT_EQ(copy, bytes);
    }
}

// The same many lines drawn by cairo straight into a PDF (plain, once the
// switch is set) and through a context, which deflates them.
template <class MoveTo, class LineTo>
void drawLines(const MoveTo& moveTo, const LineTo& lineTo) {
    std::mt19937 random(9);
    std::uniform_real_distribution<double> x(0, 300), y(0, 200);
    for (int k = 0; k < 4000; ++k) {
        moveTo(x(random), y(random));
        lineTo(x(random), y(random));
    }
}

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

TEST(PDFStreams, ContextsWriteDeflatedPagesThatDrawAsCairosPlainOnes) {
    auto context = platform::GraphicsContext::createPDF(300, 200);
    ASSERT_TRUE(context);
    context->setStrokeColor({0, 0, 0, 1});
    context->setLineWidth(0.5);
    drawLines([&](double x, double y) { context->moveTo(x, y); }, [&](double x, double y) { context->lineTo(x, y); });
    context->strokePath();
    const Bytes ours = context->finishDocument();
    ASSERT_FALSE(ours.empty());

    Bytes plain;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(appendTo, &plain, 300, 200);
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, 0, 200);
    cairo_scale(cr, 1, -1);
    cairo_set_line_width(cr, 0.5);
    drawLines([&](double x, double y) { cairo_move_to(cr, x, y); }, [&](double x, double y) { cairo_line_to(cr, x, y); });
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    const auto plainObjects = objectsOf(plain), objects = objectsOf(ours);
    size_t plainStreams = 0, streams = 0;
    for (const auto& [k, object] : plainObjects)
        plainStreams += object.find("stream\n") != std::string::npos && object.find("/Filter") == std::string::npos;
    for (const auto& [k, object] : objects) {
        if (object.find("stream\n") == std::string::npos) continue;
        ++streams;
        EXPECT_NE(object.find("/Filter /FlateDecode"), std::string::npos) << k;
    }
    EXPECT_GE(plainStreams, 1u);
    EXPECT_GE(streams, 1u);
    EXPECT_LT(ours.size(), plain.size() / 2);
    EXPECT_EQ(rendered(ours, 300, 200), rendered(plain, 300, 200));
}

}  // namespace
