// Autosaving: changed documents written aside on the run loop's timer,
// never over their own files; autosaves removed by a save, a close without
// changes and changes thrown away; those of a program killed while it ran
// found and reopened with their changes by another process.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Document/AmbrelDocument.h"
#include "app/Model/Variables/Kinds/KRVariableKinds.h"
#include "app/Windows/DocumentController/KRAutosaveFolder.h"
#include "app/Windows/DocumentController/MBDocumentController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/Settings/Settings.h"
#include "shared/Support/DataStorage/Formats/VQDataFileFormats.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;
using Controller = MBDocumentController;
using Entry = KRAutosaveFolder::Entry;

namespace {

// The writer's process finds its folders here.
constexpr const char* kWriterFolder = "AMBREL_AUTOSAVE_TEST_FOLDER";

void prepareKinds() {
    VQMessageCenter::resetForTesting();
    VQDataFileFormats::registerAll();
    KRVariableKinds::registerBuiltIn();
    platform::Settings::resetForTesting();
    Controller::resetForTesting();
}

// A change the user makes: a variable of that name added in an undo step.
void addVariable(AmbrelDocument& document, const std::string& name) {
    document.startingAnUndoStream();
    document.createNumberVariable(name, nullptr);
    document.endingAnUndoStream();
}

bool hasVariable(AmbrelDocument& document, const std::string& name) {
    return document.parameterWithNameRelativeTo(name, nullptr) != nullptr;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A package of the user's with one variable "saved".
fs::path ownDocument(const fs::path& folder) {
    const fs::path path = folder / "Own.ambrl";
    auto document = AmbrelDocument::makeEmpty(false);
    addVariable(*document, "saved");
    std::string error;
    EXPECT_TRUE(document->writeToPath(path.string(), &error)) << error;
    return path;
}

struct Autosave : ::testing::Test {
    Autosave() {
        prepareKinds();
        dir = fs::temp_directory_path() / ("ambrel-autosave-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "support");
        data.emplace("XDG_DATA_HOME", (dir / "support").string());
    }
    ~Autosave() override {
        Controller::resetForTesting();
        platform::RunLoop::main().drain();
        data.reset();
        platform::Settings::resetForTesting();
        fs::remove_all(dir);
    }
    Controller& controller() { return Controller::sharedDocumentController(); }
    std::string folder() const { return (dir / "autosave").string(); }
    void start() {
        std::string error;
        ASSERT_TRUE(controller().startAutosaving(platform::RunLoop::main(), &error, folder())) << error;
    }
    AmbrelDocument* open(const fs::path& path) {
        std::string error;
        AmbrelDocument* document = controller().openDocumentWithContentsOfURL(path.string(), false, &error);
        EXPECT_NE(document, nullptr) << error;
        return document;
    }
    // A new untitled document with a change.
    AmbrelDocument* changedUntitled() {
        AmbrelDocument* document = controller().openUntitledDocumentAndDisplay(false, nullptr);
        EXPECT_NE(document, nullptr);
        if (document) addVariable(*document, "changed");
        return document;
    }
    void autosave(AmbrelDocument& document) {
        std::string error;
        EXPECT_TRUE(controller().autosaveDocument(document, &error)) << error;
    }
    std::vector<Entry> entries() const { return KRAutosaveFolder(folder()).entries(); }
    fs::path dir;
    std::optional<ambrel_test::ScopedEnvironment> data;
};

TEST_F(Autosave, ChangedDocumentsAreWrittenAsideEveryDelayAndTheirOwnFilesStayAsTheyWere) {
    EXPECT_EQ(Controller::autosavingDelay(), 30);
    const fs::path own = ownDocument(dir);
    const std::string ownContent = contents(own / "Content.plist");
    platform::RunLoop::TestClock clock;
    start();
    AmbrelDocument* titled = open(own);
    AmbrelDocument* untitled = controller().openUntitledDocumentAndDisplay(false, nullptr);
    AmbrelDocument* unchanged = controller().openUntitledDocumentAndDisplay(false, nullptr);
    ASSERT_TRUE(titled && untitled && unchanged);
    addVariable(*titled, "changed");
    addVariable(*untitled, "changed");
    EXPECT_TRUE(titled->isDocumentEdited() && titled->hasUnautosavedChanges());

    clock.advance(std::chrono::milliseconds(29900));
    EXPECT_TRUE(entries().empty());
    clock.advance(std::chrono::milliseconds(100));
    const std::vector<Entry> written = entries();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].original, std::optional<std::string>(own.string()));
    EXPECT_EQ(written[0].title, "Own.ambrl");
    EXPECT_EQ(written[1].original, std::nullopt);
    EXPECT_EQ(written[1].title, "Untitled");
    EXPECT_TRUE(unchanged->autosavedContentsPath().empty());
    // Autosaved, but still not saved where the user keeps it.
    EXPECT_TRUE(titled->isDocumentEdited());
    EXPECT_FALSE(titled->hasUnautosavedChanges());
    EXPECT_EQ(titled->fileName(), own.string());
    EXPECT_EQ(contents(own / "Content.plist"), ownContent);
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);

