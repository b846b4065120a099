// Long runs of labels in a PDF are written by the context over cairo's
// stand-ins: the page must show, and give back as text, what cairo writes
// for the same glyphs, and a stand-in that cannot be read must not leave a
// file behind.
#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"
#include "platform/GraphicsContext/GraphicsPDFDocument.h"
#include "platform/GraphicsContext/GraphicsPDFFonts.h"
#include "platform/GraphicsContext/GraphicsPDFStreams.h"
#include "platform/GraphicsContext/GraphicsPDFText.h"
#include "platform/GraphicsContext/GraphicsPDFTokens.h"
#include "platform/ImageIO/BitmapImage.h"
#include "platform/Threads/ParallelParts.h"
#include "tests/platform/GraphicsContext/BitmapPixelPairs.h"
#include "tests/platform/GraphicsContext/PDFContentTokens.h"
#include "tests/platform/GraphicsContext/PDFObjects.h"
#include "tests/support/OneProcessor.h"
#include "tests/support/TestSupport.h"

// Its own scope: the test program compiles this file together with others.
namespace pdf_text_test_file {

namespace {

using namespace platform;
using ambrel_test::freshDir;
using ambrel_test::run;
using Bytes = std::vector<uint8_t>;

constexpr double W = 400, H = 300;

struct Label {
    std::string text;
    GraphicsPoint at;
};

// Numbers at full precision and short ones, some with kerned pairs ("11"),
// crowded over the page and past its edges.
std::vector<Label> numbers(int count) {
    std::vector<Label> out;
    for (int i = 0; i < count; ++i) {
        char text[40];
        const double v = std::sin(0.37 * i) * std::pow(10.0, i % 7 - 3);
        std::snprintf(text, sizeof text, i % 3 ? "%.17g" : "%.3g", i % 11 == 0 ? 11.11 + i : v);
        const double t = i / double(count);
        out.push_back({text, {-30 + (W + 60) * t, -10 + (H + 20) * (0.5 + 0.5 * std::sin(53 * t))}});
    }
    return out;
}

// The labels as one run, written by the context or left to cairo.
Bytes drawn(const std::vector<Label>& labels, const GraphicsFont& font, GraphicsColor colour, bool ours,
            const std::function<void(GraphicsContext&)>& prepare) {
    auto pdf = GraphicsContext::createPDF(W, H);
    if (!pdf) return {};
    prepare(*pdf);
    pdf->setFillColor(colour);
    std::string bytes;
    std::vector<GraphicsContext::TextRunItem> items;
    for (const Label& l : labels) {
        items.push_back({bytes.size(), l.text.size(), l.at});
        bytes += l.text;
    }
    GraphicsPDFText::setWritesRuns(ours);
    pdf->showTextRun(bytes, items, font);
    GraphicsPDFText::setWritesRuns(true);
    return pdf->finishDocument();
}

std::shared_ptr<BitmapImage> rendered(const Bytes& pdf) {
    auto document = GraphicsPDFDocument::fromData(pdf);
    if (!document) return nullptr;
    auto bitmap = GraphicsContext::createBitmap(int(2 * W), int(2 * H), W, H);
    bitmap->drawPDFPage(*document, 0, GraphicsRect{0, 0, W, H});
    return bitmap->bitmapImage();
}

struct Difference {
    long inked = 0, differing = 0, far = 0;  // far: by more than half
};

Difference compare(const BitmapImage& a, const BitmapImage& b) {
    Difference d;
    bitmap_pixel_pairs::forEachPixel(a, b, [&d](const uint8_t* p, const uint8_t* q) {
        d.inked += q[3] > 0;
        int most = 0;
        for (int k = 0; k < 4; ++k) most = std::max(most, std::abs(int(p[k]) - int(q[k])));
        d.differing += most > 8;
        d.far += most > 128;
    });
    return d;
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A word poppler reads off the page, and its box.
struct Word {
    std::string text;
    double box[4];
    bool operator<(const Word& o) const {
        return std::tie(text, box[0], box[1]) < std::tie(o.text, o.box[0], o.box[1]);
    }
};

std::vector<Word> words(const Bytes& pdf, const std::string& name) {
    const auto dir = freshDir(name);
    writeFile(dir / "page.pdf", pdf);
    const auto result = run("/usr/bin/pdftotext -bbox " + (dir / "page.pdf").string() + " -");
    EXPECT_EQ(result.status, 0) << result.output;
    std::vector<Word> out;
    std::istringstream in(result.output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<word ") == std::string::npos) continue;
        Word w;
        size_t at = 0;
        for (double& v : w.box) {
            at = line.find('"', at) + 1;
            std::from_chars(line.data() + at, line.data() + line.size(), v);
            at = line.find('"', at) + 1;
        }
        const size_t open = line.find('>', at) + 1;
        w.text = line.substr(open, line.find("</word>") - open);
        out.push_back(w);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Whether both pages hold the same words, each within `within` points of its place.
bool sameWords(const std::vector<Word>& a, const std::vector<Word>& b, double within, std::string& why) {
    if (a.size() != b.size()) {
        why = std::to_string(a.size()) + " words against " + std::to_string(b.size());
        return false;
    }
    for (size_t k = 0; k < a.size(); ++k)
        for (int e = 0; e < 4; ++e)
            if (a[k].text != b[k].text || std::fabs(a[k].box[e] - b[k].box[e]) > within) {
                why = a[k].text + " at " + std::to_string(a[k].box[e]) + " against " + b[k].text + " at " +
                      std::to_string(b[k].box[e]);
                return false;
            }
    return true;
}

// Two pages' words, which must be the same within `within` points (at
// least `leastWords` of them), and how their pixels differ.
Difference comparePages(const Bytes& first, const Bytes& second, double within, size_t leastWords,
                        const std::string& what) {
    const auto a = words(first, "first"), b = words(second, "second");
    EXPECT_GT(a.size(), leastWords) << what;
    std::string why;
    EXPECT_TRUE(sameWords(a, b, within, why)) << what << ": " << why;
    const auto x = rendered(first), y = rendered(second);
    EXPECT_TRUE(x && y) << what;
    return x && y ? compare(*x, *y) : Difference{};
}

}  // namespace

TEST(PDFText, LongRunsShowAndReadAsCairoWritesTheirGlyphs) {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/pdftotext")) << "pdftotext is missing: run scripts/install-deps";
    auto font = GraphicsFont::named("Liberation Sans", 9);
    ASSERT_TRUE(font);
    std::vector<Label> awkward = numbers(900);
    // Characters a string must escape, and ones outside plain ASCII (another
    // subset of the font, or another face drawn on its own).
    for (int i = 0; i < 300; ++i)
        awkward.push_back({i % 3 == 0 ? "(a\\b)" : i % 3 == 1 ? "é µ 5°" : "x → y", {20.0 + i / 28 * 35, 10.0 + i % 28 * 10}});
    struct Case {
        const char* what;
        std::vector<Label> labels;
        GraphicsColor colour;
        std::function<void(GraphicsContext&)> prepare;
    } cases[] = {
        {"numbers", numbers(1500), {0, 0, 0, 1}, [](GraphicsContext&) {}},
        {"translucent", numbers(1500), {0.8, 0.1, 0.2, 0.4}, [](GraphicsContext&) {}},
        {"clipped", numbers(1500), {0, 0, 0.5, 1},
         [](GraphicsContext& g) {
             g.addRect(GraphicsRect{W * 0.3, H * 0.3, W * 0.2, H * 0.2});
             g.clip();
         }},
        {"moved and scaled", numbers(1500), {0, 0.3, 0, 1},
         [](GraphicsContext& g) {
             g.translateCTM(20, 10);
             g.scaleCTM(1.5, 1.5);
         }},
        {"escapes and other characters", awkward, {0, 0, 0, 1}, [](GraphicsContext&) {}},
    };
    for (const Case& c : cases) {
        const Bytes ours = drawn(c.labels, *font, c.colour, true, c.prepare);
        const Bytes cairos = drawn(c.labels, *font, c.colour, false, c.prepare);
        ASSERT_FALSE(ours.empty()) << c.what;
        ASSERT_FALSE(cairos.empty()) << c.what;
        // Written here: a text matrix at the page's origin, which cairo never writes for these labels.
        const std::string text = pdf_content::contentText(ours);
        EXPECT_NE(text.find(" 0 0 Tm\n"), std::string::npos) << c.what;
        EXPECT_EQ(pdf_content::contentText(cairos).find(" 0 0 Tm\n"), std::string::npos) << c.what;
        EXPECT_EQ(text.find("0.271828"), std::string::npos) << c.what;

        const Difference d = comparePages(ours, cairos, 0.02, 100, c.what);
        EXPECT_GT(d.inked, 5000) << c.what;
        // Glyphs a hundredth of a point apart may land on either side of a
        // step of the rasteriser's placing, overlapping ones more so.
        EXPECT_LE(d.differing, d.inked / 50) << c.what << ": " << d.differing << " of " << d.inked;
        EXPECT_LE(d.far, d.inked / 500) << c.what;
    }
}

TEST(PDFText, RunsPutTogetherAndWrittenInPartsShowWhatOnePartShows) {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/pdftotext")) << "pdftotext is missing: run scripts/install-deps";
    ASSERT_GE(processorsAvailable(), 2) << "the parts need two processors";
    auto font = GraphicsFont::named("Liberation Sans", 8);
    ASSERT_TRUE(font);
    // Enough glyphs to be put together and written in parts where there are
    // processors for it; in between, labels of another face, drawn on their
    // own, texts shaped whole, and items the run leaves out.
    std::vector<Label> labels = numbers(12000);
    for (size_t k = 0; k < labels.size(); k += 997) labels[k].text = "x → 漢字";
    for (size_t k = 5; k < labels.size(); k += 1009) labels[k].text = "office ﬁ Wave";
    for (size_t k = 7; k < labels.size(); k += 1013) labels[k].at.x = NAN;
    labels[11].text.clear();
    const struct {
        const char* what;
        std::function<void(GraphicsContext&)> prepare;
    } cases[] = {
        {"past the page's edges", [](GraphicsContext&) {}},
        // Most labels lie far outside the clip: their glyphs are left out.
        {"clipped", [](GraphicsContext& g) {
             g.addRect(GraphicsRect{W * 0.4, H * 0.2, W * 0.1, H * 0.3});
             g.clip();
         }},
    };
    for (const auto& c : cases) {
        Bytes inParts, inOne;
        inParts = drawn(labels, *font, {0, 0, 0, 1}, true, c.prepare);
        ambrel_test::onOneProcessor([&] { inOne = drawn(labels, *font, {0, 0, 0, 1}, true, c.prepare); });
        ASSERT_FALSE(inParts.empty()) << c.what;
        ASSERT_FALSE(inOne.empty()) << c.what;
        // A part begins on a move of its own, where one part may go on from
        // the glyph before within cairo's tolerance (adjustments under three
        // thousandths of the font's size are left out, glyph after glyph):
        // a long label that a part starts in may end a few hundredths of a
        // point apart.
        const Difference d = comparePages(inParts, inOne, 0.05, 500, c.what);
        EXPECT_GT(d.inked, 2000) << c.what;
        EXPECT_EQ(d.far, 0) << c.what;
    }
}

TEST(PDFText, AMegabyteOfTextIsCutIntoStreamsThatReadAsOne) {
    auto font = GraphicsFont::named("Liberation Sans", 6);
    ASSERT_TRUE(font);
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/pdftoppm")) << "pdftoppm is missing: run scripts/install-deps";
    const std::vector<Label> labels = numbers(40000);  // some 1.5 MB of text
    const auto page = [&] { return drawn(labels, *font, {0, 0, 0, 1}, true, [](GraphicsContext&) {}); };
    const Bytes inPieces = page();
    pdfstreams::setCutsLargePages(false);
    const Bytes inOne = page();
    pdfstreams::setCutsLargePages(true);
    ASSERT_FALSE(inPieces.empty());
    ASSERT_FALSE(inOne.empty());
    // Each stream begins where the table says and holds the length its dictionary says.
    const auto cutObjects = pdf_objects::objectsOf(inPieces), oneObjects = pdf_objects::objectsOf(inOne);
    const std::vector<int> cut = pdf_objects::pageContents(cutObjects), one = pdf_objects::pageContents(oneObjects);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(cut.size() > 1, platform::processorsAvailable() > 1) << cut.size() << " streams";
    std::string joined;
    for (const int stream : cut) {
        const std::string piece = pdf_objects::streamData(cutObjects.at(stream), cutObjects);
        EXPECT_GT(piece.size(), size_t(128) << 10) << "stream " << stream;
        joined += piece;
    }
    const std::string whole = pdf_objects::streamData(oneObjects.at(one.front()), oneObjects);
    EXPECT_GT(whole.size(), size_t(1) << 20);
    EXPECT_TRUE(joined == whole) << joined.size() << " bytes against " << whole.size();
    EXPECT_EQ(joined.find("0.271828"), std::string::npos);
    // A reader joins the streams again: the same picture, pixel for pixel
    // (drawn by poppler's own renderer, which keeps no text of the page).
    const auto dir = freshDir("pieces");
    std::string pictures[2];
    for (int k = 0; k < 2; ++k) {
        const auto pdf = dir / (k ? "one.pdf" : "pieces.pdf"), ppm = dir / (k ? "one" : "pieces");
        writeFile(pdf, k ? inOne : inPieces);
        const auto result = run("/usr/bin/pdftoppm -r 100 -singlefile " + pdf.string() + " " + ppm.string());
        ASSERT_EQ(result.status, 0) << result.output;
        std::ifstream in(ppm.string() + ".ppm", std::ios::binary);
        pictures[k].assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_GT(std::count(pictures[0].begin(), pictures[0].end(), char(0)), 5000);
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

TEST(PDFText, TextWrittenWhileCairoWritesTheDocumentIsTheTextWrittenAfter) {
    ASSERT_GE(processorsAvailable(), 2) << "writing ahead needs two processors";
    auto font = GraphicsFont::named("Liberation Sans", 8), ligatured = GraphicsFont::named("STIXGeneral", 8);
    ASSERT_TRUE(font && ligatured);
    // Codes a string must escape; a ligature, which no character codes.
    std::vector<Label> escaped = numbers(12000), ligatures = numbers(12000);
    for (size_t k = 0; k < escaped.size(); k += 50) escaped[k].text = "(a\\b)";
    for (size_t k = 0; k < ligatures.size(); k += 50) ligatures[k].text = "office fit";
    const auto scaled = [](double s) { return [s](GraphicsContext& g) { g.scaleCTM(s, s); }; };
    const struct {
        const char* what;
        std::vector<Label> labels;
        std::function<void(GraphicsContext&)> prepare;
        bool kept;  // whether the guess holds
        const GraphicsFont* font;
    } cases[] = {
        {"numbers", numbers(12000), [](GraphicsContext&) {}, true, font.get()},
        {"scaled by a half", numbers(12000), scaled(1.5), true, font.get()},
        // cairo writes the text matrix's scale rounded: the guess is off.
        {"scaled by a third of pi", numbers(12000), scaled(M_PI / 3), false, font.get()},
        {"escapes", escaped, [](GraphicsContext&) {}, true, font.get()},
        // A glyph without a printable ASCII character: no guess.
        {"ligatures", ligatures, [](GraphicsContext&) {}, false, ligatured.get()},
    };
    const auto page = [&](const auto& c, bool ahead) {
        GraphicsPDFText::setWritesAhead(ahead);
        const Bytes pdf = drawn(c.labels, *c.font, {0, 0, 0, 1}, true, c.prepare);
        GraphicsPDFText::setWritesAhead(true);
        return pdf;
    };
    for (const auto& c : cases)
        for (const int processors : {2, 64}) {
            const std::string what = std::string(c.what) + " on " + std::to_string(processors) + " processors";
            Bytes after, ahead;
            uint64_t kept = 0;
            ambrel_test::onFirstProcessors(processors, [&] {
                after = page(c, false);
                const uint64_t before = GraphicsPDFText::runsKeptAhead();
                ahead = page(c, true);
                kept = GraphicsPDFText::runsKeptAhead() - before;
            });
            ASSERT_FALSE(after.empty()) << what;
            EXPECT_EQ(kept, c.kept ? 1u : 0u) << what;
            const std::string text = pdf_content::contentText(ahead);
            EXPECT_NE(text.find(" 0 0 Tm\n"), std::string::npos) << what;
            EXPECT_EQ(text.find("0.271828"), std::string::npos) << what;
            // Every stream the same, cut into pieces at the same places.
            EXPECT_TRUE(text == pdf_content::contentText(after)) << what;
        }
}

TEST(PDFText, AStandInThatCannotBeReadLeavesNoFile) {
    pdfstreams::askCairoForPlainContent();
    Bytes pdf;
    GraphicsPDFText text;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<Bytes*>(closure)->insert(static_cast<Bytes*>(closure)->end(), data, data + length);
            return CAIRO_STATUS_SUCCESS;
        },
        &pdf, 300, 200);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Liberation Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    ASSERT_EQ(cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, "0123456789", -1, &glyphs, &count,
                                               nullptr, nullptr, nullptr),
              CAIRO_STATUS_SUCCESS);
    PlacedGlyphs placed;
    for (int label = 0; label < 500; ++label) {
        const auto index = uint32_t(placed.origins.size());
        placed.origins.push_back({10.0 + label % 25 * 11, 10.0 + label / 25 * 9});
        for (int k = 0; k < count; ++k)
            placed.glyphs.push_back({unsigned(glyphs[k].index), index, int32_t(std::lround(glyphs[k].x * 1024)), 0});
    }
    cairo_glyph_free(glyphs);
    const size_t total = placed.glyphs.size();
    ASSERT_TRUE(text.showLater(cr, placed));
    EXPECT_TRUE(placed.glyphs.empty());  // taken
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    Bytes good = pdf;
    ASSERT_TRUE(pdfstreams::deflatePlainStreams(good, nullptr, &text));
    const std::string shown = pdf_content::contentText(good);
    size_t codes = 0;
    for (size_t at = 0; (at = shown.find("(0123456789)", at)) != std::string::npos; ++at) ++codes;
    EXPECT_EQ(codes * count, total);

    // The stand-in's corners no longer agree on a code, or it holds an
    // operator cairo does not write for glyphs: no file.
    const std::string plain(pdf.begin(), pdf.end());
    const size_t begin = plain.find("BT", plain.find("0.271828 "));
    ASSERT_NE(begin, std::string::npos);
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"(0", "(1"}, {"]TJ", "]Tz"}}) {
        std::string broken = plain;
        const size_t at = broken.find(from, begin);
        ASSERT_NE(at, std::string::npos);
        broken.replace(at, from.size(), to);
        Bytes bytes(broken.begin(), broken.end());
        const Bytes before = bytes;
        EXPECT_FALSE(pdfstreams::deflatePlainStreams(bytes, nullptr, &text)) << to;
        EXPECT_EQ(bytes, before) << to;
    }
}

