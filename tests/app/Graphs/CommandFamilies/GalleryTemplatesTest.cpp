// The gallery of starter templates: each is built through the document API
// (the committed files are what the builder makes; scripts/make-examples
// writes them), then filled from its CSV file by the batch mode with titles
// given by -v and exported to every batch format, and the files are judged:
// readable, not blank, the marks of each command in the SVG file, the
// titles in its text.
#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "platform/ImageIO/ImageIO.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"
#include "tests/app/Document/GalleryTemplates.h"
#include "tests/app/Document/SvgGroupTestSupport.h"
#include "tests/app/Foundation/Views/ViewsTestSupport.h"

namespace fs = std::filesystem;
using namespace views_test;

namespace gallery_templates_test {

struct Gallery : document_test::BatchFixture {
    int batch(const std::vector<std::string>& arguments, std::string* output) {
        return example_templates::runBatch(folder, arguments, output);
    }
    // The text of the group <g id="name"> of an SVG file, up to its end.
    static std::string group(const std::string& svg, const std::string& name) {
        return document_test::svgGroup(svg, name);
    }
    // The SVG with every marker drawn once and placed by <use> written out:
    // each use replaced by the marker's own elements, the definitions gone,
    // so that marks are counted as the picture shows them.
    static std::string withStampsExpanded(std::string svg) {
        for (size_t defs = svg.find("<defs>"); defs != std::string::npos; defs = svg.find("<defs>", defs)) {
            const size_t end = svg.find("</defs>", defs);
            const size_t id = svg.find("id=\"", defs);
            if (end == std::string::npos || id == std::string::npos || id > end) break;
            const std::string name = svg.substr(id + 4, svg.find('"', id + 4) - id - 4);
            const std::string stamp = group(svg, name);
            svg.erase(defs, end + 7 - defs);
            const std::string use = "<use xlink:href=\"#" + name + "\"";
            for (size_t at = svg.find(use); at != std::string::npos; at = svg.find(use, at + stamp.size())) {
                const size_t close = svg.find("/>", at);
                svg.replace(at, close + 2 - at, stamp);
            }
        }
        return svg;
    }
    // The groups of the commands, in their order: the children of the "Commands" group.
    static std::vector<std::string> commandGroups(const std::string& svg) {
        const std::string all = group(withStampsExpanded(svg), "Commands");
        std::vector<std::string> groups;
        for (size_t at = all.find("<g", 1); at != std::string::npos;) {
            const size_t id = all.find("id=\"", at);
            const size_t end = all.find('"', id + 4);
            if (id == std::string::npos || end == std::string::npos) break;
            groups.push_back(group(all, all.substr(id + 4, end - id - 4)));
            at = all.find("<g", at + groups.back().size());
        }
        return groups;
    }
    // The share of pixels that are not white (on a white ground).
    static double inkShare(const platform::BitmapImage& image) {
        auto flat = image.opaqueCopyOnWhite();
        int64_t ink = 0;
        for (int y = 0; y < flat->pixelsHigh(); ++y)
            for (int x = 0; x < flat->pixelsWide(); ++x) {
                uint8_t p[4];
                flat->rgbaAt(x, y, p);
                ink += p[0] + p[1] + p[2] < 3 * 230;
            }
        return double(ink) / (double(flat->pixelsWide()) * flat->pixelsHigh());
    }
    static std::string readFile(const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> ownData(const std::string& templateName, const std::string& csv);
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(Gallery, TheCommittedTemplatesAreTheOnesTheBuilderMakes) {
    const char* writeInto = std::getenv("AMBREL_WRITE_EXAMPLES");
    for (const auto& t : gallery_templates::all()) {
        auto built = gallery_templates::build(t);
        std::string error;
        const std::string file = t.name + ".ambrls";
        ASSERT_TRUE(built->writeToPath((folder / file).string(), &error)) << file << ": " << error;
        if (writeInto) {
            ASSERT_TRUE(built->writeToPath((fs::path(writeInto) / "gallery" / file).string(), &error)) << error;
        }
        auto committed = AmbrelDocument::openDocument((gallery_templates::folder() / file).string(), &error);
        ASSERT_TRUE(committed) << file << ": " << error << " (run scripts/make-examples)";
        auto again = AmbrelDocument::openDocument((folder / file).string(), &error);
        ASSERT_TRUE(again) << error;
        EXPECT_EQ(example_templates::shapeOf(*committed), example_templates::shapeOf(*again)) << file;
    }
}

// Every template, filled from its CSV file with titles of the user's, in
// every batch format: the files are whole, the pictures not blank, each
// command drew its marks and the titles given by -v are the SVG's texts.
TEST_F(Gallery, EveryTemplateExportsToEveryBatchFormatWithTheTitlesGiven) {
    for (auto tool : {"/usr/bin/pdfinfo", "/usr/bin/rsvg-convert"}) views_test::requireTool(tool);
    const std::vector<std::string> formats = {"pdf", "eps", "svg", "qxg", "png", "jpg", "tiff"};
    std::string list;
    for (const auto& f : formats) list += (list.empty() ? "" : ",") + f;
    for (const auto& t : gallery_templates::all()) {
        SCOPED_TRACE(t.name);
        const fs::path out = folder / t.name;
        const std::string title = "My " + t.name + " title", x = "Across " + t.name, y = "Up " + t.name;
        std::string output;
        std::vector<std::string> arguments = {(gallery_templates::folder() / (t.name + ".csv")).string(), "-script",
                                              (gallery_templates::folder() / (t.name + ".ambrls")).string()};
        if (!t.polar) arguments.insert(arguments.end(), {"-v", "title=" + title, "-v", "xtitle=" + x, "-v", "ytitle=" + y});
        arguments.insert(arguments.end(), {"-flagged", out.string(), "-format", list});
        EXPECT_EQ(batch(arguments, &output), 0) << output;
        for (const auto& f : formats) {
            const fs::path file = out / (t.name + "." + f);
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_GT(fs::file_size(file), 200u) << file;
        }
        EXPECT_EQ(run("/usr/bin/pdfinfo " + (out / (t.name + ".pdf")).string()).status, 0);
        EXPECT_EQ(run("/usr/bin/rsvg-convert -o " + (out / "svg.png").string() + " " + (out / (t.name + ".svg")).string())
                      .status,
                  0);
        for (const char* f : {"png", "jpg", "tiff", "svg.png"}) {
            const fs::path file = f == std::string("svg.png") ? out / f : out / (t.name + "." + f);
            auto picture = platform::ImageIO::decodeFile(file);
            ASSERT_TRUE(picture) << file;
            EXPECT_GT(inkShare(*picture), 0.02) << file;
        }
        const std::string svg = readFile(out / (t.name + ".svg"));
        EXPECT_TRUE(t.polar || contains(svg, ">" + title + "<")) << "the title";
        if (!t.xTitle.empty()) {
            EXPECT_TRUE(contains(svg, ">" + x + "<")) << "the x title";
            EXPECT_TRUE(contains(svg, ">" + y + "<")) << "the y title";
        }
        EXPECT_TRUE(t.polar || !contains(svg, ">" + t.title + "<")) << "the template's own title is replaced";
        const std::vector<std::string> groups = commandGroups(svg);
        ASSERT_GE(groups.size(), t.layers.size()) << svg;
        for (const auto& m : t.marks)
            EXPECT_EQ(count(groups[m.layer], m.element), m.count) << "layer " << m.layer << " " << m.element;
        for (const auto& group : groups) EXPECT_GT(count(group, "<"), 1) << "a command that drew nothing";
    }
}

// The data reach the picture: a template filled from the user's own CSV
// file (its text given) and written as SVG; the groups of its commands.
std::vector<std::string> Gallery::ownData(const std::string& templateName, const std::string& csv) {
    const fs::path own = folder / "own.csv", svg = folder / (templateName + ".svg");
    std::ofstream(own) << csv;
    std::string output;
    const int status = batch({own.string(), "-script", (gallery_templates::folder() / (templateName + ".ambrls")).string(),
                              "-output", svg.string()},
                             &output);
    EXPECT_EQ(status, 0) << output;
    return commandGroups(readFile(svg));
}

TEST_F(Gallery, TheUsersOwnDataFillTheTemplate) {
    const std::vector<std::string> groups = ownData("scatter", "height_cm,weight_kg\n150,40\n190,95\n");
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(count(groups[0], "<circle"), 2 * 2);
}

// Names with "_" and "^" in the user's data are drawn as typed: the legend
// of column names, category labels, a pivot's legend of the data's values,
// the slices' names and their legend, the bars' labels from a text column. Each is one <text> element holding the name, never
// split into a raised or lowered smaller piece.
TEST_F(Gallery, TheUsersNamesAreDrawnAsTyped) {
    struct Case {
        const char* templateName;
        const char* csv;
        std::vector<std::string> texts;
    } cases[] = {
        {"grouped-bars", "quarter,solar_pv,coal^2\nq_1,3,4\nq^2,5,6\n", {">solar_pv<", ">coal^2<", ">q_1<", ">q^2<"}},
        {"pivot-bars", "region,product,sales\nnorth_x,tea_pv,3\nnorth_x,coal^2,5\n", {">tea_pv<", ">coal^2<", ">north_x<"}},
        {"pie", "source,share_pct\nsolar_pv,30\ncoal^2,70\n", {">solar_pv, 30<", ">coal^2, 70<", ">solar_pv<", ">coal^2<"}},
        {"bars", "language,speakers_m\ntime_h,3\nod600_wt,5\n", {">time_h<", ">od600_wt<"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName);
        ASSERT_FALSE(ownData(c.templateName, c.csv).empty());
        const std::string svg = readFile(folder / (std::string(c.templateName) + ".svg"));  // the axes too
        for (const std::string& text : c.texts) EXPECT_TRUE(contains(svg, text)) << text << "\n" << svg;
        // The texts are 12 points; a sub- or superscript would be smaller.
        for (size_t at = svg.find("font-size=\""); at != std::string::npos; at = svg.find("font-size=\"", at + 1))
            EXPECT_GE(std::stod(svg.substr(at + 11)), 12.0) << svg.substr(at, 80);
    }
}

// The fit's readout is a label of the fitted constants: with the user's
// data on a line it reads that line.
TEST_F(Gallery, TheFitsReadoutFollowsTheData) {
    const std::vector<std::string> groups = ownData("fit", "dose_mg,response\n0,1\n1,3\n2,5\n4,9\n");
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(contains(groups[2], ">y = 2 x + 1<")) << groups[2];
}

// The function template's form set by -v: another model draws, one that
// cannot be read fails the job and says why.
TEST_F(Gallery, TheFunctionsFormIsSetByTheCommandLine) {
    const std::string csv = (gallery_templates::folder() / "function.csv").string();
    const std::string script = (gallery_templates::folder() / "function.ambrls").string();
    std::string output;
    EXPECT_EQ(batch({csv, "-script", script, "-v", "model=amplitude*sin(frequency*x)", "-output",
                     (folder / "sine.svg").string()},
                    &output),
              0)
        << output;
    EXPECT_EQ(output, "");
    EXPECT_EQ(batch({csv, "-script", script, "-output", (folder / "damped.svg").string()}, &output), 0) << output;
    const auto sine = commandGroups(readFile(folder / "sine.svg")), damped = commandGroups(readFile(folder / "damped.svg"));
    ASSERT_EQ(sine.size(), 2u);
    ASSERT_EQ(damped.size(), 2u);
    EXPECT_NE(sine[1], damped[1]) << "the curve is the template's own";
    EXPECT_EQ(batch({csv, "-script", script, "-v", "model=sin(x", "-output", (folder / "broken.svg").string()}, &output), 1);
    EXPECT_TRUE(contains(output, "the Function command: The formula \"model\" cannot be used: "
                                 "The text variable \"model\" holds \"sin(x\", which is no formula"))
        << output;
}

// The function's x range is the template's number variables xstart and
// xend: set by -v, the curve spans the user's data (and the x axis follows).
TEST_F(Gallery, TheFunctionsXRangeIsSetByTheCommandLine) {
    const std::string csv = (gallery_templates::folder() / "function.csv").string();
    const std::string script = (gallery_templates::folder() / "function.ambrls").string();
    std::string output;
    ASSERT_EQ(batch({csv, "-script", script, "-output", (folder / "own.svg").string()}, &output), 0) << output;
    ASSERT_EQ(batch({csv, "-script", script, "-v", "xstart=2", "-v", "xend=12", "-output", (folder / "wide.svg").string()},
                    &output),
              0)
        << output;
    EXPECT_EQ(output, "");
    const std::string own = readFile(folder / "own.svg"), wide = readFile(folder / "wide.svg");
    const auto ownGroups = commandGroups(own), wideGroups = commandGroups(wide);
    ASSERT_EQ(ownGroups.size(), 2u);
    ASSERT_EQ(wideGroups.size(), 2u);
    EXPECT_NE(ownGroups[1], wideGroups[1]) << "the curve did not move";
    EXPECT_FALSE(contains(own, ">12<"));
    EXPECT_TRUE(contains(wide, ">12<")) << "the x axis does not reach the curve's end";
}

}  // namespace gallery_templates_test

namespace gallery_templates_test {

// Columns of a user's own: the template's columns under other names, 10,000
// rows of the same kinds (increasing where the template's rise, random within
// the template's range elsewhere, a few categories for texts, days for dates).
std::string ownColumns(const gallery_templates::Template& t, size_t rows) {
    const auto columns = gallery_templates::readCSV(gallery_templates::folder() / (t.name + ".csv"));
    std::mt19937 random(1);
    auto number = [](double v) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6).ptr;
        return std::string(text, end);
    };
    std::vector<std::vector<std::string>> cells(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const auto& [name, sample] = columns[c];
        std::vector<std::string>& out = cells[c];
        if (std::find(t.dateColumns.begin(), t.dateColumns.end(), name) != t.dateColumns.end()) {
            for (size_t r = 0; r < rows; ++r) {
                const std::chrono::year_month_day day{std::chrono::sys_days{std::chrono::year{1990} / 1 / 1} +
                                                      std::chrono::days{int(r)}};
                out.push_back(std::to_string(unsigned(day.month())) + "/" + std::to_string(unsigned(day.day())) + "/" +
                              std::to_string(int(day.year())));
            }
        } else if (!gallery_templates::allNumbers(sample)) {
            const size_t kinds = std::set<std::string>(sample.begin(), sample.end()).size();
            for (size_t r = 0; r < rows; ++r) out.push_back("Kind " + std::to_string(r % kinds + 1));
        } else {
            std::vector<double> v;
            for (const auto& s : sample) v.push_back(std::stod(s));
            const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
            const bool rising = std::is_sorted(v.begin(), v.end()) && *hi > *lo;
            std::uniform_real_distribution<double> within(*lo, *hi);
            for (size_t r = 0; r < rows; ++r)
                out.push_back(number(rising ? *lo + (*hi - *lo) * double(r) / double(rows - 1) : within(random)));
        }
    }
    std::string csv;
    for (size_t c = 0; c < columns.size(); ++c) csv += (c ? ",mine_" : "mine_") + std::to_string(c + 1);
    csv += "\n";
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns.size(); ++c) csv += (c ? "," : "") + cells[c][r];
        csv += "\n";
    }
    return csv;
}

