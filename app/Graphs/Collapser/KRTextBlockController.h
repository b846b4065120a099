#pragma once
// A text block ("Text Block"): a note of rich text among a graph's
// commands. It draws nothing and is left out of every range; it is edited in
// place in its row (KRTextBlockView), stored with the document and adds its
// plain text to the document's search text.
//
// Outside the row the content is held as a temporary content file or as
// RTF data (its pictures in it as PNG or JPEG picture groups), whichever
// came last; the row, while it exists, holds the live text. Stored forms: "Data" (self-contained and in-memory copies),
// "Content" (in-memory copies: the temporary file), "textData" (a data
// block "TextBlock_%d" of a single-file document) and "File" (an RTFD
// "Text %d.rtfd" in the package's folder "Text").
#include <memory>
#include <optional>
#include <string>

#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "shared/Variables/0D/FileName/VQContainerFileName.h"

class KRTextBlockRow;
class KRTextBlockView;
namespace platform {
class TextView;
}

class KRTextBlockController : public DataDrawingCommand {
public:
    KRTextBlockController();
    ~KRTextBlockController() override;
    std::string className() const override { return "KRTextBlockController"; }
    std::string type() const override { return "Text Block"; }
    std::string imageName() const override { return "Text Block32"; }
    bool canBeDragged() const override { return true; }
    // A text block draws nothing and takes part in no range.
    bool exclude() const override { return true; }
    bool excludeFromRange() const override { return true; }

    // ---- stored form ----
    // Without a save context: an in-memory copy.
    platform::PropertyList propertyList(const platform::PropertyList& saveInformation) override;
    // The save proper: reads and advances the context's counters ("Next
    // Number" with a data file, "Next Text Number", "TextCreated" and
    // "Created Dictionaries" with "Wrapper").
    platform::PropertyList propertyListInSave(platform::PropertyList& context, VQDataStorage* dataFile);
    platform::PropertyList propertyListForSave(const platform::PropertyList& saveInformation,
                                               platform::PropertyList* saveContext, VQDataStorage* dataFile) override {
        return saveContext ? propertyListInSave(*saveContext, dataFile) : propertyList(saveInformation);
    }
    void fillFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage* file) override;
    // The content of a dropped or pasted RTF or RTFD file, copied; a file
    // that is not RTF gives a message and an empty block.
    void setContentFromFile(const std::string& path);

    // The plain text of the row's text; none while there is no row.
    std::optional<std::string> stringVersion() const override;
    std::optional<std::string> stringForSpotLight() const override { return stringVersion(); }

    // ---- row ----
    KRTextBlockView* containingView();
    // The command list asks for the row here: the block's view comes with it.
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() const { return view_ != nullptr; }
    bool viewExists() override { return view_ != nullptr; }
    KRTextBlockView* view() const { return view_.get(); }
    void disconnectUI() override;
    void clearView() override;
    // A text block has no closed state: its row is always open.
    void setOpen(bool) override { DataDrawingCommand::setOpen(true); }
    // The row's text view while the row shows it.
    platform::TextView* rowTextView() const;

    // ---- undo addressing: the block view is "Text View" ----
    KRDependencyBase* targetForKey(const std::string& key) override;
    std::optional<std::string> findKeyFor(const KRDependencyBase& object) override;

    double heightForText() const { return hForText_; }
    const VQContainerFileName::Ptr& textFile() const { return textFile_; }
    const std::optional<std::string>& textData() const { return textData_; }

protected:
    // The row: its band without the exclude and hide switches, and under it
    // the block's text, as tall as its lines.
    void loadRowTemplate(Row& row) override;
    double settingsAreaHeight() override;
    std::shared_ptr<platform::View> insideToggleView() override;

private:
    // The block's view with the content held, when there is none.
    void makeBlockView();
    // The RTF of the whole content (the view's, else the data, else the file's).
    std::optional<std::string> contentForDictionary();
    bool writeIntoPackage(platform::PropertyList& context, platform::PropertyList& out);
    void readPackageFile(const std::string& name);

    std::shared_ptr<KRTextBlockView> view_;
    std::unique_ptr<KRTextBlockRow> editor_;
    double hForText_ = 15;
    VQContainerFileName::Ptr textFile_;
    std::optional<std::string> textData_;
};
