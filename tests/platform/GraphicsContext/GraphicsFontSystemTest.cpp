#include "platform/GraphicsContext/GraphicsFontSystem.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/GraphicsContext/GraphicsFont.h"
#include "tests/support/TestSupport.h"

namespace {

// The part of the next test run in a fresh process: a font map made as the
// toolkit makes its own when the display opens (pango then reads fontconfig's
// configuration on a thread of its own), and at once this program's text
// system and a face of it.
TEST(DISABLED_FontSystemBesideToolkit, LoadsBesideAToolkitsFontMap) {
    PangoFontMap* toolkits = pango_cairo_font_map_new();
    platform::loadFontSystem();
    EXPECT_NE(platform::GraphicsFont::named("Liberation Sans", 12), nullptr);
    g_object_unref(toolkits);
}

// fontconfig's configuration is read once a process, not a second time beside
// the reading the toolkit's font map started: two readings at once both scan
// the fonts and race to write the same cache (one of them then says
// "No writable cache directories" on a first start). fontconfig's own
// debugging output names each reading of the configuration file.
TEST(GraphicsFontSystem, TheConfigurationIsReadOnceBesideTheToolkitsReading) {
    const char* file = std::getenv("FONTCONFIG_FILE");
    const std::string configuration = file ? file : "/etc/fonts/fonts.conf";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // No report file of this run's for the child to write over.
    const auto child = ambrel_test::run("env -u GTEST_OUTPUT FC_DEBUG=1024 '" + self +
                                        "' --gtest_also_run_disabled_tests"
                                        " --gtest_filter='DISABLED_FontSystemBesideToolkit.*'");
    EXPECT_EQ(child.status, 0) << "the text system did not load beside the toolkit's:\n" << child.output;
    EXPECT_EQ(ambrel_test::occurrences(child.output, "\tLoading config file from " + configuration + " done\n"), 1u);
}

}  // namespace
