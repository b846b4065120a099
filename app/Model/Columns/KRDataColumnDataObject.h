#pragma once
// Read-only columns that show one column of the data object a group links
// to: the element column they read is their "Column Name"; the
// enclosing linked group (the nearest one) gives the data of its chosen
// element whenever the table updates its data sources.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRDataColumnBinary.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Model/Columns/KRGroupDataSource.h"
#include "app/Model/Columns/KRRowDoubleClick.h"
#include "platform/UI/TextField.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

// The name menu ("Column Name") offers the element columns of this kind of
// the data-source groups around the column; a name no group offers shows
// red, and the side of the column's panel is red while no source is found
// and blue while the column is connected.
class KRDynamicMenuInputController;

namespace krdataobject {
// The panel's side colours.
inline constexpr platform::GraphicsColor kNoSource{1, 0, 0, 1};
inline constexpr platform::GraphicsColor kConnected{0, 0, 1, 1};
std::shared_ptr<KRDynamicMenuInputController> makeNameMenu();
void connectNameMenu(AmbrelColumn& column, const std::shared_ptr<KRDynamicMenuInputController>& menu);
std::string selectedName(const KRDynamicMenuInputController* menu);
void selectName(KRDynamicMenuInputController* menu, const std::string& name);
void markName(KRDynamicMenuInputController* menu, bool valid);
// The names of the element columns holding numbers (or texts) of the
// data-source groups open where the column stands in its table, the
// innermost group first; an empty name separates the groups' names.
std::vector<std::string> namesForDynamicMenu(KRDataTableLink* table, const AmbrelColumn& column, bool numbers);
// The group start of that serial number opens its object at the cell.
bool openSourceAndEditCell(KRDataTableLink* table, int64_t groupSerial, const std::string& name, int64_t row);
}  // namespace krdataobject

// What both kinds share: the element column they read, saved with their
// settings, no edits by the user, and where their content came from. The
// content (the element's UUID and the column's name) is kept apart from the
// connection: a column whose source goes away keeps its data as its own,
// and one reopened from a document reconnects to the same element without
// reading it again.
template <class Base>
class KRDataObjectColumnBase : public Base, public KRRowDoubleClickHandler {
public:
    using Base::Base;
    bool canBeModified() override { return false; }
    void removeRowNumbers(const KRIndexSet&) override {
        VQMessageCenter::addMessage("Can not delete rows from a data object column");
    }
    void createForCommandLine() override {
        Base::createForCommandLine();
        columnName_ = krdataobject::makeNameMenu();
    }
    void finishConnections() override {
        krdataobject::connectNameMenu(*this, columnName_);
        Base::finishConnections();
    }
    std::string dataObjectName() const { return krdataobject::selectedName(columnName_.get()); }
    KRDynamicMenuInputController* columnNameInput() const { return columnName_.get(); }
    // A new name: the next update fetches.
    void setDataObjectName(const std::string& name) {
        krdataobject::selectName(columnName_.get(), name);
        if (connectedTo_) setSideColour(std::nullopt);
        connectedTo_.reset();
        contentFrom_.reset();
    }
    bool connectedToDataSource() const { return connectedTo_.has_value(); }
    // Set while the column holds content of its own with no connection.
    bool ownerOfData() const { return ownerOfData_; }
    const std::optional<std::string>& contentUUID() const { return contentFrom_; }
    const std::string& columnUsed() const { return columnUsed_; }
    // Shown above the column's settings.
    std::optional<std::string> textOnTop() const {
        return ownerOfData_ ? std::optional<std::string>("Not Connected") : std::nullopt;
    }
    // The side colour of the column's panel (none: not drawn).
    const std::optional<platform::GraphicsColor>& sideColour() const { return sideColour_; }
    // The group start the last update found the source in.
    const std::optional<int64_t>& dataSourceSerialNumber() const { return sourceSerial_; }
    // Opens the source object in its editor at this row of the column read.
    bool handleDoubleClickOnRow(int64_t row) override {
        if (!sourceSerial_ || columnUsed_.empty()) return false;
        return krdataobject::openSourceAndEditCell(this->table(), *sourceSerial_, columnUsed_, row);
    }
    bool answers(KROwnerQuestion question) const override {
        return question == KROwnerQuestion::NamesForDynamicMenu || Base::answers(question);
    }
    std::optional<std::vector<std::string>> namesForDynamicMenu(KRDynamicMenuInputController&) override {
        return krdataobject::namesForDynamicMenu(this->table(), *this, kindHoldsNumbers());
    }
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override {
        platform::PropertyList p = Base::propertyListDescription(info);
        addSavedSource(p);
        return p;
    }
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override {
        addSavedSource(content);
        return Base::addIntoBinaryContent(info, content);
    }
    void setFromPropertyList(const platform::PropertyList& list) override {
        Base::setFromPropertyList(list);
        takeSavedSource(list);
    }
    // The single-file form of a document reads the content with the settings.
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override {
        Base::setFromPropertyListDataFile(list, file);
        takeSavedSource(list);
    }
    // The panel is made with the side colour of the column's state.
    std::shared_ptr<platform::View> containingView() override {
        std::shared_ptr<platform::View> view = Base::containingView();
        if (this->settingsPanel()) this->settingsPanel()->setDrawSideColor(sideColour_);
        return view;
    }