// Pixels with ink in the outermost ring of the picture: a graph cut at the page's edge.
int inkAtTheEdge(const platform::BitmapImage& image) {
    auto flat = image.opaqueCopyOnWhite();
    const int w = flat->pixelsWide(), h = flat->pixelsHigh();
    int ink = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (x > 0 && y > 0 && x < w - 1 && y < h - 1) continue;
            uint8_t p[4];
            flat->rgbaAt(x, y, p);
            ink += p[0] + p[1] + p[2] < 3 * 200;
        }
    return ink;
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Every template as a user meets it: the real program in batch mode, a CSV
// file of 10,000 rows with columns of other names, titles given by -v, the
// size left to the job (400 x 200 points). It exits 0 and prints nothing;
// the titles are in the SVG file; the picture is not blank and nothing of it
// is cut at the page's edge; a legend lists two entries or more.
TEST_F(Gallery, EveryTemplateReadsOnTenThousandRowsOfTheUsersOwn) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    ASSERT_TRUE(program && fs::exists(program)) << "AMBREL_PROGRAM names no program";
    for (const auto& t : gallery_templates::all()) {
        SCOPED_TRACE(t.name);
        const fs::path csv = folder / (t.name + "-own.csv"), out = folder / (t.name + "-own");
        std::ofstream(csv) << ownColumns(t, 10'000);
        std::string command = std::string(program) + " -cmdline " + csv.string() + " -script " +
                              (gallery_templates::folder() / (t.name + ".ambrls")).string();
        const std::string title = "Mine " + t.name;
        if (!t.polar)
            command += " -v " + quoted("title=" + title) + " -v " + quoted("xtitle=Across") + " -v " + quoted("ytitle=Up");
        for (const auto& more : t.moreVariables) command += " -v " + quoted(more.substr(0, more.find('=')) + "=Own");
        // A formula of the user's own: the template's, halved.
        for (const auto& formula : t.formulaVariables) {
            const size_t at = formula.find('=');
            command += " -v " + quoted(formula.substr(0, at + 1) + "(" + formula.substr(at + 1) + ")/2");
        }
        command += " -flagged " + out.string() + " -format svg,png -dpi 72";
        const auto result = run(command);
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_EQ(result.output, "");
        const std::string svg = readFile(out / (t.name + ".svg"));
        if (!t.polar) {
            EXPECT_TRUE(contains(svg, ">" + title + "<")) << "the title";
            EXPECT_TRUE(contains(svg, ">Across<") && contains(svg, ">Up<")) << "the axis titles";
        }
        auto picture = platform::ImageIO::decodeFile(out / (t.name + ".png"));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->pixelsWide(), 400);  // the job's size at 72 dpi
        EXPECT_GT(inkShare(*picture), 0.02);
        EXPECT_EQ(inkAtTheEdge(*picture), 0) << "the picture is cut at the page's edge";
        const std::vector<std::string> groups = commandGroups(svg);
        ASSERT_GE(groups.size(), t.layers.size());
        for (size_t k = 0; k < t.layers.size(); ++k) {
            EXPECT_GT(count(groups[k], "<"), 1) << t.layers[k].name << " drew nothing";
            if (t.layers[k].kind == "legend") {
                EXPECT_GE(count(groups[k], "<text"), 2) << "the legend's entries";
            }
        }
    }
}

}  // namespace gallery_templates_test

