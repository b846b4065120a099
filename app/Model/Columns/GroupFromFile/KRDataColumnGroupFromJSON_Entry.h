#pragma once
// One output column of a JSON path run: its name ("Name"), the path from the
// document root to its values, its type (0 number, 1 text, 2 date, with the
// date settings of a date column) and, during a run, the value parser that
// gathers its rows. Saved as its named settings with "Path" and "Entry Type".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Foundation/Utilities/KRDateStringToNumber.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

class KRDataColumnGroupFromJSON_Parser;
class KRTextInputController;
class VQDataStorage;
class VQUTF8StringList;
namespace platform {
class BitmapImage;
class Button;
class Menu;
class TextField;
class View;
}  // namespace platform

class KRDataColumnGroupFromJSON_Entry : public KRInputController, public VQDraggableEntry {
public:
    using Ptr = std::shared_ptr<KRDataColumnGroupFromJSON_Entry>;
    enum EntryType : int32_t { kNumber = 0, kText = 1, kDate = 2 };
    static constexpr int64_t kGuessRows = 100;
    // What a drag of an entry row carries: only the editor's own list takes it.
    static constexpr const char* kDragType = "JSON import line";

    // `parent` is the editor that owns the entry (none for the copies a
    // conversion works on); it is not owned.
    static Ptr initFor(KRInputController* parent);
    ~KRDataColumnGroupFromJSON_Entry() override;
    std::string className() const override { return "KRDataColumnGroupFromJSON_Entry"; }

    KRInputController* parent() const { return parent_; }
    // Also names the entry after the path's last step (without undo).
    void setReference(const platform::PropertyList& path);
    const platform::PropertyList& reference() const { return reference_; }
    const platform::PropertyList::Array& steps() const;
    std::string description() const;
    std::string columnName() const;
    void setColumnNameRecordUndo(const std::string& name, bool recordUndo);
    int32_t entryType() const { return entryType_; }
    void setEntryType(int32_t type);

    // Makes and connects the date settings once.
    void createDateEntries();
    KRInputController* dateSetting(const std::string& name) const;
    // Sets the type (and date settings) from the values the path reaches in
    // the object, reading at most kGuessRows rows.
    void guessType(const platform::PropertyList& object);
    // The date converter, built once from the date settings; none (reported)
    // for a date type it cannot build.
    KRDateStringToNumber::Ptr converter();

    // The parser of the current run.
    void setStoredParserBasedOnType();
    void setStoredParser(std::unique_ptr<KRDataColumnGroupFromJSON_Parser> parser);
    KRDataColumnGroupFromJSON_Parser* storedParser() const { return storedParser_.get(); }
    std::unique_ptr<KRDataColumnGroupFromJSON_Parser> takeStoredParser();

    // The path starts with the prefix, and (for a non-empty prefix) goes on
    // past it without another array: its values sit at the prefix's level.
    bool valueIsInsideArray(const platform::PropertyList::Array& prefix) const;
    bool hasPrefix(const platform::PropertyList::Array& prefix) const;

    // The texts of the last preview run, taken from an attached text parser.
    void setPreviewFromParser();
    std::string entryAtRow(int64_t row) const;
    int64_t previewRows() const;
    // Whether a preview text fails this entry's type (shown in red).
    bool previewRowFailsType(int64_t row);

    // The error of the name given the names of the entries before this one.
    void setNameValidity(const std::vector<std::string>& earlierNames);
    // Whether the last preview's path reached any value in the document; a
    // path that reaches none shows the red dot too (a name error first).
    void setPathFound(bool found);
    // A preview text that is not empty.
    bool previewFindsValues() const;
    const std::optional<std::string>& errorString() const { return errorString_; }

    platform::PropertyList propertyList(const platform::PropertyList& context) override;
    void setFromPropertyList(const platform::PropertyList& value) override;
    // A new name is shown by the editor the entry is listed in.
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // ---- the entry's row in the editor's list (+RowView.cpp) ----
    // A model of the row: the name field (connected to "Name"), the path
    // field showing the path's text, the type image ("Column Number",
    // "Column String" or "Column Date"), the gear button, and the red dot
    // (7 by 7 points, 2 from the left and its top 2 below the row's top,
    // "RedDot" while the entry has an error text, no image otherwise).
    struct RowView {
        std::shared_ptr<platform::View> view;
        std::shared_ptr<platform::TextField> nameField, pathField;
        std::string typeImage;
        std::shared_ptr<platform::Button> gear, dot;
    };
    // Made once; an entry with an error gets its dot back.
    const RowView& containingView();
    bool viewExists() override { return rowView_ != nullptr; }
    const RowView* rowView() const { return rowView_.get(); }
    void clearView() override;
    // A click on the dot shows the error text in a floating alert beside it.
    void mouseDownInDot();
    // The gear's menu: "Remove Path", then "Move Up" and "Move Down" where
    // the entry can move; empty for an entry that is not listed.
    std::shared_ptr<platform::Menu> gearMenu();
    void performAction(const std::string& action, platform::ActionSender& sender) override;
    static std::string imageForEntryType(int32_t type);

    // ---- a line of the editor's draggable list ----
    std::string entryClassName() const override { return className(); }
    bool answersEntryOperation(VQEntryOperation operation) const override;
    std::shared_ptr<platform::View> containingListView() override { return containingView().view; }
    std::shared_ptr<platform::TextField> listNameField() override { return containingView().nameField; }
    std::optional<std::string> nameToDrag() override { return columnName(); }
    std::vector<std::string> draggingTypes() override { return {kDragType}; }
    // A column sheet in the colour of the entry's type.
    std::shared_ptr<platform::BitmapImage> entryImage() override;
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override {
        return propertyList(argument);
    }
    void fillFromPropertyList(const VQEntryDescription& description) override {
        setFromPropertyList(description.plist);
    }
    void removeAllConnections() override { setDocument(nullptr); }

    // The definition of one column ("N" name, "T" type) and its data ("N"
    // name, "V" values through the attached parser) under a prefix.
    bool saveTableDefinitionWithName(VQDataStorage& file, const std::string& prefix) const;
    bool saveIntoDataFileWithName(VQDataStorage& file, const std::string& prefix) const;
    std::string typeName() const;

private:
    KRDataColumnGroupFromJSON_Entry() = default;
    KRDateStringToNumber::Ptr buildConverter();
    int32_t dateTag(const std::string& name) const;
    std::string dateText(const std::string& name) const;

    KRInputController* parent_ = nullptr;
    std::shared_ptr<KRTextInputController> name_;
    platform::PropertyList reference_ = platform::PropertyList::array();
    int32_t entryType_ = kNumber;
    bool hasDateEntries_ = false;
    bool converterUpToDate_ = false;
    KRDateStringToNumber::Ptr cachedConverter_;
    std::unique_ptr<KRDataColumnGroupFromJSON_Parser> storedParser_;
    std::shared_ptr<VQUTF8StringList> preview_;
    // The error shown: the name's, else the path's.
    std::optional<std::string> errorString_, nameError_, pathError_;
    void showError();
    std::unique_ptr<RowView> rowView_;

    void addRedDot();
    void removeRedDot();
    void updateRowImage();
};