    // Nothing new, nothing written; a new change, written over the same autosave.
    const auto stamp = fs::last_write_time(fs::path(titled->autosavedContentsPath()) / "Content.plist");
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(fs::last_write_time(fs::path(titled->autosavedContentsPath()) / "Content.plist"), stamp);
    addVariable(*titled, "again");
    const std::string kept = titled->autosavedContentsPath();
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(titled->autosavedContentsPath(), kept);
    EXPECT_EQ(entries().size(), 2u);
    std::string error;
    auto copy = AmbrelDocument::openDocument(kept, &error);
    ASSERT_TRUE(copy) << error;
    EXPECT_TRUE(hasVariable(*copy, "again"));
}

TEST_F(Autosave, TheDelayIsTheUserDefaultWhenItIsPositive) {
    const std::pair<double, double> cases[] = {{2, 2}, {0, 30}, {-5, 30}, {0.5, 0.5}};
    for (const auto& [set, delay] : cases) {
        platform::Settings::setNumber("Autosaving Delay", set);
        EXPECT_EQ(Controller::autosavingDelay(), delay) << set;
    }
}

TEST_F(Autosave, ASaveACloseWithoutChangesAndChangesThrownAwayTakeTheAutosaveAway) {
    const fs::path own = ownDocument(dir);
    start();
    enum class Ending { Save, SaveAs, Discard, CloseUnchanged };
    for (Ending ending : {Ending::Save, Ending::SaveAs, Ending::Discard, Ending::CloseUnchanged}) {
        AmbrelDocument* document = ending == Ending::SaveAs ? controller().openUntitledDocumentAndDisplay(false, nullptr)
                                                            : open(own);
        ASSERT_NE(document, nullptr);
        addVariable(*document, "changed");
        std::string error;
        ASSERT_TRUE(controller().autosaveDocument(*document, &error)) << error;
        const std::string autosave = document->autosavedContentsPath();
        ASSERT_TRUE(fs::is_directory(autosave));
        ASSERT_EQ(entries().size(), 1u);
        switch (ending) {
            case Ending::Save: ASSERT_TRUE(document->saveDocument(&error)) << error; break;
            case Ending::SaveAs:
                ASSERT_TRUE(document->writeToPathOfType((dir / "New.ambrl").string(), "Ambrel Document",
                                                        AmbrelDocument::SaveOperation::SaveAs, &error))
                    << error;
                break;
            case Ending::Discard: controller().discardAutosave(*document); break;
            case Ending::CloseUnchanged:
                ASSERT_TRUE(document->saveDocument(&error)) << error;
                break;
        }
        controller().closeDocument(document);
        EXPECT_TRUE(entries().empty()) << int(ending);
        EXPECT_FALSE(fs::exists(autosave)) << int(ending);
    }
    // Reverted to its file: the next turn lets its autosave go.
    {
        AmbrelDocument* reverted = open(own);
        addVariable(*reverted, "changed");
        std::string error;
        ASSERT_TRUE(controller().autosaveDocument(*reverted, &error)) << error;
        ASSERT_TRUE(reverted->revertToContentsOfPath(own.string(), &error)) << error;
        EXPECT_FALSE(reverted->isDocumentEdited());
        EXPECT_EQ(controller().autosaveDocuments(), 0);
        EXPECT_TRUE(entries().empty());
        controller().closeDocument(reverted);
    }
    // A save to another file leaves the document's changes unsaved, and autosaved.
    AmbrelDocument* document = open(own);
    addVariable(*document, "changed");
    std::string error;
    ASSERT_TRUE(controller().autosaveDocument(*document, &error)) << error;
    ASSERT_TRUE(document->writeToPath((dir / "Copy.ambrl").string(), &error)) << error;
    EXPECT_EQ(entries().size(), 1u);
    EXPECT_TRUE(document->isDocumentEdited());
}

