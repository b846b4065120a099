// A preference saved by one run of the program is in force in the next, a
// process of its own: the marker limit typed into the preferences and kept
// in the user's file decides how the next batch job draws a scatter.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Foundation/Shell/KRPreferencesController.h"
#include "platform/Settings/Settings.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// 200,000 points: at the start value of the limit (200,000) the scatter is
// one bitmap of dots; under a limit above it every point is a marker of its
// own. The top of the limit's range and a count above it (which comes in at
// the top) must come back as they were left, as must one below the start value.
TEST(PreferencesAtStart, TheMarkerLimitTypedInOneRunHoldsInTheNext) {
    const char* program = std::getenv("AMBREL_PROGRAM");
    const char* source = std::getenv("AMBREL_SOURCE_DIR");
    ASSERT_TRUE(program && source) << "run through ctest, which names the program and the sources";
    const fs::path folder = ambrel_test::freshDir("preferences-at-start");
    {
        std::ofstream csv(folder / "points.csv");
        csv << "x,y\n";
        for (int i = 0; i < 200'000; ++i) csv << i << ',' << (i * 7919 % 10007) << '\n';
    }
    const struct {
        const char* typed;  // nothing typed: no preferences file
        bool markers;
    } cases[] = {{nullptr, false}, {"1e7", true}, {"10000000", true}, {"2e7", true}, {"5e4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "nothing typed");
        const fs::path config = folder / "config";
        fs::remove_all(config);
        ambrel_test::ScopedEnvironment where("XDG_CONFIG_HOME", config.string());
        if (c.typed) {
            // As the preferences window saves it: the text as typed, in the user's file.
            platform::Settings::resetForTesting();
            KRPreferencesController::usePreferencesFile(platform::Settings::userFile());
            KRPreferencesController::sharedPreferences().changeInPointCount(c.typed);
            KRPreferencesController::usePreferencesFile("");
            platform::Settings::resetForTesting();
            ASSERT_TRUE(fs::exists(config / "ambrel" / "preferences.plist"));
        }
        fs::remove(folder / "g.svg");
        const auto result = ambrel_test::run("cd " + quoted(folder) + " && " + quoted(program) +
                                             " -cmdline points.csv -script " +
                                             quoted(fs::path(source) / "examples" / "scatter.ambrls") + " -output g.svg");
        ASSERT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 0) << result.output;
        EXPECT_EQ(result.output, "");
        const std::string svg = bytesOf(folder / "g.svg");
        ASSERT_FALSE(svg.empty());
        // The bitmap form is one image; the markers are one drawn marker used at every point.
        EXPECT_EQ(ambrel_test::occurrences(svg, "<image"), c.markers ? 0u : 1u);
        EXPECT_EQ(ambrel_test::occurrences(svg, "<use"), c.markers ? 200'000u : 0u);
    }
}
