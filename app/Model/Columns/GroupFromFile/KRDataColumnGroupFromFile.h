#pragma once
// The start of a column group bound to one data file that holds a table
// variable "Var" (one table, or one table per time step). It lists the
// table's members with their time values and row counts, and names for each
// member the entry its columns read: the one at the group's "Time Value", or
// with "Combine Times" tag 2 a stacked copy of all time steps end to end,
// written once per member into a temporary data file.
// Subclasses supply the file (opened as it is, or converted first) through
// loadInFileFromDisk and hand it over with setConvertedDataFileOwner.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnCollapser.h"

class KRContentsTable;
class KRDataTableLink;
class KRMenuInputController;
class KRNumberInputController;
class KRTextInputController;
class VQContainerFileName;
class VQDataFile;
class VQDataStorage;
class VQVariableStructure;
namespace platform {
class Button;
class Popover;
class PopUpButton;
class TextField;
class View;
}  // namespace platform

class KRDataColumnGroupFromFile : public KRDataColumnCollapserOpen {
public:
    // One member of the "Var" table.
    struct Variable {
        std::shared_ptr<VQVariableStructure> type;  // its type name is "Number", "Date" or "Text"
        std::string typeName;
        std::string prefix = "Var";
        std::string name;
        std::string append;  // "_%dV" with the member's position in the table
        std::shared_ptr<const std::vector<double>> times;
        std::shared_ptr<const std::vector<int64_t>> rows;
    };

    explicit KRDataColumnGroupFromFile(KRDocumentLink* document);
    ~KRDataColumnGroupFromFile() override;
    std::string type() const override { return "Group for File"; }
    virtual std::string subType() const = 0;
    void createForCommandLine() override;
    void finishConnections() override;
    bool isDataSource() override { return true; }
    // Adds "File Type"; only settings are saved, the file is read again.
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    // Loads the file once the document is whole.
    void establishDependencyConnections() override;

    // A new group by menu tag: 1 a JSON file, 2 a table file, 3 a folder or
    // archive of JSON files; any other tag a JSON file group.
    static std::shared_ptr<KRDataColumnGroupFromFile> createEmptyForWithTag(KRDocumentLink* document, int64_t tag);
    // The group a saved one comes back as, chosen by its "File Type" (missing
    // or unknown: a JSON file group); its settings are not applied here.
    static std::shared_ptr<KRDataColumnGroupFromFile> createEmptyForPropertyList(KRDocumentLink* document,
                                                                              const platform::PropertyList& stored);

    std::string fileName() const;
    void setFileNameRecordUndo(const std::string& path, bool recordUndo);
    const std::string& resolvedFileName() const { return resolvedFileName_; }
    // "Time Value" and "Combine Times" (nothing for a group without them).
    void setTimeValueRecordUndo(double time, bool recordUndo);
    void setCombineTimesRecordUndo(int32_t tag, bool recordUndo);

    // Resolves "File Name" and loads the file; an empty name or a path
    // without a file clears the group.
    void loadInFile();
    // Loads the resolved file again without resolving the name.
    void reloadDataFile();
    // Takes over an opened or converted file (none clears); the owner keeps a
    // temporary file alive while the group uses it.
    void setConvertedDataFileOwner(std::shared_ptr<VQDataFile> file, std::shared_ptr<VQContainerFileName> owner);
    // Subclasses add their own bookkeeping and call through.
    virtual void clearFile();
    void updateInformationFromFile();

    std::shared_ptr<VQDataFile> dataFile() const { return dataFile_; }
    const std::vector<Variable>& variablesInFile() const { return variables_; }
    const Variable* variableInformation(const std::string& name) const;
    const std::vector<double>& timeValuesInFile() const { return *times_; }
    // The entry holding the member at the current time, or its stacked copy.
    std::optional<std::string> nameForElement(const std::string& name);
    std::shared_ptr<VQDataFile> dataFileForElement(const std::string& name) const;
    // The per-step entry of the member at time t of the loaded file (the
    // last step not after t), whatever "Combine Times" says.
    std::optional<std::string> nameForElementAtTime(const std::string& name, double t) const;
    // "Time Value" (0 for a group without one).
    double currentTimeValue() const;
    // Counts the changes of what the entries name (file, steps, stacking),
    // so that columns know when what they cached is stale.
    int64_t fileGeneration() const { return fileGeneration_; }
    void makeSureStackedVariableExists(const Variable& variable);
    bool combinesTimeValues() const;
    // The time slider: from the first to the last time value (none without
    // any). A value at the right end of a wider range is infinity, the last
    // step however far the file grows; others snap to the nearer time value
    // (the lower one at equal distance), below the first to the first.
    std::optional<std::pair<double, double>> rangeOfSlider() const;
    double valueForSlider(double proposed, double low, double high) const;

    // Assigns every column of the file-group family to the innermost file
    // group whose start lies before it and whose end lies after it (a group
    // whose end never comes keeps its children); the table recounts its rows
    // when any column changed group.
    static void updateFileColumns(KRDataTableLink& table);
    // The children of the last walk that still exist.
    std::vector<AmbrelColumn*> childObjects() const;
    void setChildObjects(const std::vector<AmbrelColumn*>& children);

    // The content table: one row per variable; "Name", "Info" (the type
    // name) and "Image" (the type's image name); empty past the list.
    int64_t numberOfContentRows() const { return int64_t(variables_.size()); }
    std::string contentValue(const std::string& identifier, int64_t row) const;
    // New columns for the selected rows, in row order (numbers, texts and
    // dates; other rows give none), each named after its variable and
    // showing it; the table puts them at the group's end, in this order.
    std::vector<std::shared_ptr<AmbrelColumn>> columnsForContentRows(const std::vector<int64_t>& rows);

