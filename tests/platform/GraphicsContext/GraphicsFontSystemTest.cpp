#include "platform/GraphicsContext/GraphicsFontSystem.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/GraphicsContext/GraphicsFont.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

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
    const fs::path log = fs::temp_directory_path() / ("font-readings-" + std::to_string(::getpid()) + ".log");
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=DISABLED_FontSystemBesideToolkit.*";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::vector<char*> argv = {self.data(), disabled.data(), filter.data(), nullptr};
    std::vector<std::string> variables = {"FC_DEBUG=1024"};
    for (char** v = environ; *v; ++v)
        if (std::string_view(*v).rfind("GTEST_OUTPUT=", 0) != 0 && std::string_view(*v).rfind("FC_DEBUG=", 0) != 0)
            variables.emplace_back(*v);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the text system did not load beside the toolkit's";
    std::ifstream in(log);
    int readings = 0;
    for (std::string line; std::getline(in, line);) readings += line == "\tLoading config file from " + configuration + " done";
    in.close();
    fs::remove(log);
    EXPECT_EQ(readings, 1);
}

}  // namespace
