#pragma once
// The start of a column group linked to a binary data file (or a table
// file). It keeps the file's path ("File Name") and the group's current
// time ("Time Value"), opens the file, lists its variables with their time
// values, and names the entry that holds a variable at the current time.
// Its members read from it: the table refreshes them through its data
// sources whenever the file or the time changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRContentsTable.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinFileContents.h"
#include "app/Model/Columns/GroupFromFile/KRQXBinFileWatch.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"

namespace platform {
class Button;
class Menu;
class TextField;
class View;
}
class KRNumberInputController;
class KRTextInputController;
class VQDataFile;

class KRDataColumnQXBinFile : public KRDataColumnCollapserOpen {
public:
    explicit KRDataColumnQXBinFile(KRDocumentLink* document);
    ~KRDataColumnQXBinFile() override;
    std::string className() const override { return "KRDataColumnQXBinFile"; }
    std::string type() const override { return "QXBin File"; }
    static std::shared_ptr<KRDataColumnQXBinFile> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;
    bool isDataSource() override { return true; }

    // The "File Name" text, set without a notification (callers load with
    // reloadDataFile afterwards).
    std::string dataFileName() const;
    void setDataFileName(const std::string& path);
    // Right after the table inserted the new group and its end: an open
    // panel for one "qxbin" or "qxtable" file as a sheet on the document's
    // window. A chosen file names the group (its name without folder and
    // ending), is opened and fills the group with all its children, in one
    // undo stream; cancelling opens the group's settings for editing.
    void initializeWithDataFile();
    // "File Name" set with undo; the file loads from the change.
    void openDataFile(const std::string& path);
    // The path the text names: relative paths from the document's folder
    // when the document has a file, else as they are.
    std::string nameOfFileInField() const;

    // Opens the named file; true when the group's file changed. A path that
    // does not exist or does not open keeps the previous file in use (and
    // is reported once per path).
    bool loadInFile();
    // loadInFile, and the members refreshed when it changed something.
    void reloadDataFile();
    // A data file was written at the path (an import, another document): a
    // group linked to it reads it again and the document applies the change
    // outside undo. Posted as the notification kDataFileWritten with the
    // path as its information.
    static constexpr const char* kDataFileWritten = "KRDataFileWritten";
    void reloadQXBinFile(const std::string& path);

    // The "Time Value" slider: 0 to the last time of any variable; its right
    // end means the last step, else the nearest time of a variable.
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

    // The open data file (loaded on first use), or none.
    std::shared_ptr<VQDataFile> dataFile();
    const KRQXBinFileContents& contents();
    bool isATable() { return contents().isATable(); }
    // Counts each change of the file the group reads, so that members know
    // when what they cached is stale.
    int64_t fileGeneration() const { return generation_; }
    // "Time Value": not a number or negative reads as 0.
    double currentTimeValue() const;
    void setTimeValueRecordUndo(double time, bool recordUndo);
    // The entry holding the element at the current time (or at `time` when
    // `overwriteTime`); none when there is none.
    std::optional<std::string> nameForElementOverwriteTimeWithTime(const std::string& element, bool overwriteTime,
                                                                   double time);

    // ---- the group's children ----
    // A column, subgroup or parameter for every variable of the file (for a
    // table file, every column of its table) that one can show, inserted
    // before the group's end, within the caller's undo stream; a subgroup is filled with
    // its table's columns.
    void createAllSubEntries();
    // The gear menu's picks: variables by name (nothing for a table file),
    // or the columns of a table file by their position in its table. A
    // subgroup made so is left empty.
    void createEntry(const std::vector<std::string>& names);
    void createTableEntry(const std::vector<int64_t>& positions);
    // The contents table: a row per variable (per column of a table file's
    // table); the columns "Name", "Info" (the type in a table file, else the
    // count of time values) and "Image" (the name of the type's icon).
    int64_t numberOfRowsInTableView();
    std::optional<std::string> objectValueForTableColumnRow(const std::string& identifier, int64_t row);
    // One item per variable (per column of a table file's table), each
    // making its child when chosen; the common entries of a group; "Help".
    std::shared_ptr<platform::Menu> gearMenuFor();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- the settings view (+Panel.cpp) ----
    // The kind's part of the settings panel, a model: the file's name (typed,
    // or chosen with "Choose…" through an open panel), "Refresh", the file's
    // size, the time, the step shown in a table file ("k/n", or "empty"), and
    // the contents table (its rows are read through the group).
    struct SettingsView {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::TextField> fileName, time, information, summary;
        std::shared_ptr<platform::Button> choose, refresh;
        std::unique_ptr<KRContentsTable> contents;
    };
    const SettingsView* settingsView() const { return settings_.get(); }
    // Why the file named last did not open, or that the file read holds no
    // variables (the summary line says it in red); empty otherwise.
    std::string fileProblem() const;
    // Only another data-file group's view can be taken over.
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void updateViewIfNeeded() override;
    // The choose button: the chosen file opens in one undo stream.
    void setDataFile();
    void refresh();

    // The watch of the linked file (following it while another program writes it).
    KRQXBinFileWatch& watch() { return watch_; }
    // Leaving the document ends the watch.
    void setDocument(KRDocumentLink* document) override;

    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

private:
    // An open panel for one data or table file as a sheet on the document's
    // window; its end reaches the group only while the group lives (no path:
    // cancelled).
    void askForDataFile(std::function<void(const std::string* path)> then);
    // The members bring themselves up to date through the table's data sources.
    void tellMembers();
    // The file changed: the subgroups check their tables, then the members.
    void tellAllDescendantsAboutFileChange();
    bool timeMattersToMembers();
    void loadSettingsView() override;
    void bindContents();
    // The file's size and the contents table, after a load.
    void updateInformationField();
    // Entries appended to the open file up to the byte count (-1: its end).
    int readAppended(int64_t untilLocation);

    std::shared_ptr<KRTextInputController> fileName_;
    std::shared_ptr<KRNumberInputController> timeValue_;
    std::shared_ptr<VQDataFile> dataFile_;
    KRQXBinFileContents contents_;
    bool loaded_ = false;
    int64_t generation_ = 0;
    std::string reportedPath_;  // the path last reported as not opening
    KRQXBinFileWatch watch_;
    std::shared_ptr<platform::ControlTarget> commonEntries_;
    std::unique_ptr<SettingsView> settings_;
};