    // The row counts of table N over n steps ("N_R" for one table, else "N_%d_R").
    static std::vector<int64_t> readTableRows(VQDataStorage& file, const std::string& name, int64_t steps);

    // What went wrong with the file at the last load ("" when nothing did):
    // shown in red on the settings view's summary line.
    const std::string& fileProblem() const { return fileProblem_; }
    void setFileProblem(std::string problem);

    // Raised when the time changed (for a summary line); the owner lowers it.
    bool updateSummaryDescription = false;

    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- the table's "Add File Group" (+View.cpp) ----
    // A new group of the tag's kind, opened, with its end right behind it at
    // the end of the column list, as one undo step; then the group asks for
    // its file. None in a read-only document.
    static std::shared_ptr<KRDataColumnGroupFromFile> addDataColumnConnectToFile(KRDocumentLink* document,
                                                                               KRDataTableLink& table, int64_t tag);

    // ---- the settings view (+View.cpp) ----
    // The group's part of its panel, a model: "File Name", the time (field
    // and "Combine Times" pop-up, for kinds with a time), the size of the
    // file, a summary line, and the buttons: set (an open panel), refresh,
    // the kind's details (a popover) and the file's contents (a popover).
    struct SettingsView {
        std::shared_ptr<platform::View> view, timeView;
        std::shared_ptr<platform::TextField> fileName, time, size, summary;
        std::shared_ptr<platform::PopUpButton> combine;
        std::shared_ptr<platform::Button> set, refresh, details, contents;
    };
    const SettingsView* settingsView() const { return settings_.get(); }
    // Only another file group's view is taken over ("Wrong type - %@").
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    // The set button: an open panel for one file of the kind's types; the
    // chosen file opens in one undo stream.
    void setDataFile();
    // The same for a group just made: it is named after the file; a cancel
    // puts its name field into editing.
    void initializeWithDataFile();
    // "File Name" becomes the path, with undo (which loads the file).
    virtual void openDataFile(const std::string& path);
    // The size on disk of the file or folder chosen (not of a copy converted
    // from it) as the size fields show it; "" while none is loaded.
    std::string sizeText() const;

    // The content popover: the file's variables in a table and a button
    // that adds a column for each selected row. A second call closes it.
    struct ContentView {
        std::shared_ptr<platform::View> view;
        std::unique_ptr<KRContentsTable> table;
        std::shared_ptr<platform::TextField> size;
        std::shared_ptr<platform::Button> add;
        ~ContentView();
    };
    void showContents(platform::View* sender);
    const std::shared_ptr<platform::Popover>& contentPopover() const { return contentPopover_; }
    const ContentView* contentView() const { return contentView_.get(); }
    // The columns of the selected rows, last inside the group in row order, one undo stream.
    void addColumnsFromSelection();
    // The kind's detail popover (shown only while none is).
    void showDetails(platform::View* sender);
    const std::shared_ptr<platform::Popover>& detailPopover() const { return detailPopover_; }
    const std::shared_ptr<platform::View>& viewForPopOver() const { return viewForPopOver_; }

protected:
    // The file types the open panel offers.
    virtual std::vector<std::string> fileTypes() const = 0;
    // The detail popover's view (none: no popover), made ready before it
    // shows, and let go after it closed.
    virtual std::shared_ptr<platform::View> loadPopoverView() { return nullptr; }
    virtual void setupPopover() {}
    virtual void clearPopoverView() {}
    // The size fields and the content table after the file changed.
    void updateFileViews();
    void loadSettingsView() override;

    // Opens or converts the file at resolvedFileName(); true when it was loaded now.
    virtual bool loadInFileFromDisk() = 0;
    // Told when "File Name" changed, before the file is loaded.
    virtual void fileNameChanged() {}
    // Told after reloadDataFile loaded the file.
    virtual void tellAllDescendantsAboutFileChange() {}
    // "Time Value" and "Combine Times", for subclasses that have them.
    void createTimeInputs();
    void tellMyChildrenAboutChangedStructured();
    void tellMyChildrenAboutTimeChange();

private:
    void dropStackedFile();
    void tellMembers();

    std::shared_ptr<KRTextInputController> fileName_;
    std::shared_ptr<KRNumberInputController> timeValue_;
    std::shared_ptr<KRMenuInputController> combineTimes_;
    std::string resolvedFileName_;
    std::string fileProblem_;
    std::shared_ptr<VQDataFile> dataFile_;
    std::shared_ptr<VQContainerFileName> dataFileOwner_;
    std::vector<Variable> variables_;
    std::map<std::string, size_t> byName_;
    std::shared_ptr<const std::vector<double>> times_;
    std::shared_ptr<VQDataFile> stackedFile_;
    std::shared_ptr<VQContainerFileName> stackedOwner_;
    std::set<std::string> stacked_;
    int64_t fileGeneration_ = 0;
    std::vector<std::weak_ptr<KRDependencyBase>> childObjects_;
    std::unique_ptr<SettingsView> settings_;
    std::shared_ptr<platform::Popover> contentPopover_, detailPopover_;
    std::unique_ptr<ContentView> contentView_;
    std::shared_ptr<platform::View> viewForPopOver_;

    void askForDataFile(std::function<void(const std::string* path)> then);
    void popoverDidClose(platform::Popover& popover);
    void connectSettingsView();
    void showFileProblem();
};