TEST_F(Autosave, AnAutosaveThatCannotBeWrittenIsToldOnceUntilOneSucceeds) {
    start();
    AmbrelDocument* document = changedUntitled();
    ASSERT_NE(document, nullptr);
    // Its autosave's place is taken by a plain file.
    const fs::path blocked = fs::path(folder()) / "blocked.ambrl";
    std::ofstream(blocked) << "not a package";
    document->setAutosavedContentsPath(blocked.string());
    auto told = [] {
        int count = 0;
        for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            count += e.shortDescription() == "The document \u201CUntitled\u201D could not be autosaved";
        return count;
    };
    EXPECT_EQ(controller().autosaveDocuments(), 1);
    EXPECT_EQ(controller().autosaveDocuments(), 1);
    EXPECT_EQ(told(), 1);
    EXPECT_TRUE(document->hasUnautosavedChanges());
    // Not offered: no package is there to reopen.
    EXPECT_TRUE(KRAutosaveFolder(folder()).leftBehind().empty());
    fs::remove(blocked);
    EXPECT_EQ(controller().autosaveDocuments(), 0);
    EXPECT_FALSE(document->hasUnautosavedChanges());
    // After a success, a new failure is told again.
    fs::remove_all(blocked);
    std::ofstream(blocked) << "not a package";
    addVariable(*document, "again");
    EXPECT_EQ(controller().autosaveDocuments(), 1);
    EXPECT_EQ(told(), 2);
}

TEST_F(Autosave, ADocumentInTheMiddleOfAChangeWaitsForTheNextTurn) {
    start();
    AmbrelDocument* document = changedUntitled();
    ASSERT_NE(document, nullptr);
    // A background import writing into its table.
    document->banChanges();
    EXPECT_EQ(controller().autosaveDocuments(), 0);
    EXPECT_TRUE(entries().empty());
    EXPECT_TRUE(document->hasUnautosavedChanges());
    document->allowChangesAgain();
    // An undo step under way (a modal alert in its middle runs the loop).
    document->startingAnUndoStream();
    EXPECT_EQ(controller().autosaveDocuments(), 0);
    EXPECT_TRUE(entries().empty());
    document->endingAnUndoStream();
    EXPECT_EQ(controller().autosaveDocuments(), 0);
    EXPECT_EQ(entries().size(), 1u);
}

TEST_F(Autosave, TheAutosavesOfARunningProgramAreNotOfferedThoseOfOneThatEndedAre) {
    start();
    AmbrelDocument* document = changedUntitled();
    ASSERT_NE(document, nullptr);
    autosave(*document);
    std::string error;
    KRAutosaveFolder another(folder());
    ASSERT_TRUE(another.open(&error)) << error;
    EXPECT_TRUE(another.leftBehind().empty());
    EXPECT_TRUE(controller().recoverableDocuments().empty());
    // Closed with changes nobody reviewed (the program ends): kept, and offered once the session ended.
    controller().closeDocument(document);
    controller().stopAutosaving();
    const std::vector<Entry> found = another.leftBehind();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, "Untitled");
    // The next start's offer, answered Discard: nothing is left of it.
    start();
    ASSERT_EQ(controller().recoverableDocuments().size(), 1u);
    controller().discardRecoveredDocuments(controller().recoverableDocuments());
    EXPECT_TRUE(another.entries().empty());
    EXPECT_FALSE(fs::exists(another.pathOf(found[0].name)));
}