    void disconnectUI() override {
        topText_.reset();
        Base::disconnectUI();
    }

protected:
    // Content given at creation is the column's own.
    void takeOwnershipOfData() {
        ownerOfData_ = true;
        showTextOnTop();
    }
    // The label of the settings view that shows textOnTop.
    void setTopTextField(std::shared_ptr<platform::TextField> field) {
        topText_ = std::move(field);
        showTextOnTop();
    }
    void moveTopTextFrom(KRDataObjectColumnBase& other) { setTopTextField(std::move(other.topText_)); }
    virtual bool kindHoldsNumbers() const = 0;
    // The settings view shows the lines of what the column's state and
    // settings now read (the state line only while it says something).
    virtual void layOutSettings() {}
    // Finds the innermost group whose element offers the column in this
    // kind, connects to it and fetches through `fetch` (which answers
    // whether the values changed) unless the content already came from that
    // element and column. Whether the content or the connection changed.
    template <class Fetch>
    bool updateFrom(const std::vector<AmbrelColumn*>& sources, Fetch fetch);

private:
    void setSideColour(std::optional<platform::GraphicsColor> colour) {
        sideColour_ = colour;
        if (this->settingsPanel()) this->settingsPanel()->setDrawSideColor(colour);
        showTextOnTop();
    }
    void showTextOnTop() {
        if (!topText_) return;
        const std::optional<std::string> text = textOnTop();
        topText_->setStringValue(text.value_or(std::string()));
        layOutSettings();
    }
    // Which element column is read, and where the content came from.
    void addSavedSource(platform::PropertyList& p) const {
        if (!columnUsed_.empty()) p.set(kColumnUsedKey, platform::PropertyList::string(columnUsed_));
        if (contentFrom_) p.set(kUUIDKey, platform::PropertyList::string(*contentFrom_));
    }
    void takeSavedSource(const platform::PropertyList& list) {
        // Documents of earlier versions kept the name under a key of its own.
        if (const platform::PropertyList* n = list.get(kOldNameKey); n && n->isString() && !list.get("Column Name"))
            krdataobject::selectName(columnName_.get(), n->asString());
        // Restored content is the column's own until a group gives it again.
        connectedTo_.reset();
        ownerOfData_ = true;
        if (const platform::PropertyList* u = list.get(kColumnUsedKey); u && u->isString()) columnUsed_ = u->asString();
        if (const platform::PropertyList* u = list.get(kUUIDKey); u && u->isString()) contentFrom_ = u->asString();
        showTextOnTop();
    }
    static constexpr const char* kOldNameKey = "Data Object Name";
    static constexpr const char* kColumnUsedKey = "Column Used";
    static constexpr const char* kUUIDKey = "UUID";
    std::shared_ptr<KRDynamicMenuInputController> columnName_;
    std::string columnUsed_;
    std::optional<std::string> connectedTo_;
    std::optional<std::string> contentFrom_;
    std::optional<int64_t> sourceSerial_;
    std::optional<platform::GraphicsColor> sideColour_;
    std::shared_ptr<platform::TextField> topText_;
    bool ownerOfData_ = false;
};

// The link of the innermost enclosing group whose element offers the column,
// and that group.
std::pair<KRGroupDataSource*, AmbrelColumn*> linkOffering(const std::vector<AmbrelColumn*>& sources,
                                                          const std::string& name, bool numbers);