TEST(PDFText, TokensAsAReaderTakesThem) {
    using pdftokens::Kind;
    struct Case {
        const char* text;
        Kind kind;
        std::string bytes;
        double number = 0;
    } cases[] = {
        {"(a\\(b\\)c\\\\)", Kind::String, "a(b)c\\"},
        {"(nested (paren) kept)", Kind::String, "nested (paren) kept"},
        {"(\\265\\0513\\n\\q)", Kind::String, "\xb5)3\nq"},
        {"(line\\\ncontinued)", Kind::String, "linecontinued"},
        {"<00 1f\nA>", Kind::String, std::string("\x00\x1f\xa0", 3)},
        {"(unclosed", Kind::Bad, ""},
        {"<0g>", Kind::Bad, ""},
        {"-0.25", Kind::Number, "", -0.25},
        {".5", Kind::Number, "", 0.5},
        {"/f-0-1", Kind::Name, ""},
        {"Tj", Kind::Word, ""},
        {"<<", Kind::DictOpen, ""},
        {"  % a comment\n ]", Kind::Close, ""},
    };
    for (const Case& c : cases) {
        size_t at = 0;
        const pdftokens::Token t = pdftokens::next(c.text, at);
        EXPECT_EQ(int(t.kind), int(c.kind)) << c.text;
        if (c.kind == Kind::String) {
            EXPECT_EQ(t.bytes, c.bytes) << c.text;
        }
        if (c.kind == Kind::Number) {
            EXPECT_EQ(t.number, c.number) << c.text;
        }
    }
    size_t at = 0;
    const std::string_view name = "/f-0-1 1 Tf";
    EXPECT_EQ(pdftokens::next(name, at).text, "f-0-1");
    EXPECT_EQ(pdftokens::next(name, at).number, 1);
    EXPECT_EQ(pdftokens::next(name, at).text, "Tf");
    EXPECT_EQ(int(pdftokens::next(name, at).kind), int(Kind::End));
}