TEST_F(Autosave, PackagesNoEntryNamesAndEndedSessionsAreLeftoversThatGo) {
    start();
    AmbrelDocument* document = changedUntitled();
    ASSERT_NE(document, nullptr);
    autosave(*document);
    controller().stopAutosaving();  // its session ended, its entry kept
    const fs::path place = folder();
    fs::create_directories(place / "unnamed.ambrl");
    std::ofstream(place / "gone-1.session") << "";
    std::ofstream(place / "notes.txt") << "not ours to judge";
    start();
    EXPECT_FALSE(fs::exists(place / "unnamed.ambrl"));
    EXPECT_FALSE(fs::exists(place / "gone-1.session"));
    EXPECT_TRUE(fs::exists(place / "notes.txt"));
    const std::vector<Entry> found = controller().recoverableDocuments();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(fs::is_directory(place / found[0].name));
}

TEST_F(Autosave, NamesInTheIndexAreNeverPaths) {
    fs::create_directories(folder());
    std::ofstream(dir / "outside.ambrl") << "the user's";
    platform::PropertyList index = platform::PropertyList::dictionary();
    auto entry = [](const std::string& session) {
        platform::PropertyList list = platform::PropertyList::dictionary();
        list.set("Session", platform::PropertyList::string(session));
        return list;
    };
    index.set("../outside.ambrl", entry("s1"));
    index.set("sub/inner.ambrl", entry("s1"));
    index.set("good-1.ambrl", entry("s1"));
    index.set("good-2.ambrl", entry("../s2"));
    index.set("good-3.plist", entry("s1"));
    ASSERT_TRUE(platform::PropertyListCodec::writeFile(fs::path(folder()) / "Autosaves.plist", index));
    KRAutosaveFolder autosaves(folder());
    const std::vector<Entry> read = autosaves.entries();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "good-1.ambrl");
    autosaves.remove("../outside.ambrl");
    EXPECT_TRUE(fs::exists(dir / "outside.ambrl"));
}

TEST_F(Autosave, ADamagedIndexIsPutAsideWithItsAutosavesAndTold) {
    fs::create_directories(fs::path(folder()) / "named-by-it.ambrl");
    std::ofstream(fs::path(folder()) / "Autosaves.plist") << "<plist><dict><key>cut";
    start();
    AmbrelDocument* document = changedUntitled();
    ASSERT_NE(document, nullptr);
    autosave(*document);
    EXPECT_EQ(entries().size(), 1u);
    int aside = 0;
    for (const auto& file : fs::directory_iterator(folder()))
        aside += file.path().filename().string().rfind("Damaged index ", 0) == 0 &&
                 contents(file.path() / "Autosaves.plist") == "<plist><dict><key>cut" &&
                 fs::is_directory(file.path() / "named-by-it.ambrl");
    EXPECT_EQ(aside, 1);
    bool told = false;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        told |= e.shortDescription() == "The index of the autosaved documents was damaged";
    EXPECT_TRUE(told);
}

// The writer's part of the next test, run in a process of its own: a titled
// and an untitled document changed and autosaved by the timer, then the
// process killed as a crash kills it.
TEST(DISABLED_AutosaveWriter, ChangesTwoDocumentsAndDies) {
    const char* place = std::getenv(kWriterFolder);
    ASSERT_NE(place, nullptr);
    prepareKinds();
    platform::RunLoop::TestClock clock;
    Controller& controller = Controller::sharedDocumentController();
    std::string error;
    ASSERT_TRUE(controller.startAutosaving(platform::RunLoop::main(), &error, (fs::path(place) / "autosave").string()))
        << error;
    AmbrelDocument* titled =
        controller.openDocumentWithContentsOfURL((fs::path(place) / "Own.ambrl").string(), false, &error);
    ASSERT_NE(titled, nullptr) << error;
    AmbrelDocument* untitled = controller.openUntitledDocumentAndDisplay(false, &error);
    addVariable(*titled, "recovered");
    addVariable(*untitled, "untitled work");
    clock.advance(std::chrono::seconds(30));
    ::kill(::getpid(), SIGKILL);
}

