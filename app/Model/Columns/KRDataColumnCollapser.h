#pragma once
// The markers of a column group: a group is the run of the flat column list
// from a group start to its matching group end, found by counting depth.
// The start carries the group's name, open state, colour tile and border;
// the end carries nothing but its kind. Neither holds rows.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"

class KRGroupDataSource;
class KRMenuInputController;
class KRTextInputController;

struct KRColorRGBA {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const KRColorRGBA&) const = default;
};

// Shared by the markers and the divider: rows are not theirs to give.
class KRDataColumnNoRows : public AmbrelColumn {
public:
    using AmbrelColumn::AmbrelColumn;
    int64_t howManyEntries() override { return 0; }
    Numbers numberVersion() override;
    Bytes whichAreIncluded() override;
    std::optional<double> valueAtRow(int64_t row) override;
    std::optional<std::string> stringVersionForRow(int64_t row) override;
    bool isDateColumn() override { return false; }
    bool isNumberColumn() override { return false; }
    bool isStringColumn() override { return false; }
    bool addsStringsToTable() const override { return false; }
    bool canBeModified() override { return false; }
    void reorderRows(const std::vector<int32_t>&) override {}
    int64_t memoryUsed() override { return 0; }
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override { return true; }
    KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag) override;

protected:
    // The text of the internal-error message of this kind.
    virtual std::string misuse(const char* what) const = 0;
};

class KRDataColumnCollapserOpen : public KRDataColumnNoRows {
public:
    explicit KRDataColumnCollapserOpen(KRDocumentLink* document) : KRDataColumnNoRows(document) {}
    std::string className() const override { return "KRDataColumnCollapserOpen"; }
    static std::shared_ptr<KRDataColumnCollapserOpen> createEmptyFor(KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnCollapserOpen> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Open Collapser"; }
    int32_t collapserType() const override { return 1; }
    std::string displayName() override;
    std::string description() override { return "Open Group. Name = \"" + displayName() + "\""; }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    bool collapserOpen() const override { return isOpen(); }
    void setOpenCollapser(bool open) override { setOpen(open); }
    std::string toolTipForColumn() override;
    // The triangle also shows or hides the group's members in the column
    // list; with Option held every nested group takes the same state.
    void toggleDisclosure() override;
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    platform::PropertyList propertyListDescription(const KRSaveInfo* info) override;
    void setFromPropertyList(const platform::PropertyList& list) override;
    void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file) override;
    bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content) override;

    // Members, by walking the table's list from this start.
    std::vector<AmbrelColumn*> columnsInsideThisGroup();
    std::vector<AmbrelColumn*> columnsDirectlyInsideThisGroup();
    std::vector<AmbrelColumn*> childrenWithTypeDontGoInto(const std::set<std::string>& types,
                                                          const std::set<std::string>& dontGoInto);
    // The members, less every nested group of the kinds with all it holds.
    std::vector<AmbrelColumn*> membersOutsideGroupsOf(const std::set<std::string>& kinds);
    int64_t endOfGroupContent();
    // The grid's shading at a nesting depth (1 and more); none for the transparent tile.
    std::optional<KRColorRGBA> backgroundColorForDepth(int64_t depth);
    bool shouldDrawBorder() const;
    std::optional<KRColorRGBA> backgroundColor() const;
    static const std::vector<KRColorRGBA>& colorList();
    KRMenuInputController* colorTile() const { return colorTile_.get(); }
    KRButtonInputController* drawBorderButton() const { return drawBorder_.get(); }
    // The link kind asked for (0 none, 1 a data object); saved as "Connection Type".
    int64_t connectionType() const { return shouldConnectToType_; }
    void setConnectionType(int64_t kind) { shouldConnectToType_ = kind; }
    // "URL Name" and "Sequence" of a plain group start (none for other kinds).
    KRTextInputController* urlNameField() const { return urlName_.get(); }
    KRNumberInputController* sequenceField() const { return sequenceNumber_.get(); }
    // The data-object link of a plain group start, made on first use.
    KRGroupDataSource* dataLink();
    bool isDataSource() override;
    ~KRDataColumnCollapserOpen() override;

    // The Sequence input's slider runs over the linked object's elements
    // (0 to 0 without one) and stops on whole numbers.
    bool answers(KROwnerQuestion question) const override;
    VQBoundingRange rangeOfSliderFor(KRNumberInputController& input) override;
    double valueForSliderForRangeProposedValue(KRNumberInputController& input, const VQBoundingRange& range,
                                               double proposed) override;

protected:
    std::string misuse(const char* what) const override {
        return std::string("Internal error, should not be called (open collapser) (") + what + ")";
    }

private:
    std::shared_ptr<KRMenuInputController> colorTile_;
    std::shared_ptr<class KRButtonInputController> drawBorder_;
    std::shared_ptr<KRTextInputController> urlName_;
    std::shared_ptr<KRNumberInputController> sequenceNumber_;
    int64_t backgroundColorNumber_ = 0;
    std::optional<std::string> customColor_;
    int64_t shouldConnectToType_ = 0;
    std::shared_ptr<KRGroupDataSource> dataLink_;
};

class KRDataColumnCollapserClose : public KRDataColumnNoRows {
public:
    explicit KRDataColumnCollapserClose(KRDocumentLink* document) : KRDataColumnNoRows(document) {}
    std::string className() const override { return "KRDataColumnCollapserClose"; }
    static std::shared_ptr<KRDataColumnCollapserClose> createEmptyFor(KRDocumentLink* document);
    static std::shared_ptr<KRDataColumnCollapserClose> createNonGraphicalEmptyFor(KRDocumentLink* document) {
        return createEmptyFor(document);
    }
    void createForCommandLine() override {}
    std::string type() const override { return "Close Collapser"; }
    int32_t collapserType() const override { return 2; }
    std::optional<std::string> name() override { return std::nullopt; }
    bool shouldShow() override { return false; }
    // Its row in the column list: a slim band where the group ends, lined
    // up with the group's start; it has nothing to name or show.
    static constexpr double kRowHeight = 14;
    // The closing bracket the row and a drag of it show.
    std::shared_ptr<platform::BitmapImage> imageForColumn() override;

protected:
    std::string misuse(const char* what) const override {
        return std::string("Internal error, should not be called (Close collapser) (") + what + ")";
    }
    void loadSettingsView() override { loadMarkerView(kRowHeight); }
};

// A text shown in the column list between columns.
class KRDataColumnTextBlock : public KRDataColumnNoRows {
public:
    explicit KRDataColumnTextBlock(KRDocumentLink* document) : KRDataColumnNoRows(document) {}
    std::string className() const override { return "KRDataColumnTextBlock"; }
    static std::shared_ptr<KRDataColumnTextBlock> createEmptyFor(KRDocumentLink* document);
    void createForCommandLine() override;
    void finishConnections() override;
    std::string type() const override { return "Text Block"; }
    bool shouldShow() override { return false; }
    std::string stringVersion() const;
    void setStringVersion(const std::string& text);

protected:
    std::string misuse(const char* what) const override {
        return std::string("Internal error, should not be called (Text Block) (") + what + ")";
    }

private:
    std::shared_ptr<KRTextInputController> text_;
};
