#pragma once
// The folder where changed documents are autosaved aside, never over the
// user's own files: "<application support>/Ambrel/Autosave", readable by the
// user alone (0700). Each autosave is a package of its own in the folder; the
// index "Autosaves.plist" (an XML property list, written whole or not at all,
// changed under a lock so that two programs never lose each other's entries)
// says what each one belongs to: the document's own file (none: untitled),
// the window's title, when it was written and by which session, and for one
// that could not be reopened, why.
//
// A session is one running program: it holds a lock on its session file
// ("<session>.session") for as long as it runs, which the system lets go when
// the program ends, however it ends. The autosaves of a session whose file
// nobody holds were left behind by a program that died: they are the ones a
// new start offers to reopen. Main thread only.
#include <optional>
#include <string>
#include <vector>

class KRAutosaveFolder {
public:
    struct Entry {
        std::string name;                     // the package's name in the folder
        std::optional<std::string> original;  // the document's own file; none: untitled
        std::string title;                    // what its window was called
        double time = 0;                      // when it was written, seconds since 1970
        std::string session;                  // the session that wrote it
        // Why it could not be reopened: none until a reopening failed. It is
        // entered before each reopening, so that a program that dies while
        // reopening it leaves it marked too (then with kEndedWhileReopening).
        std::optional<std::string> unopened;
    };
    static constexpr const char* kEndedWhileReopening = "Ambrel ended while it was reopening it.";

    // "<application support>/Ambrel/Autosave"; none when the platform names
    // no application-support folder.
    static std::optional<std::string> userFolder();

    explicit KRAutosaveFolder(std::string folder);
    // The session ends: its lock goes, and its file with it.
    ~KRAutosaveFolder();
    KRAutosaveFolder(const KRAutosaveFolder&) = delete;
    KRAutosaveFolder& operator=(const KRAutosaveFolder&) = delete;

    // The folder made (0700, also when it was there with wider rights) and
    // this program's session begun; false with the reason in *error.
    bool open(std::string* error);
    // The folder and this session's file made again when they went (the
    // folder removed while the program runs), under the same session name;
    // false with the reason when they cannot be. Every record does it first.
    bool keepOpen(std::string* error);
    const std::string& folder() const { return folder_; }
    const std::string& session() const { return session_; }
    std::string pathOf(const std::string& name) const;
    // A package name nobody uses ("<uuid>.ambrl").
    std::string newName() const;

    // Records the entry as this session's (replacing the entry of that name).
    bool record(Entry entry, std::string* error);
    // The entry and its package go.
    void remove(const std::string& name);
    // The package moved out to `destination` (made when missing) under an
    // unused name (unusedPath) and its entry gone: the path it went to; none,
    // with the reason, when it could not be moved (then nothing changed).
    std::optional<std::string> moveOut(const Entry& entry, const std::string& destination, std::string* error);
    // "<folder>/<stem> <local date and time>.ambrl", with " 2", " 3", ...
    // before the ending when that is taken.
    static std::string unusedPath(const std::string& folder, const std::string& stem);
    // Every entry of the index whose name is a plain package name of the folder.
    std::vector<Entry> entries() const;
    // The entries of sessions that ended, whose packages are there, oldest first.
    std::vector<Entry> leftBehind() const;
    // Whether the session still runs (its file is locked by a program).
    bool sessionRuns(const std::string& session) const;

private:
    template <typename Change>
    bool changeIndex(Change change, std::string* error);
    // Packages no entry names and the files of ended sessions no entry names go.
    void removeLeftovers(const std::vector<Entry>& kept) const;
    void putDamagedIndexAside() const;
    std::string indexFile() const;
    std::string sessionFile(const std::string& session) const;
    // The folder made when missing and kept private (0700); false with the reason.
    bool makeFolder(std::string* error) const;

    std::string folder_;
    std::string session_;
    int sessionLock_ = -1;
};