TEST_F(Autosave, AnotherProcessReopensTheAutosavesOfAKilledOneWithTheirChanges) {
    const fs::path own = ownDocument(dir);
    const std::string ownContent = contents(own / "Content.plist");
    // The writer: this test program again, in a process of its own.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> arguments = {self, "--gtest_also_run_disabled_tests",
                                          "--gtest_filter=DISABLED_AutosaveWriter.*"};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its environment names the folder, and no report file of this run's to write over.
    std::vector<std::string> variables = {std::string(kWriterFolder) + "=" + dir.string()};
    for (char** v = environ; *v; ++v)
        if (std::string_view(*v).rfind("GTEST_OUTPUT=", 0) != 0) variables.emplace_back(*v);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t writer = 0;
    ASSERT_EQ(::posix_spawn(&writer, self.c_str(), nullptr, nullptr, argv.data(), envp.data()), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended otherwise: " << status;
    EXPECT_EQ(contents(own / "Content.plist"), ownContent);

    start();
    const std::vector<Entry> found = controller().recoverableDocuments();
    ASSERT_EQ(found.size(), 2u);
    const Controller::RecoveryOffer offer = Controller::recoveryOffer(found);
    EXPECT_EQ(offer.message, "2 documents were not saved when Ambrel last ended.");
    EXPECT_NE(offer.information.find("\u2022 Own.ambrl (" + dir.string() + ")"), std::string::npos) << offer.information;
    EXPECT_NE(offer.information.find("\u2022 Untitled, autosaved "), std::string::npos) << offer.information;
    EXPECT_EQ(offer.buttons, (std::vector<std::string>{"Reopen", "Not Now", "Discard"}));

    std::vector<std::string> failures;
    const std::vector<AmbrelDocument*> reopened = controller().reopenRecoveredDocuments(found, &failures);
    EXPECT_TRUE(failures.empty());
    ASSERT_EQ(reopened.size(), 2u);
    AmbrelDocument& titled = *reopened[0];
    AmbrelDocument& untitled = *reopened[1];
    EXPECT_EQ(titled.fileName(), own.string());
    EXPECT_TRUE(hasVariable(titled, "recovered") && hasVariable(titled, "saved"));
    EXPECT_TRUE(untitled.fileName().empty());
    EXPECT_TRUE(hasVariable(untitled, "untitled work"));
    for (AmbrelDocument* document : reopened) {
        EXPECT_TRUE(document->isDocumentEdited());
        EXPECT_FALSE(document->hasUnautosavedChanges());
    }
    // Now this program's: not offered to another while it runs.
    std::string error;
    KRAutosaveFolder another(folder());
    ASSERT_TRUE(another.open(&error)) << error;
    EXPECT_TRUE(another.leftBehind().empty());
    EXPECT_EQ(another.entries().size(), 2u);

    // Save writes the user's own file, and its autosave goes.
    ASSERT_TRUE(titled.saveDocument(&error)) << error;
    EXPECT_FALSE(titled.isDocumentEdited());
    EXPECT_EQ(another.entries().size(), 1u);
    auto reread = AmbrelDocument::openDocument(own.string(), &error);
    ASSERT_TRUE(reread) << error;
    EXPECT_TRUE(hasVariable(*reread, "recovered"));
    // Its changes thrown away: the last autosave goes.
    controller().discardAutosave(untitled);
    EXPECT_TRUE(another.entries().empty());
    for (const auto& file : fs::directory_iterator(folder())) EXPECT_NE(file.path().extension(), ".ambrl") << file.path();
}

}  // namespace
