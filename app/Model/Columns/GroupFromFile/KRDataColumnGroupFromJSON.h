#pragma once
// A file group over one JSON file. Its column definitions ("JSON") are path
// entries; every load converts the file in the background into a new
// temporary data file holding the table "Var_0", which the base then reads
// like any data file. One conversion at a time: loads asked for during one
// collapse into a single load after it.
#include <memory>
#include <optional>
#include <vector>

#include "app/Model/Columns/GroupFromFile/KRDataColumnGroupFromFile.h"

class KRConvertToDataFile_ConvertToPlist;
class KRDataColumnGroup_ParsePropertyList;
class VQDataFile;
class KRJSONTreeRows;
class VQViewList;
namespace platform {
class Button;
class OperationQueue;
class TableView;
class TextField;
class View;
}  // namespace platform

class KRDataColumnGroupFromJSON : public KRDataColumnGroupFromFile {
public:
    using KRDataColumnGroupFromFile::KRDataColumnGroupFromFile;
    ~KRDataColumnGroupFromJSON() override;
    std::string className() const override { return "KRDataColumnGroupFromJSON"; }
    std::string subType() const override { return "JSON"; }
    static std::shared_ptr<KRDataColumnGroupFromJSON> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;

    KRDataColumnGroup_ParsePropertyList& localParser() const { return *localParser_; }
    // New definitions, the former ones recorded for undo; the columns keep
    // the last conversion's data until the next load.
    virtual void setLocalParserProperty(const platform::PropertyList& saved);
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;
    // The editor of the detail popover as it opens: a copy of the group's
    // definitions, showing the file's JSON (a folder's editor starts empty
    // until a file is chosen).
    std::shared_ptr<KRDataColumnGroup_ParsePropertyList> makeDetailEditor();
    // The definitions of the detail editor as it closes: adopted and
    // converted with when they differ from the group's; true when adopted.
    bool adoptEditedDefinitions(KRDataColumnGroup_ParsePropertyList& edited);
    bool isConverting() const { return convertingFile_; }
    bool hasPendingLoad() const { return convertPending_; }
    // Main thread, when the conversion's operations have ended.
    void finishedSavingNewDataFile(std::shared_ptr<VQDataFile> file, const std::vector<std::string>& failures);

    // The chosen file is converted, and the details open to define its columns.
    void openDataFile(const std::string& path) override;
    // The detail popover while it is open: the editor's viewer, list of
    // entry rows, preview table and add button (a folder group adds its
    // table of files).
    struct DetailView {
        DetailView();
        ~DetailView();
        std::shared_ptr<platform::View> view;
        // The file's JSON as a tree whose chosen values the add button takes.
        std::unique_ptr<KRJSONTreeRows> tree;
        std::shared_ptr<VQViewList> entries;
        std::shared_ptr<platform::TableView> preview, files;
        std::shared_ptr<platform::Button> add;
        std::shared_ptr<platform::TextField> problem;
    };
    const DetailView* detailView() const { return detailView_.get(); }
    KRDataColumnGroup_ParsePropertyList* parserWithUI() const { return parserWithUI_.get(); }
    // Names for undo steps: "self" the group, "JSON Entries" the popover's editor.
    std::optional<std::string> keyForObject(const KRDependencyBase& object) override;
    KRDependencyBase* targetForKey(const std::string& key) override;

protected:
    bool loadInFileFromDisk() override;
    // One reading operation per table "Var_%d", in table order.
    virtual std::vector<std::shared_ptr<KRConvertToDataFile_ConvertToPlist>> readingOperations();
    // The text the detail editor first shows.
    virtual std::optional<std::string> textForDetailEditor();
    // What the detail editor's problem line says when there is no text.
    virtual std::string problemWithoutText();
    // How many tables are read at once.
    virtual int64_t conversionWidth() const { return 1; }
    std::vector<std::string> fileTypes() const override { return {"json"}; }
    std::shared_ptr<platform::View> loadPopoverView() override;
    void setupPopover() override;
    // The edited definitions are adopted (and converted with) when they changed.
    void clearPopoverView() override;
    // A folder group's own parts of the popover.
    virtual void addToDetailView(DetailView& view) {}

    std::shared_ptr<KRDataColumnGroup_ParsePropertyList> parserWithUI_;
    std::unique_ptr<DetailView> detailView_;

    std::shared_ptr<KRDataColumnGroup_ParsePropertyList> localParser_;

private:
    void convertFile();
    // The operations of the conversion under way: one per table, the last to end reporting back.
    void queueConversion();

    bool convertingFile_ = false;
    bool convertPending_ = false;
    std::unique_ptr<platform::OperationQueue> operationQueue_;
    std::shared_ptr<VQDataFile> convertedDataFile_;
    std::shared_ptr<VQContainerFileName> convertedDataFileOwner_;
};
