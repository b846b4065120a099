#pragma once
// One row of the Import Special sheet's entry list: an item of the current
// converter (a section block, a header action, a field, search or skip
// entry, or a mask entry) shown as a drag view with the controls of its
// kind's layout. The controls show the item's settings; working one sends
// the new value to the sheet's controller, which changes the setting as one
// undo step of the sheet. The blocks' add buttons, the mask entries' plus
// and minus buttons and the value entries' action menu ask the controller
// for the same edits as its menu commands. Value entries are disclosure
// rows that open and close with their "Open" setting.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntry.h"
#include "app/Model/DataTable/AdvancedImport/DataDocumentTable_ImportEntryLayout.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Model/DataTable/TableViews/KRDataTableViewDelegate.h"
#include "platform/UI/Control.h"
#include "platform/UI/TableView.h"
#include "shared/Support/DragSupport/VQDragViewDelegate.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

class DataDocumentTable_Import;
class DataDocumentTable_ImportDateFormatOwner;
class DataDocumentTable_ImportItem;
class KRDataTableViewLight;
class VQDragView;
namespace platform {
class BitmapImage;
class Button;
class Menu;
class PopUpButton;
class TextField;
}  // namespace platform

class DataDocumentTable_ImportEntryRow final : public VQDraggableEntry,
                                               public VQDragViewOwner,
                                               public platform::ControlTarget,
                                               public KRDataTableViewDelegate,
                                               public KRDependencyNotificationDelegate {
public:
    using Item = std::shared_ptr<DataDocumentTable_ImportItem>;
    DataDocumentTable_ImportEntryRow(DataDocumentTable_Import& parent, Item item);
    ~DataDocumentTable_ImportEntryRow() override;
    DataDocumentTable_ImportEntryRow(const DataDocumentTable_ImportEntryRow&) = delete;
    DataDocumentTable_ImportEntryRow& operator=(const DataDocumentTable_ImportEntryRow&) = delete;

    const Item& item() const { return item_; }
    const DataDocumentTable_ImportEntryLayout& layout() const { return layout_; }
    std::string entryClassName() const override { return "DataDocumentTable_ImportEntryRow"; }

    // ---- the controls of the layout (none before the view is made) ----
    std::shared_ptr<platform::TextField> textField(const std::string& key) const;
    // The import entry's name input; none for a kind without a name.
    std::shared_ptr<platform::TextField> nameInputController() const { return textField("Name"); }
    std::shared_ptr<platform::PopUpButton> popUp(const std::string& key) const;
    std::shared_ptr<platform::Button> checkBox(const std::string& key) const;
    std::shared_ptr<platform::Button> button(const std::string& action) const;
    // Whether the control shows: a value entry's lower controls only while
    // it is open, the sub header's add buttons only while it has a rule.
    bool controlShown(const std::string& keyOrAction) const;
    // The controls take the item's settings again (after an undo, a drop,
    // a change of the value entries that the mask menu lists).
    void showSettings();
    // A mask entry's column menu lists the column-making entries again, by
    // their names now; its choice stays.
    void columnListChanged();
    // The value entries' action menu: conversion to the other value kinds;
    // a date entry's also lists the date formats that read its preview texts.
    std::shared_ptr<platform::Menu> gearMenu();
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- a text entry's "Map Strings" table (none for other kinds) ----
    // Columns "Key" and "Value"; one row more than the mapping holds, the
    // empty row through which pairs are typed in. Shown inside the open row
    // only while "Map Strings" is on. Each cell edit and each removal is one
    // change of the entry's "Mapping" setting, so one undo step of the sheet.
    const std::shared_ptr<KRDataTableViewLight>& mappingTable() const { return mapTable_; }
    bool mappingShown() const;
    // The pairs as the entry holds them, {"Key", "Value"} each.
    std::vector<platform::PropertyList> mappingPairs() const;
    int64_t numberOfRowsInTableView(platform::TableView&) override { return int64_t(mappingPairs().size()) + 1; }
    std::string tableViewObjectValue(platform::TableView&, const std::string& column, int64_t row) override;
    void tableViewSetObjectValue(platform::TableView&, const std::string& text, const std::string& column,
                                 int64_t row) override;

    // ---- a date entry's date-format view (none for other kinds) ----
    // The entry's "Settings" read into a date column of the row's own, whose
    // format view (the lines of the settings that its "Date Type" reads)
    // shows inside the open row, which grows and shrinks with it. Each edit
    // in the view sends the column's new state as the entry's "Settings", so
    // one undo step of the sheet; a pattern typed while the type is another
    // makes the type a pattern. The view shows the entry again after an undo.
    const std::shared_ptr<KRDataColumnDate>& dateFormatColumn() const { return dateColumn_; }
    // A setting's control in the view, and whether the open row shows it.
    std::shared_ptr<platform::View> dateFormatControl(const std::string& key) const;
    bool dateFormatShown(const std::string& key) const;
    std::shared_ptr<platform::PopUpButton> dateTypeMenu() const;
    std::shared_ptr<platform::TextField> datePatternField() const;
    // The first `count` non-empty parsed texts of the preview, each with its
    // display form in the entry's format (empty when the format cannot read it).
    std::vector<std::pair<std::string, std::string>> dateFormatPreview(size_t count = 3) const;
    void changeNotificationAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;

    // The text fields that take the keyboard in turn: the layout's that
    // show, then, while the row is open, those of the date-format view.
    std::vector<std::shared_ptr<platform::TextField>> keyLoopFields() const;

    // ---- as an entry of the list ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    std::shared_ptr<platform::View> containingListView() override;
    bool viewExists() override { return view_ != nullptr; }
    void clearView() override;
    VQDragView* dragView() const { return view_.get(); }
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override;
    void fillFromPropertyList(const VQEntryDescription& description) override;
    bool entryIsOpen() const override;
    void setEntryOpen(bool open) override;
    std::shared_ptr<platform::TextField> listNameField() override { return textField("Name"); }
    std::optional<std::string> nameToDrag() override;
    // What a drag of the row shows beside its name.
    std::shared_ptr<platform::BitmapImage> entryImage() override;
    double indentContentViewBy() override;

    bool answersDragViewOwnerOperation(VQDragViewOwnerOperation operation) const override {
        return operation == VQDragViewOwnerOperation::ToggledDragView;
    }
    void toggledDragView(VQDragViewWithToggle& view) override;

private:
    void makeControls(platform::View& inner, platform::View* closed);
    void settingChanged(platform::ActionSender& sender);
    void fillColumnMenu(platform::PopUpButton& menu) const;
    void placeControls();
    void addFormatTrial(const DataDocumentTable_ImportDate& date);
    void selectFormat(int index);
    int64_t position() const;
    void makeMappingTable(platform::View& inner);
    void showMapping();
    void setMappingPairs(std::vector<platform::PropertyList> pairs);
    void growOpenPartBy(double by);
    void makeDateFormatView(platform::View& inner);
    void showDateFormat();
    void dropDateFormatView();
    int64_t parsePosition() const;

    DataDocumentTable_Import& parent_;
    Item item_;
    const DataDocumentTable_ImportEntryLayout& layout_;
    std::shared_ptr<VQDragView> view_;
    std::map<std::string, std::shared_ptr<platform::Control>> controls_;
    std::map<std::string, std::shared_ptr<platform::TextField>> labels_;
    std::map<std::string, std::shared_ptr<platform::Button>> buttons_;
    std::shared_ptr<platform::Menu> gearMenu_;
    std::shared_ptr<platform::BitmapImage> image_;
    std::vector<DataDocumentTable_ImportDate::FormatChoice> formatChoices_;
    std::shared_ptr<platform::View> mapContainer_;
    std::shared_ptr<KRDataTableViewLight> mapTable_;
    bool mapGrown_ = false;
    std::shared_ptr<KRDataColumnDate> dateColumn_;
    std::shared_ptr<DataDocumentTable_ImportDateFormatOwner> dateWatch_;
    double dateGrown_ = 0;
    bool showingDateFormat_ = false;
};