namespace gallery_templates_test {

// The contour template with the layout that takes the rows as the nodes of a
// grid, given its scattered points: the job draws no blank field but fails
// and says what to choose.
TEST_F(Gallery, AFieldOfScatteredRowsInTheGridLayoutFailsTheJobAndSaysWhy) {
    gallery_templates::Template t;
    for (const auto& each : gallery_templates::all())
        if (each.name == "contour") t = each;
    ASSERT_EQ(t.name, "contour");
    for (auto& s : t.layers[0].settings)
        if (s.entry == "Layout") s.value = "1";
    std::string error;
    const fs::path file = folder / "grid-layout.ambrls";
    ASSERT_TRUE(gallery_templates::build(t)->writeToPath(file.string(), &error)) << error;
    std::string output;
    const int status = batch({(gallery_templates::folder() / "contour.csv").string(), "-script", file.string(), "-output",
                              (folder / "field.png").string()},
                             &output);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(contains(output, "do not form a grid")) << output;
    EXPECT_TRUE(contains(output, "\"Scattered Points\"")) << output;
}

}  // namespace gallery_templates_test

namespace gallery_templates_test {

// Each shipped template (the gallery's and the examples') whose first
// column is a time or a quantity, given ISO dates there (monthly from
// 1949-01-01, its other columns as shipped), draws them as dates: the job
// says nothing and the axis is labelled with months or years, never the
// arithmetic 1949-01-01 makes (1947); a template that fixes its x
// intervals as numbers says it cannot place them. The contour's first column is a place
// and the polar graph's an angle: dates there are no time axis.
TEST_F(Gallery, EveryTemplateDrawsISODatesInItsFirstColumnAsDates) {
    const std::regex dateLabel(">(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|19[4-7][0-9])<");
    struct Shipped {
        fs::path ambrls, csv;
    };
    std::vector<Shipped> shipped;
    for (const auto& t : gallery_templates::all())
        if (!t.polar && t.name != "contour")
            shipped.push_back({gallery_templates::folder() / (t.name + ".ambrls"), gallery_templates::folder() / (t.name + ".csv")});
    for (const auto& t : example_templates::all())
        shipped.push_back({document_test::examplesFolder() / t.file, document_test::examplesFolder() / t.data});
    int dated = 0;
    for (const auto& t : shipped) {
        const auto columns = gallery_templates::readCSV(t.csv);
        if (columns.empty() || !gallery_templates::allNumbers(columns[0].second)) continue;
        SCOPED_TRACE(t.ambrls.filename().string());
        ++dated;
        std::ostringstream csv;
        for (size_t c = 0; c < columns.size(); ++c) csv << (c ? "," : "") << columns[c].first;
        for (size_t r = 0; r < columns[0].second.size(); ++r) {
            csv << '\n' << 1949 + r / 12 << '-' << (r % 12 < 9 ? "0" : "") << r % 12 + 1 << "-01";
            for (size_t c = 1; c < columns.size(); ++c) csv << ',' << columns[c].second.at(r);
        }
        const fs::path data = folder / "dated.csv", svg = folder / (t.ambrls.stem().string() + "-dated.svg");
        std::ofstream(data) << csv.str() << '\n';
        std::string output;
        const int status = batch({data.string(), "-script", t.ambrls.string(), "-output", svg.string()}, &output);
        // Templates that fix x intervals as numbers cannot place them among
        // dates: the job names the command and fails.
        const std::string stem = t.ambrls.stem().string();
        if (stem == "function" || stem == "shaded-ranges") {
            EXPECT_EQ(status, 1);
            EXPECT_TRUE(contains(output, "are numbers, but the x axis shows dates")) << output;
            EXPECT_TRUE(contains(output, stem == "function" ? "the Function command" : "the Range command")) << output;
        } else {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(output, "");
        }
        const std::string drawn = readFile(svg);
        EXPECT_TRUE(std::regex_search(drawn, dateLabel)) << "no date on the axis";
        EXPECT_FALSE(contains(drawn, ">1947<"));
    }
    EXPECT_GE(dated, 14) << "the templates with a first column of numbers";
}

}  // namespace gallery_templates_test