template <class Base>
template <class Fetch>
bool KRDataObjectColumnBase<Base>::updateFrom(const std::vector<AmbrelColumn*>& sources, Fetch fetch) {
    sourceSerial_.reset();
    const std::string name = dataObjectName();
    auto [link, group] = linkOffering(sources, name, kindHoldsNumbers());
    if (!link) {
        krdataobject::markName(columnName_.get(), false);
        setSideColour(krdataobject::kNoSource);
        if (!connectedTo_) return false;
        connectedTo_.reset();
        ownerOfData_ = true;
        showTextOnTop();
        return true;
    }
    sourceSerial_ = group->columnSerialNumber();
    krdataobject::markName(columnName_.get(), true);
    std::optional<std::string> id;
    if (std::string e = link->elementID(); !e.empty()) id = std::move(e);
    setSideColour(id ? std::optional<platform::GraphicsColor>(krdataobject::kConnected) : std::nullopt);
    if (id && connectedTo_ == id && columnUsed_ == name) return false;
    if (id && contentFrom_ == id && columnUsed_ == name) {
        connectedTo_ = id;
        ownerOfData_ = false;
        showTextOnTop();
        return true;
    }
    const bool changed = fetch(*link) || connectedTo_ != id || ownerOfData_;
    columnUsed_ = name;
    connectedTo_ = id;
    contentFrom_ = id;
    ownerOfData_ = false;
    showTextOnTop();
    return changed;
}

class KRDataColumnDataObjectBinary : public KRDataObjectColumnBase<KRDataColumnBinary> {
public:
    explicit KRDataColumnDataObjectBinary(KRDocumentLink* document) : KRDataObjectColumnBase(document) {}
    std::string className() const override { return "KRDataColumnDataObjectBinary"; }
    std::string type() const override { return "Data Object Binary"; }
    static std::shared_ptr<KRDataColumnDataObjectBinary> createEmptyFor(KRDocumentLink* document);
    // A column of a package: the entry {"File": name} names its file in the
    // package's "Binary" folder, holding "Numbers" and "Mask" of one length;
    // none for anything else.
    static std::shared_ptr<KRDataColumnDataObjectBinary> createFromFileData(const std::string& package,
                                                                            const platform::PropertyList& data,
                                                                            KRDocumentLink* document);
    // The binary column's settings ("Digits", "Return Type", "Date Format",
    // "ICU Output", "Localization"); dates are shown without a pattern until one is chosen.
    void createForCommandLine() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    std::string description() override;
    bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) override;
    void setFromPropertyList(const platform::PropertyList& list) override;

    // ---- the package ----
    // Into "Binary/Column n.qxbin" (n the next number of this save); a file
    // that still holds the numbers (the same file number as when it was
    // read or written) is linked, not written again. The first column of a
    // save makes the folder and puts the reader "converter.c" beside.
    KRPackageData propertyToSaveWithInfo(KRSaveInfo& info) override;
    // Where the text that becomes "converter.c" is (the application's library).
    static void setConverterSource(std::string path);
    // The file that holds exactly the current numbers, none when none does.
    std::optional<std::string> fileSameAsData();

    // ---- the settings view ----
    // The lines below the name: the digits while the values show as
    // numbers; as dates, the date format, its pattern with "Pattern (ICU
    // Output)" and the language while a pattern writes the dates.
    static std::vector<std::string> settingsShownFor(int32_t returnType, int32_t dateFormat);
    bool settingShown(const std::string& key) const { return settings_.shows(key); }
    std::shared_ptr<platform::View> settingControl(const std::string& key) const { return settings_.control(key); }
    const std::shared_ptr<platform::View>& settingsView() const { return settings_.view(); }
    std::shared_ptr<AmbrelColumn> templateForSettingsView() override;
    void loadSettingsView() override;
    void moveUIFrom(KRDependencyBase* other) override;
    void disconnectUI() override;

protected:
    bool kindHoldsNumbers() const override { return true; }
    void layOutSettings() override;

private:
    bool takeNumbers(KRGroupDataSource& link);
    void rememberFile(const std::string& path);

    // The file written or read last, its file number and the serial number
    // the numbers had then.
    std::string savedFile_;
    uint64_t savedInode_ = 0;
    int64_t savedAtSerial_ = -1;
    krdataobject::SettingsLines settings_;
};