TEST(PDFText, CodesTakeTheBytesTheirFontsSay) {
    const std::map<uint64_t, std::string_view> objects = {
        {3, "3 0 obj\n<< /Font << /f-0-0 6 0 R /f-0-1 7 0 R /f-0-2 8 0 R /f-0-3 9 0 R >> >>\nendobj\n"},
        {4, "4 0 obj\n<< /Font << /f-0-3 10 0 R >> >>\nendobj\n"},  // the same name for another font
        {6, "6 0 obj\n<< /Type /Font /Subtype /TrueType /FirstChar 32 /Widths [ 277 ] >>\nendobj\n"},
        {7, "7 0 obj\n<< /Type /Font /Subtype /Type0 /Encoding /Identity-H /DescendantFonts [ 11 0 R] >>\nendobj\n"},
        {8, "8 0 obj\n<< /Type /Font /Subtype /Type0 /Encoding /UniJIS-UCS2-H /DescendantFonts [ 11 0 R] >>\nendobj\n"},
        {9, "9 0 obj\n<< /Type /Font /Subtype /Type3 >>\nendobj\n"},
        {10, "10 0 obj\n<< /Type /Font /Subtype /Type1 >>\nendobj\n"},
        {11, "11 0 obj\n<< /Type /Font /Subtype /CIDFontType2 /W [0 [ 750 ]] >>\nendobj\n"},
    };
    const GraphicsPDFFonts fonts = GraphicsPDFFonts::read(objects);
    EXPECT_EQ(fonts.codeBytes("f-0-0"), 1);
    EXPECT_EQ(fonts.codeBytes("f-0-1"), 2);
    EXPECT_EQ(fonts.codeBytes("f-0-2"), 0);  // codes that are not its glyphs' numbers
    EXPECT_EQ(fonts.codeBytes("f-0-3"), 0);  // two fonts of one name
    EXPECT_EQ(fonts.codeBytes("f-9-9"), 0);
}

}  // namespace pdf_text_test_file
