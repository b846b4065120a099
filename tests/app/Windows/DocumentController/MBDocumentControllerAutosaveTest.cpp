// Autosaving: changed documents written aside on the run loop's timer,
// never over their own files; autosaves removed by a save, a close without
// changes and changes thrown away; those of a program killed while it ran
// found and reopened with their changes by another process. Writes that fail
// on a file system of the test's own (full, read-only, gone) told once and
// retried, the last autosave whole; autosaves that cannot be reopened told
// once, kept aside or discarded, never offered again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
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
        // One folder, which goes whole with the test: a row of a table of
        // cases is named "Test/row", whose "/" would leave "Test" behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = fs::temp_directory_path() / ("ambrel-autosave-" + std::to_string(::getpid()) + "-" + name);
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
    std::string folder() const { return place.empty() ? (dir / "autosave").string() : place.string(); }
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
    fs::path place;  // the autosave folder, when not the test's "autosave"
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
    int tellings = 0;
    controller().setAutosaveFailureTeller([&](AmbrelDocument& failed, const Controller::AutosaveFailure& failure) {
        EXPECT_EQ(&failed, document);
        EXPECT_EQ(failure.message, "The document \u201CUntitled\u201D could not be autosaved.");
        ++tellings;
    });
    auto told = [&tellings] {
        int count = 0;
        for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
            count += e.shortDescription() == "The document \u201CUntitled\u201D could not be autosaved.";
        EXPECT_EQ(count, tellings);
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

// A small file system of the test's own: a tmpfs mounted on the folder
// (which takes the superuser: the test command runs as root), filled, made
// read-only and freed again; unmounted when it goes.
class ScopedDisk {
public:
    explicit ScopedDisk(fs::path at) : at_(std::move(at)) {
        fs::create_directories(at_);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kOptions) == 0)
            mounted_ = 1;
        else
            why_ = std::strerror(errno);
    }
    ~ScopedDisk() {
        for (; mounted_ > 0; --mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    ScopedDisk(const ScopedDisk&) = delete;
    ScopedDisk& operator=(const ScopedDisk&) = delete;
    bool mounted() const { return mounted_ > 0; }
    const std::string& why() const { return why_; }
    const fs::path& path() const { return at_; }

    // Every block left taken by one file, but `room` bytes.
    void fill(size_t room = 0) {
        const fs::path reserve = at_ / "reserve";
        std::ofstream(reserve, std::ios::binary) << std::string(room, 'r');
        const int fd = ::open((at_ / kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const std::string block(4096, 'x');
        for (size_t size : {block.size(), size_t(1)})
            while (::write(fd, block.data(), size) == ssize_t(size)) {
            }
        const int full = errno;
        ::close(fd);
        fs::remove(reserve);
        ASSERT_EQ(full, ENOSPC) << std::strerror(full);
    }
    void free() { fs::remove(at_ / kFiller); }
    // The disk goes (what is open on it stays open) and an empty one that
    // may not be written takes its place.
    void replaceWithReadOnly() {
        ASSERT_EQ(::umount2(at_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
        ASSERT_EQ(::mount("tmpfs", at_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV | MS_RDONLY, kOptions), 0)
            << std::strerror(errno);
    }
    void setReadOnly(bool on) {
        ASSERT_EQ(::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV | (on ? MS_RDONLY : 0),
                          kOptions),
                  0)
            << std::strerror(errno);
    }

private:
    static constexpr const char* kOptions = "size=2m,mode=0755";
    static constexpr const char* kFiller = "filler";
    fs::path at_;
    int mounted_ = 0;
    std::string why_;
};

// How an autosave's write fails, how the test makes it fail on its own file
// system holding the autosave folder, and what the user is told of it.
struct WriteFailure {
    const char* what;
    void (*breakDisk)(ScopedDisk& disk, const fs::path& folder);
    void (*mendDisk)(ScopedDisk& disk);
    const char* reason;
    // Whether the last autosave is still there while the writes fail (the
    // removed folder took it with it).
    bool lastAutosaveStays;
};

const WriteFailure kWriteFailures[] = {
    {"a full file system", [](ScopedDisk& disk, const fs::path&) { disk.fill(); },
     [](ScopedDisk& disk) { disk.free(); }, "No space left on device", true},
    // The index, a page, is written; the package, a page for each of its files, is not.
    {"a file system with room for the index alone", [](ScopedDisk& disk, const fs::path&) { disk.fill(8192); },
     [](ScopedDisk& disk) { disk.free(); }, "No space left on device", true},
    {"a file system that may not be written", [](ScopedDisk& disk, const fs::path&) { disk.setReadOnly(true); },
     [](ScopedDisk& disk) { disk.setReadOnly(false); }, "Read-only file system", true},
    {"a folder gone with its disk where none can be made again",
     [](ScopedDisk& disk, const fs::path&) { disk.replaceWithReadOnly(); },
     [](ScopedDisk& disk) { disk.setReadOnly(false); }, "could not be made: Read-only file system", false},
};

struct AutosaveWriteFailures : Autosave, ::testing::WithParamInterface<WriteFailure> {};

std::string rowName(const ::testing::TestParamInfo<WriteFailure>& row) {
    std::string name;
    for (const char* c = row.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
}

int messagesStartingWith(const std::string& start) {
    int count = 0;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        count += e.shortDescription().rfind(start, 0) == 0;
    return count;
}

// A write that fails is told once for each document, in the message centre
// and to the program's teller; the document keeps its unsaved mark and its
// changes count as not autosaved, so every autosave tries again; the last
// autosave that was written stays whole (a program killed now offers it);
// once the disk takes writes again the next autosave has every change, and
// a new failure after it is told again.
TEST_P(AutosaveWriteFailures, AreToldOnceRetriedAndLoseNothingOfTheLastAutosave) {
    const WriteFailure& failure = GetParam();
    ScopedDisk disk(dir / "disk");
    ASSERT_TRUE(disk.mounted()) << "no file system of the test's own could be mounted on " << disk.path()
                                << " (the test command runs as root): " << disk.why();
    place = disk.path() / "Autosave";
    const fs::path own = ownDocument(dir);
    start();
    std::vector<std::pair<const AmbrelDocument*, Controller::AutosaveFailure>> told;
    controller().setAutosaveFailureTeller([&told](AmbrelDocument& document, const Controller::AutosaveFailure& said) {
        told.emplace_back(&document, said);
    });
    AmbrelDocument* titled = open(own);
    ASSERT_NE(titled, nullptr);
    addVariable(*titled, "first");
    ASSERT_EQ(controller().autosaveDocuments(), 0);
    const std::string last = titled->autosavedContentsPath();
    AmbrelDocument* untitled = changedUntitled();  // no autosave yet
    ASSERT_NE(untitled, nullptr);

    failure.breakDisk(disk, place);
    addVariable(*titled, "second");
    EXPECT_EQ(controller().autosaveDocuments(), 2);
    EXPECT_EQ(controller().autosaveDocuments(), 2);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].first, titled);
    EXPECT_EQ(told[0].second.message, "The document \u201COwn.ambrl\u201D could not be autosaved.");
    EXPECT_EQ(told[1].first, untitled);
    EXPECT_EQ(told[1].second.message, "The document \u201CUntitled\u201D could not be autosaved.");
    for (const auto& [document, said] : told) {
        EXPECT_NE(said.information.find(failure.reason), std::string::npos) << said.information;
        EXPECT_NE(said.information.find(folder()), std::string::npos) << said.information;
        EXPECT_NE(said.information.find("tries to autosave it again every 30 seconds"), std::string::npos)
            << said.information;
    }
    EXPECT_EQ(messagesStartingWith("The document \u201C"), 2);
    for (AmbrelDocument* document : {titled, untitled})
        EXPECT_TRUE(document->isDocumentEdited() && document->hasUnautosavedChanges());
    if (failure.lastAutosaveStays) {
        std::string error;
        auto autosaved = AmbrelDocument::openDocument(last, &error);
        ASSERT_TRUE(autosaved) << error;
        EXPECT_TRUE(hasVariable(*autosaved, "first"));
        EXPECT_FALSE(hasVariable(*autosaved, "second"));
        const std::vector<Entry> named = entries();
        EXPECT_TRUE(std::any_of(named.begin(), named.end(),
                                [&](const Entry& e) { return e.name == fs::path(last).filename().string(); }));
    }

    failure.mendDisk(disk);
    EXPECT_EQ(controller().autosaveDocuments(), 0);
    EXPECT_EQ(told.size(), 2u);
    for (AmbrelDocument* document : {titled, untitled})
        EXPECT_TRUE(document->isDocumentEdited() && !document->hasUnautosavedChanges());
    // Told again after a success (for the untitled document too when its
    // autosave went with the folder: it is to be written again).
    failure.breakDisk(disk, place);
    addVariable(*titled, "third");
    const size_t failing = failure.lastAutosaveStays ? 1 : 2;
    EXPECT_EQ(controller().autosaveDocuments(), int(failing));
    ASSERT_EQ(told.size(), 2 + failing);
    EXPECT_EQ(told[2].first, titled);
    failure.mendDisk(disk);
    EXPECT_EQ(controller().autosaveDocuments(), 0);

    // The program ends as a kill ends it: both are offered, with every change.
    controller().stopAutosaving();
    KRAutosaveFolder next(folder());
    std::string error;
    ASSERT_TRUE(next.open(&error)) << error;
    const std::vector<Entry> offered = next.leftBehind();
    ASSERT_EQ(offered.size(), 2u);
    for (const Entry& entry : offered) {
        auto autosaved = AmbrelDocument::openDocument(next.pathOf(entry.name), &error);
        ASSERT_TRUE(autosaved) << error;
        EXPECT_TRUE(hasVariable(*autosaved, entry.original ? "third" : "changed")) << entry.title;
    }
    // Nothing half written is left beside them.
    for (const auto& file : fs::directory_iterator(folder())) {
        const std::string name = file.path().filename().string();
        EXPECT_TRUE(name == "Autosaves.plist" || name == "Autosaves.lock" || name == next.session() + ".session" ||
                    std::any_of(offered.begin(), offered.end(), [&](const Entry& e) { return e.name == name; }))
            << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AutosaveWriteFailures, ::testing::ValuesIn(kWriteFailures), rowName);

// The autosave folder removed by hand while the program runs: the next
// autosave makes it again, with this session's file, so that nobody takes
// what it writes for the autosaves of a program that ended, and writes every
// changed document again, also one without changes since its last autosave.
TEST_F(Autosave, AFolderRemovedWhileTheProgramRunsIsMadeAgainWithItsSessionAndItsAutosaves) {
    start();
    int tellings = 0;
    controller().setAutosaveFailureTeller([&](AmbrelDocument&, const Controller::AutosaveFailure&) { ++tellings; });
    AmbrelDocument* changedAgain = changedUntitled();
    AmbrelDocument* notSince = changedUntitled();
    ASSERT_TRUE(changedAgain && notSince);
    EXPECT_EQ(controller().autosaveDocuments(), 0);
    fs::remove_all(folder());
    addVariable(*changedAgain, "after");
    EXPECT_EQ(controller().autosaveDocuments(), 0);
    EXPECT_EQ(tellings, 0);
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    std::string error;
    KRAutosaveFolder another(folder());
    ASSERT_TRUE(another.open(&error)) << error;
    EXPECT_TRUE(another.leftBehind().empty());
    controller().stopAutosaving();
    const std::vector<Entry> found = another.leftBehind();
    ASSERT_EQ(found.size(), 2u);
    for (AmbrelDocument* document : {changedAgain, notSince}) {
        EXPECT_TRUE(fs::is_directory(document->autosavedContentsPath()));
        auto autosaved = AmbrelDocument::openDocument(document->autosavedContentsPath(), &error);
        ASSERT_TRUE(autosaved) << error;
        EXPECT_TRUE(hasVariable(*autosaved, "changed"));
        EXPECT_EQ(hasVariable(*autosaved, "after"), document == changedAgain);
    }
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

// This test program again, in a process of its own, running the tests the
// filter names with the folder in its environment: how it ended (waitpid's
// status), -1 when it could not be started.
int inOwnProcess(const std::string& filter, const fs::path& folder) {
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<std::string> arguments = {self, "--gtest_also_run_disabled_tests", "--gtest_filter=" + filter};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Its environment names the folder, and no report file of this run's to write over.
    std::vector<std::string> variables = {std::string(kWriterFolder) + "=" + folder.string()};
    for (char** v = environ; *v; ++v)
        if (std::string_view(*v).rfind("GTEST_OUTPUT=", 0) != 0) variables.emplace_back(*v);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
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
    const int status = inOwnProcess("DISABLED_AutosaveWriter.*", dir);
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

// The reopener's part of the next test, run in a process of its own: the one
// autosave left behind reopened, and the program killed by the first thing
// the reading says, as a crash in the reading would end it.
TEST(DISABLED_AutosaveReopener, DiesWhileReadingTheAutosave) {
    const char* place = std::getenv(kWriterFolder);
    ASSERT_NE(place, nullptr);
    prepareKinds();
    Controller& controller = Controller::sharedDocumentController();
    std::string error;
    ASSERT_TRUE(controller.startAutosaving(platform::RunLoop::main(), &error, (fs::path(place) / "autosave").string()))
        << error;
    const std::vector<Entry> found = controller.recoverableDocuments();
    ASSERT_EQ(found.size(), 1u);
    VQMessageCenter::setEcho([](const VQPostedMessage&) { ::kill(::getpid(), SIGKILL); });
    std::vector<std::string> failures;
    controller.reopenRecoveredDocuments(found, &failures);
    VQMessageCenter::setEcho(nullptr);
    FAIL() << "the reading said nothing";
}

// An autosave that could not be reopened, because reading it failed or
// because the program ended while reading it, is never offered again: the
// next start tells it once, with its reason, until the answer keeps it aside
// (moved out into the folder named) or discards it.
TEST_F(Autosave, AnAutosaveThatCouldNotBeReopenedIsToldOnceNeverOfferedAgain) {
    const fs::path recovered = dir / "Recovered Documents";
    for (const bool programEnds : {false, true}) {
        for (const auto answer : {Controller::UnopenedOffer::KeepAside, Controller::UnopenedOffer::Discard}) {
            SCOPED_TRACE(std::string(programEnds ? "the program ends reading it" : "reading it fails") + ", " +
                         (answer == Controller::UnopenedOffer::KeepAside ? "kept aside" : "discarded"));
            // Left behind by a program that ended, and damaged.
            start();
            AmbrelDocument* document = changedUntitled();
            ASSERT_NE(document, nullptr);
            autosave(*document);
            const std::string name = fs::path(document->autosavedContentsPath()).filename().string();
            controller().closeDocument(document);
            controller().stopAutosaving();
            std::ofstream(fs::path(folder()) / name / "Content.plist") << "damaged";

            std::string reason;
            if (programEnds) {
                const int status = inOwnProcess("DISABLED_AutosaveReopener.*", dir);
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                    << "the reopener ended otherwise: " << status;
                reason = KRAutosaveFolder::kEndedWhileReopening;
            } else {
                start();
                const std::vector<Entry> found = controller().recoverableDocuments();
                ASSERT_EQ(found.size(), 1u);
                std::vector<std::string> failures;
                std::vector<Entry> unopened;
                EXPECT_TRUE(controller().reopenRecoveredDocuments(found, &failures, &unopened).empty());
                EXPECT_TRUE(failures.empty()) << failures.front();
                ASSERT_EQ(unopened.size(), 1u);
                ASSERT_TRUE(unopened[0].unopened);
                reason = *unopened[0].unopened;
                EXPECT_EQ(reason, "The document \"" + (fs::path(folder()) / name).string() +
                                      "\" has no readable content.");
                // The program ends before it is answered.
                controller().stopAutosaving();
            }

            start();
            EXPECT_TRUE(controller().recoverableDocuments().empty());
            const std::vector<Entry> unopened = controller().unopenedDocuments();
            ASSERT_EQ(unopened.size(), 1u);
            EXPECT_EQ(unopened[0].name, name);
            EXPECT_EQ(unopened[0].unopened, std::optional<std::string>(reason));
            const Controller::UnopenedOffer offer = Controller::unopenedOffer(unopened, recovered.string());
            EXPECT_EQ(offer.message, "The autosave of \u201CUntitled\u201D could not be reopened.");
            EXPECT_NE(offer.information.find("\u2022 Untitled, autosaved "), std::string::npos) << offer.information;
            EXPECT_NE(offer.information.find(": " + reason + "\n"), std::string::npos) << offer.information;
            EXPECT_NE(offer.information.find("Keep Aside moves it into \u201C" + recovered.string() + "\u201D"),
                      std::string::npos)
                << offer.information;
            EXPECT_EQ(offer.buttons, (std::vector<std::string>{"Keep Aside", "Discard"}));
            if (answer == Controller::UnopenedOffer::KeepAside) {
                std::vector<std::string> failures;
                const std::vector<std::string> kept =
                    controller().keepRecoveredDocumentsAside(unopened, recovered.string(), &failures);
                EXPECT_TRUE(failures.empty()) << failures.front();
                ASSERT_EQ(kept.size(), 1u);
                EXPECT_EQ(fs::path(kept[0]).parent_path(), recovered);
                EXPECT_EQ(fs::path(kept[0]).filename().string().rfind("Untitled ", 0), 0u) << kept[0];
                EXPECT_EQ(fs::path(kept[0]).extension(), ".ambrl");
                EXPECT_EQ(contents(fs::path(kept[0]) / "Content.plist"), "damaged");
            } else {
                controller().discardRecoveredDocuments(unopened);
            }
            EXPECT_TRUE(entries().empty());
            EXPECT_FALSE(fs::exists(fs::path(folder()) / name));
            // Nothing of it at the next start.
            controller().stopAutosaving();
            start();
            EXPECT_TRUE(controller().recoverableDocuments().empty());
            EXPECT_TRUE(controller().unopenedDocuments().empty());
            controller().stopAutosaving();
        }
    }
    size_t kept = 0;
    for (const auto& file : fs::directory_iterator(recovered)) kept += file.path().extension() == ".ambrl";
    EXPECT_EQ(kept, 2u);
}

// Two kept aside in the same second are not one.
TEST_F(Autosave, UnusedPathsCountOnWhenTaken) {
    const std::string first = KRAutosaveFolder::unusedPath(dir.string(), "Own");
    fs::create_directories(first);
    const std::string second = KRAutosaveFolder::unusedPath(dir.string(), "Own");
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).filename().string().rfind("Own ", 0), 0u);
    EXPECT_EQ(fs::path(second).extension(), ".ambrl");
}

}  // namespace