namespace gallery_templates_test {

// The gallery page's pictures are what its command lines draw now: each
// line that writes a picture is run, and its picture compared with the one
// the page shows (a few pixels may differ by rounding; a changed label or
// mark does not pass). scripts/make-examples makes them again.
TEST_F(Gallery, ThePagesPicturesAreWhatTheirCommandLinesDraw) {
    const fs::path source = document_test::examplesFolder().parent_path();
    std::ifstream page(source / "docs" / "gallery.md");
    ASSERT_TRUE(page) << "docs/gallery.md";
    const std::regex command("^    ambrl (.* -output ([^ ]*\\.png).*)$");
    std::string line, faults;
    int compared = 0;
    while (std::getline(page, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, command)) continue;
        const std::string name = m[2];
        std::vector<std::string> arguments;
        std::istringstream words(m[1].str());
        for (std::string word; words >> word;)
            arguments.push_back(word == name                       ? (folder / name).string()
                                : word.rfind("examples/", 0) == 0 ? (source / word).string()
                                                                   : word);
        std::string output;
        if (batch(arguments, &output) != 0) {
            faults += name + ": the command line failed: " + output + "\n";
            continue;
        }
        auto drawn = platform::ImageIO::decodeFile(folder / name);
        auto shown = platform::ImageIO::decodeFile(source / "docs" / "images" / "gallery" / name);
        if (!drawn || !shown) {
            faults += name + ": not read\n";
            continue;
        }
        ++compared;
        if (drawn->pixelsWide() != shown->pixelsWide() || drawn->pixelsHigh() != shown->pixelsHigh()) {
            faults += name + ": another size\n";
            continue;
        }
        int64_t differing = 0;
        for (int y = 0; y < drawn->pixelsHigh(); ++y)
            for (int x = 0; x < drawn->pixelsWide(); ++x) {
                uint8_t a[4], b[4];
                drawn->rgbaAt(x, y, a);
                shown->rgbaAt(x, y, b);
                for (int c = 0; c < 4; ++c)
                    if (std::abs(int(a[c]) - int(b[c])) > 48) {
                        ++differing;
                        break;
                    }
            }
        const double share = double(differing) / (double(drawn->pixelsWide()) * drawn->pixelsHigh());
        if (share > 0.002)
            faults += name + ": " + std::to_string(differing) + " pixels differ (run scripts/make-examples)\n";
    }
    EXPECT_EQ(faults, "");
    EXPECT_GE(compared, 20) << "the page's pictures";
}

}  // namespace gallery_templates_test
