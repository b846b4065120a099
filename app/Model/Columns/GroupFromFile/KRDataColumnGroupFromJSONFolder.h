#pragma once
// A file group over a folder, zip or tar archive of JSON files: every file
// whose name matches "Match" (fnmatch without flags, "*" by default) is
// converted with the same definitions into one table "Var_%d", in listing
// order, so that the files become the group's time steps.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromJSON.h"
#include "platform/UI/TableView.h"

class KRTextInputController;
class VQFolderContainer;

class KRDataColumnGroupFromJSONFolder : public KRDataColumnGroupFromJSON, public platform::TableViewDataSource {
public:
    using KRDataColumnGroupFromJSON::KRDataColumnGroupFromJSON;
    ~KRDataColumnGroupFromJSONFolder() override;
    std::string className() const override { return "KRDataColumnGroupFromJSONFolder"; }
    std::string subType() const override { return "JSON Folder"; }
    static std::shared_ptr<KRDataColumnGroupFromJSONFolder> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;

    // Unlike a single file, new definitions convert the files again.
    void setLocalParserProperty(const platform::PropertyList& saved) override;
    std::string match() const;
    void setMatchRecordUndo(const std::string& pattern, bool recordUndo);
    // The matching files of the container, names relative to it; kept until
    // "File Name" or "Match" changes or the file is cleared.
    const std::vector<std::string>& listOfFilesInFolder();
    // The file's text for the editor's viewer; none when it cannot be read.
    std::optional<std::string> textOfFileInFolder(const std::string& name);

    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // The detail popover's table of files: one row per matching file; the
    // row chosen shows its JSON in the popover's editor (none: no text).
    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewSelectionDidChange(platform::TableView& table) override;

protected:
    std::vector<std::string> fileTypes() const override { return {"zip", "tar"}; }
    void addToDetailView(DetailView& view) override;
    void clearPopoverView() override;
    std::vector<std::shared_ptr<KRConvertToDataFile_ConvertToPlist>> readingOperations() override;
    int64_t conversionWidth() const override;
    std::optional<std::string> textForDetailEditor() override { return std::nullopt; }
    // Until a file is chosen: that none matches, if so.
    std::string problemWithoutText() override;
    void clearFile() override;
    void fileNameChanged() override;

private:
    void dropListOfFiles();

    std::shared_ptr<KRTextInputController> matchField_;
    std::shared_ptr<VQFolderContainer> folderContent_;
    std::vector<std::string> listOfFilesInFolder_;
    bool listOfFilesUpToDate_ = false;
};
