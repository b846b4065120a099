/*
 * Sets up four folder layouts, runs the clean-up on each and checks that the folder goes in just
 * one of them. A folder qualifies by its name, by lying directly in the temporary folder and by
 * its ticket having been opened. TMPDIR is therefore pointed at a private folder, and
 * AMBREL_HANDED_JOB must be unset after each call, whatever became of the folder.
 */
#include "app/Foundation/Shell/KRWorkTicketHandOff.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The application removes only the folder the batch mode's hand-off made,
// whatever the environment names: a ticket a user keeps elsewhere, or one
// the program did not open, stays with its folder.
TEST(WorkTicketHandOff, OnlyTheHandOffsOwnFolderIsRemoved) {
    const fs::path system = fs::temp_directory_path() / ("ambrel-handoff-test-" + std::to_string(::getpid()));
    fs::create_directories(system);
    // Copied into a string because a later setenv may invalidate the pointer that getenv returned.
    const std::string savedTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", system.c_str(), 1);
    struct Case {
        const char* what;
        fs::path folder;
        bool opened;
        bool removed;
    } cases[] = {
        {"the hand-off's folder", system / "ambrel-job-a1", true, true},
        {"a folder of another name", system / "documents", true, false},
        {"a hand-off folder deeper down", system / "keep" / "ambrel-job-b2", true, false},
        {"a ticket the program did not open", system / "ambrel-job-c3", false, false},
    };
    for (const Case& c : cases) {
        fs::create_directories(c.folder);
        const fs::path ticket = c.folder / "job.ambrlticket";
        std::ofstream(ticket) << "<plist/>";
        ::setenv("AMBREL_HANDED_JOB", ticket.c_str(), 1);
        KRForgetHandedTicket(c.opened ? std::vector<std::string>{"/other.csv", ticket.string()}
                                      : std::vector<std::string>{"/other.csv"});
        EXPECT_EQ(!fs::exists(c.folder), c.removed) << c.what;
        EXPECT_EQ(std::getenv("AMBREL_HANDED_JOB"), nullptr) << c.what << ": handed on to what the program starts";
    }
    if (savedTmp.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", savedTmp.c_str(), 1);
    fs::remove_all(system);
}

}  // namespace
