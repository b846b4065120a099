#pragma once
// The root of every column of a document's data table: the named settings
// ("Name", "Show" and the kinds' own), the change serial and the identity
// number, width, open and locked flags and the note, undo routed through the
// document (or the owner the column lives in), and the operations through
// which the rest of the system reads, edits, saves, copies and converts the
// cells. The base holds no cells: each kind answers for its data, and the
// base answers the rest with defaults that report misuse.
//
// Every column is also an entry of the table's draggable list and a node of
// the dependency graph. Columns live on the main thread; the change-serial
// counter takes its own lock for each number.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app/Model/Columns/KRColumnTypes.h"
#include "app/Model/Columns/KRImportedCells.h"
#include "app/Model/Columns/KRRecreateDataColumn.h"
#include "app/Settings/InputControllers/KRInputController.h"
#include "app/Settings/InputControllers/KRInputOwner.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyTracker.h"
#include "app/Foundation/Views/MBCommentController.h"
#include "platform/Formatters/PlatformDateFormatter.h"
#include "platform/UI/Control.h"
#include "shared/Support/DragSupport/VQDraggableEntry.h"

class KRTextInputController;
class KRButtonInputController;
class VQContainerFileName;
class VQCharacterArrayContainer;
class VQIntArrayContainer;
class VQDoubleArrayContainer;
class VQDataStorage;
class KRDataColumnString;
class KRDataColumnSpecified;
class KRDataColumnDate;
class KRDataColumnBinary;
class VQDragImage;
class VQDragView;
class KRGearButton;
namespace platform {
class BitmapImage;
class Button;
class Menu;
struct GraphicsColor;
}  // namespace platform

// A named statistic or derived list of a number column.
struct KRColumnProperty {
    std::optional<double> scalar;  // scalar properties
    bool isInteger = false;        // "length"
    std::shared_ptr<VQDoubleArrayContainer> array;
    std::shared_ptr<VQCharacterArrayContainer> mask;
    bool isList() const { return array != nullptr; }
};

class AmbrelColumn : public KRDependencyBase,
                     public KRInputOwner,
                     public VQDraggableEntry,
                     public KRColumnLink,
                     public platform::ControlTarget,
                     public platform::ToolTipOwner,
                     public MBCommentControllerDelegate,
                     public KRTrackedObject {
public:
    using Ptr = std::shared_ptr<AmbrelColumn>;
    using Strings = std::vector<std::string>;
    using Bytes = std::shared_ptr<VQCharacterArrayContainer>;
    using Offsets = std::shared_ptr<VQIntArrayContainer>;
    using Numbers = std::shared_ptr<VQDoubleArrayContainer>;
    static constexpr int64_t kNotFound = INT64_MAX;
    static constexpr double kDefaultWidth = 71;

    // initFor: the base part of every kind's initialiser.
    explicit AmbrelColumn(KRDocumentLink* document);
    ~AmbrelColumn() override;
    std::string className() const override { return "AmbrelColumn"; }

    // A kind's class factory: construct, createForCommandLine, finishConnections.
    template <class T, class... A>
    static std::shared_ptr<T> create(KRDocumentLink* document, A&&... args) {
        auto c = std::make_shared<T>(document, std::forward<A>(args)...);
        c->createForCommandLine();
        c->finishConnections();
        return c;
    }

    // ---- life cycle and graph ----
    virtual void createForCommandLine();
    virtual void finishConnections();
    void setDocument(KRDocumentLink* document) override;
    void removeAllConnections() override { KRDependencyBase::removeAllConnections(); }
    // The settings panel and its controls go; the column keeps working.
    void disconnectUI() override;
    // disconnectUI when there is a panel.
    void clearView() override;
    virtual void recomputeAll() {}
    // What the table's refreshes ask: an expression kind re-reads its
    // expression and its suppliers and answers true; other kinds do nothing.
    virtual bool updateColumnExpression() { return false; }
    // A group start whose members take their data from it.
    virtual bool isDataSource() { return false; }
    // A column fed by the enclosing data-source groups (outermost first)
    // brings itself up to date; true when it changed.
    virtual bool updateBasedOnDataSources(const std::vector<AmbrelColumn*>& sources) { return false; }
    void entryChangedAlreadySentFor(KRDependencyBase* supplier, KRVisitedSet& visited) override;
    bool allowChangeToUIAlreadySentFor(KRDependencyBase* asker, KRVisitedSet& visited) override;
    void buttonWillBeToggled(KRInputController& input) override;
    void connectMissingSuppliers();
    void disconnectUnwantedSuppliers();
    void setSuppliersThatItWantsToConnectTo(std::vector<KRDependencyBase*> wanted) {
        suppliersThatItWantsToConnectTo_ = std::move(wanted);
    }

    // ---- settings by name ----
    bool connectWithName(const KRInputController::Ptr& input, const std::string& name);
    KRInputController* objectWithName(const std::string& name) const;
    std::vector<std::string> objectNames() const;
    std::string nameForObject(const KRDependencyBase& object) const override;
    void abortAllEditing();
    // After the whole document is read (or the column is inserted): the
    // settings connect, and kinds bound to a source start reading it.
    virtual void establishDependencyConnections();
    void updateAllColumnMenus() override;
    void replacedColumnWithColumn(AmbrelColumn* oldColumn, AmbrelColumn* newColumn);
    // The column at the position became a text column: the settings follow.
    void columnChangedToString(int64_t position);

    // ---- serial numbers ----
    int64_t serialNumber() override;
    virtual void updateSerialNumber();
    void updateSerialNumberDataUnchanged();
    virtual int64_t columnAppendedSince();
    void setAppendedSerialToCurrentSerial();
    // After the cells were edited: the table counts its rows again, the
    // document hears of the changed column, the column's clients are told.
    void announceEditedCells();
    int64_t storedSerialNumber() const { return serialNumber_; }
    // The identity number; none gives a serious message and a fresh number not stored.
    int64_t columnSerialNumber();
    bool hasColumnSerialNumber() const { return columnSerialNumber_.has_value(); }
    void setColumnSerialNumber(std::optional<int64_t> number);
    void takeSerialNumberFrom(AmbrelColumn& other);
    void removeSerialNumberInternal() { columnSerialNumber_.reset(); }
    // Tests only: a new shared change-serial counter (the first number handed out is 2 again).
    static void resetSerialCounterForTesting();

    // ---- names ----
    virtual std::optional<std::string> name();
    void setName(const std::string& text);
    void setNameRecordUndo(const std::string& text, bool recordUndo);
    virtual std::string displayName();
    std::string fullPathNameForColumn();
    bool nameIsSet() { return !displayName().empty(); }
    KRTextInputController* nameField() const { return nameField_.get(); }
    virtual std::optional<std::string> secondaryName() { return std::nullopt; }

    // ---- flags and width ----
    bool isVisible() const { return thisColumnIsVisible_; }
    void setThisColumnIsVisible(bool flag) { thisColumnIsVisible_ = flag; }
    bool isLocked() const { return thisColumnIsLocked_; }
    virtual bool shouldShow();
    void setShouldShow(bool flag);
    bool isOpen() const { return columnSettingOpen_; }
    void setOpen(bool flag) { flag ? openToggle() : closeToggle(); }
    bool toggleIsOpen() const { return columnSettingOpen_; }
    // The open state, the disclosure button and the panel's layout, when the state changes.
    void openToggle();
    void closeToggle();
    double width() const { return width_ < 10 ? kDefaultWidth : width_; }
    void setWidth(double value);
    void shouldRedrawAllRows();
    const std::optional<std::string>& commentForComputation() const { return commentForComputation_; }
    void setCommentForComputation(std::optional<std::string> note) { commentForComputation_ = std::move(note); }

    // ---- the settings panel (none without a user interface) ----
    // The panel in the column list, made on first request: a header row and,
    // under it while open, the toggle view with the kind's own settings.
    std::shared_ptr<platform::View> containingListView() override;
    // The panel with the kind's own settings in its toggle view: on the first
    // request a template column of the kind loads the views and this column
    // takes them over (moveUIFrom).
    virtual std::shared_ptr<platform::View> containingView();
    // Takes over another column's views: the name and show controls, the
    // panel and its header parts (the other keeps none).
    void moveUIFrom(KRDependencyBase* other) override;
    // The text colour of valid rows in the kinds' settings tables.
    static platform::GraphicsColor mainTextColorForTable();
    bool viewExists() override { return panel_ != nullptr; }
    const std::shared_ptr<VQDragView>& settingsPanel() const { return panel_; }
    // The keyboard's open and close, and the name field of the list.
    bool entryIsOpen() const override { return isOpen(); }
    void setEntryOpen(bool open) override { setOpen(open); }
    std::shared_ptr<platform::TextField> listNameField() override;
    // Outlets: the panel posts no frame changes, has the window background and a border.
    void setView(const std::shared_ptr<VQDragView>& panel);
    // The column becomes the button's target; the open state follows the button.
    void setDisclosureButton(const std::shared_ptr<platform::Button>& button);
    const std::shared_ptr<platform::Button>& disclosureButton() const { return disclosureButton_; }
    void setGotoColumnButton(const std::shared_ptr<platform::Button>& button) { gotoColumnButton_ = button; }
    const std::shared_ptr<platform::Button>& gotoColumnButton() const { return gotoColumnButton_; }
    const std::shared_ptr<platform::View>& toggleView() const { return toggleView_; }
    void setToggleView(const std::shared_ptr<platform::View>& view) { toggleView_ = view; }
    const std::shared_ptr<platform::Button>& helpButton() const { return helpButton_; }
    // The header's gear button: pressed, it pops up the menu the column's
    // table builds for the column (gearMenuFor).
    const std::shared_ptr<KRGearButton>& gearButton() const { return gearButton_; }
    // The gear button's menu now: the table's for this column, none without a table.
    std::shared_ptr<platform::Menu> gearMenuFor();
    // The menu closed: the arrow that pointed at a supplier or client while it was open goes.
    void gearMenuClosed();
    const std::shared_ptr<VQDragImage>& imageView() const { return imageView_; }
    void setImage(const std::shared_ptr<platform::BitmapImage>& image);
    // The column's icon, the picture a dragged column shows: the one its
    // row shows, else the kind's own (made once per kind).
    virtual std::shared_ptr<platform::BitmapImage> imageForColumn();
    // What a drag of the column shows: its icon.
    std::shared_ptr<platform::BitmapImage> entryImage() override { return imageForColumn(); }
    // The user clicked the triangle.
    virtual void toggleDisclosure();
    // Lays the panel out for the open state.
    void updateDisclosure();
    void changeToggleViewSizeBy(double delta);
    void setViewInsideToggleView(const std::shared_ptr<platform::View>& view);
    void compressTheView(VQDraggableViewsController& controller) override;
    void setUpForEditing(bool open);
    // A computed column made from the column list beside the column the user
    // is looking at: a kind that reads a column starts by reading that one.
    virtual void startFromColumn(AmbrelColumn* lookedAt) {}
    // The field the user types in first once the settings open for editing:
    // the name's, unless the kind has one that matters more (a formula).
    virtual std::shared_ptr<platform::View> firstFieldToEdit();
    // That field takes the keys when it is shown in a window; false otherwise.
    bool giveKeysToFirstField();

    // ---- the note button and the note window ----
    void createNoteButton();
    // The menu action "Add Note": the button, then the window.
    void addNote();
    // Whether a gear menu offers "Add Note": no note yet, and no note button (the window of a new one open).
    bool offersNewNote() const {
        return commentForComputation_.value_or(std::string()).empty() && !commentButton_;
    }
    void toggleNodePopUp();
    std::string commentForPopupWindow() const override { return commentForComputation_.value_or(std::string()); }
    void commentWindowClosed() override;
    // From the window: one undo step in the document's stream.
    void setNewCommentString(const std::string& text) override;
    void changeCommentStringWithUndo(const std::string& text);
    const std::shared_ptr<platform::Button>& commentButton() const { return commentButton_; }
    MBCommentController* controllerForComment() const { return controllerForComment_.get(); }
    std::string viewStringForToolTip(platform::View& view, int tag, platform::GraphicsPoint point, int userData) override;
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // ---- lock and hide (menu actions of every column) ----
    void lockColumn();
    void unlockColumn();
    void setLockColumn(bool locked);
    void hideColumn();
    bool isDisplayedInTable();
    bool isInsideAGroup();
    AmbrelColumn* parentGroup();
    int compareLocationInTable(AmbrelColumn* other);
    virtual std::optional<std::string> whatIsTheError() { return std::nullopt; }

    // ---- the "Suppliers" and "Clients" menus ----
    KRDependencyTracker& supplierTracker() override { return trackers_.suppliers(); }
    KRDependencyTracker& clientTracker() override { return trackers_.clients(); }
    KRTrackedKind trackedKind() const override { return KRTrackedKind::Column; }
    int64_t trackedTag() override { return columnSerialNumber(); }
    std::string trackedTitle() override;
    int64_t trackedOrder() override;
    KRTrackedObject* trackedGroup() override { return parentGroup(); }
    // Its row in the column list while that exists, and the icon in it.
    platform::View* trackedRowView() override;
    platform::View* trackedPointView() override;
    // The row's origin lies in the part of the column list in sight (the
    // bounds of the clip view around the list's rows).
    bool trackedRowInVisiblePart() override;
    // Scrolls the column list to the column and selects it.
    void trackedSelect() override;

    // ---- undo ----
    platform::UndoManager* undoManager() override;
    bool isUndoing() override;
    void startingAnUndoStream() override;
    void endingAnUndoStream() override;
    bool hasStartedAnUndoStream() override;
    // Records one step for the target (the column itself or one of its settings).
    void recordUndoFor(KRDependencyBase& target, const std::string& operation, const platform::PropertyList& argument) override;
    void undoCommand(const platform::PropertyList& record);
    virtual KRDependencyBase* targetForKey(const std::string& key);
    virtual std::optional<std::string> keyForObject(const KRDependencyBase& object);
    // Accepts an owner that records undo steps (KRInputOwner answering RecordUndo), or none.
    void setUsedInside(KRDependencyBase* owner);
    KRDependencyBase* usedInside() const { return usedInside_; }
    bool answers(KROwnerQuestion question) const override;
    bool allowInteractiveChange() override;
    std::optional<double> valueForParameter(const std::string& name) override;
    bool answersOperation(const std::string& operation) const override;
    bool performOperation(const std::string& operation, const platform::PropertyList& argument) override;

    // ---- kind ----
    virtual std::string type() const;
    // The name of the online help page of a column type ("column-" and the
    // type lower-cased, blanks as "-").
    static std::string helpPageForType(const std::string& type);
    // Opens the page of this column's kind in the default browser.
    void showHelp();
    int32_t collapserType() const override { return 0; }
    virtual bool isNumberColumn() { return true; }
    virtual bool isStringColumn() { return false; }
    virtual bool isDateColumn() { return false; }
    // The formatter a date column shows its values with; none for other
    // columns and for a date column that shows plain numbers. The text
    // export writes the values of a date column without row texts with it.
    virtual std::optional<platform::PlatformDateFormatter> dateFormatter() { return std::nullopt; }
    bool isRowNumberColumn() const override { return false; }
    virtual bool canBeModified();
    virtual bool addsStringsToTable() const { return true; }
    virtual bool parameterValueChangeAffectsColumn(const KRParameterListChange& change) { return false; }
    virtual std::string toolTipForColumn();
    virtual std::string description();
    virtual bool isRetrieved() const { return false; }

    // ---- value access ----
    virtual int64_t howManyEntries();
    int64_t numberOfItems() { return howManyEntries(); }
    virtual Numbers numberVersion();
    virtual Bytes whichAreIncluded();
    virtual std::optional<double> valueAtRow(int64_t row);
    virtual std::optional<std::string> stringVersionForRow(int64_t row);
    virtual std::optional<Strings> stringVersionForRows();
    Strings stringVersionForRowsAt(const KRIndexSet& rows);
    virtual std::optional<Strings> stringVersionForRowsIfCheap() { return std::nullopt; }
    virtual std::optional<Strings> losslessStringVersionForRows() { return stringVersionForRows(); }
    virtual Strings stringList();
    virtual bool stringVersionIsEmptyForRow(int64_t row);
    virtual std::string editStringVersionForRow(int64_t row);
    virtual std::string stringVersionToCopy(int64_t row);
    // The grid's and undo's edit object: a text, or a kind's dictionary.
    virtual platform::PropertyList objectValueForRow(int64_t row);
    virtual bool validEntryAtIndex(int64_t row) { return true; }
    virtual std::optional<std::string> toolTipForRow(int64_t row) { return std::nullopt; }
    virtual bool redColorForRowIndex(int64_t row) { return false; }
    virtual bool canComputeStringList() { return true; }
    virtual bool canComputeUTF8() { return false; }
    virtual bool utf8OffsetVersionExists() { return false; }
    virtual bool canComputeUniqueStringValues() { return false; }
    virtual bool uniqueStringValuesExist() { return false; }
    virtual bool canComputeStrings();
    virtual Bytes utf8Bytes();
    virtual Offsets utf8Offsets();
    virtual Strings uniqueStringValues();
    virtual Offsets numberOfStringInUniqueList();
    virtual std::map<std::string, int32_t> mapRowStringsIntoNumbers();
    void makeSureThingsAreUpToDate() override {}
    virtual void setStringFromStructure(KRColSetStringStruct& edit);
    void setStringAtIndex(const std::optional<std::string>& text, int64_t row);
    virtual void prepareForInput(int64_t count);
    virtual void prepareForLength(int64_t count);
    virtual void addRowIndicesWithStrings(const KRIndexSet& rows, const Strings& texts);
    virtual void addRowIndicesWithDataFrom(const KRIndexSet& rows, const KRRecreateDataColumn& data);
    // The rows of a column of the same class put at `rows` (an import's
    // overwrite): through its drag form, unless a class can take the
    // other's arrays as they are.
    virtual void addRowIndicesWithRowsOf(const KRIndexSet& rows, AmbrelColumn& other);
    virtual void addEmptyLinesIntoRow(int64_t count, int64_t row) {}
    virtual void removeRowNumbers(const KRIndexSet& rows) {}
    void removeRowRange(KRRowRange range);
    KRRecreateDataColumn::Ptr removeRowNumbersAndPrepareUndo(const KRIndexSet& rows);
    virtual KRRecreateDataColumn::Ptr contentOfRows(const KRIndexSet& rows);
    virtual void replaceRowEntries(const platform::PropertyList& entries);
    virtual void setDataAtIndices(const KRRecreateDataColumn& data, const KRIndexSet& rows) {}
    virtual void reorderRows(const std::vector<int32_t>& order);
    virtual void removeComma() {}
    virtual void removePeriodChangeCommaToPeriod() {}
    virtual void changeCommaToPeriod() {}
    virtual void removeQuote() {}

    // ---- imported cells (an import hands a column all its cells at once) ----
    // The form in which the column takes imported cells in one piece.
    virtual KRImportedCellForm importedCellForm() const { return KRImportedCellForm::None; }
    // Replaces every cell by the imported ones, given in the column's form;
    // a column that takes none reports the misuse.
    virtual void takeImportedCells(const KRImportedCells& cells);
    // Whether an imported text reads as a value of this column (the test of
    // a title row); none when the column has no reading of texts of its own.
    virtual std::optional<bool> understandsImportedText(const std::string& text) { return std::nullopt; }

    // ---- properties by name ----
    std::shared_ptr<const KRColumnProperty> columnPropertyWithName(const std::string& name);

    // ---- saving and copies ----
    virtual platform::PropertyList propertyListDescription(const KRSaveInfo* info);
    virtual void setFromPropertyList(const platform::PropertyList& list);
    virtual void setFromPropertyListDataFile(const platform::PropertyList& list, VQDataStorage& file);
    // Restored from a package document whose folder is `package`, for kinds
    // that keep content files of their own there; the others read the entry.
    virtual void setFromPropertyListPackage(const platform::PropertyList& list, const std::string& package) {
        setFromPropertyList(list);
    }
    std::optional<platform::PropertyList> saveIntoBinaryFile(KRSaveInfo& info);
    virtual bool addIntoBinaryContent(KRSaveInfo& info, platform::PropertyList& content);
    virtual KRRecreateDataColumn::Ptr toRecreateColumnForDrag(bool flag);
    virtual platform::PropertyList versionForCopy();
    virtual platform::PropertyList versionForCopyForRows(const KRIndexSet& rows);
    virtual void setFromCopyInfo(const platform::PropertyList& copy);
    static Ptr createCopyColumnForDocument(const platform::PropertyList& copy, KRDocumentLink* document);
    static Ptr createNonGraphicalCopyColumnForDocument(const platform::PropertyList& copy, KRDocumentLink* document);
    virtual KRPackageData propertyToSaveWithInfo(KRSaveInfo& info);
    virtual std::string whatSubDirectoryToSaveData() const { return "Ascii"; }
    bool saveCachedFileToDiskInfo(const std::string& fileName, KRSaveInfo& info);
    void comingFromCachedFileName(const std::string& path);
    void setCachedFileCachedName(std::shared_ptr<VQContainerFileName> file, std::optional<std::string> uuid);
    void setBookmarkCachedName(std::optional<std::string> bookmark, std::optional<std::string> uuid);
    const std::shared_ptr<VQContainerFileName>& cachedFileContainer() const { return cachedFileContainer_; }
    const std::optional<std::string>& cacheFileUUID() const { return cacheFileUUID_; }
    void forgetCachedFile();
    virtual int64_t memoryUsed();
    // A new UUID text (36 characters).
    static std::string newUUID();

    // ---- conversions ----
    virtual std::shared_ptr<AmbrelColumn> convertToStringColumn();
    virtual std::shared_ptr<AmbrelColumn> convertToSpecifiedColumn();
    virtual std::shared_ptr<AmbrelColumn> convertToDateColumn();
    virtual std::shared_ptr<AmbrelColumn> convertToBinaryColumn();

    // ---- the list entry ----
    bool answersEntryOperation(VQEntryOperation operation) const override;
    std::string entryClassName() const override { return className(); }
    // {"Locked": "YES" when locked}, with the snapshot of the column as the object.
    VQEntryDescription propertyListForList(const platform::PropertyList& argument) override;

    // ---- the column as settings see it (read-only forms of the operations above) ----
    std::string name() const override { return mutableSelf().name().value_or(std::string()); }
    int64_t columnSerialNumber() const override { return mutableSelf().columnSerialNumber(); }
    bool isNumberColumn() const override { return mutableSelf().isNumberColumn(); }
    bool isDateColumn() const override { return mutableSelf().isDateColumn(); }
    bool isStringColumn() const override { return mutableSelf().isStringColumn(); }
    int64_t howManyEntries() const override { return mutableSelf().howManyEntries(); }
    std::optional<double> valueAtRow(int64_t row) const override { return mutableSelf().valueAtRow(row); }
    std::optional<std::string> stringVersionForRow(int64_t row) const override {
        return mutableSelf().stringVersionForRow(row);
    }
    bool stringVersionIsEmptyForRow(int64_t row) const override {
        return mutableSelf().stringVersionIsEmptyForRow(row);
    }
    std::string displayNameForToken() const override { return mutableSelf().displayName(); }
    KRColumnLink* parentGroupColumn() const override { return mutableSelf().parentGroup(); }
    // The arrays numberVersion and whichAreIncluded hand out, in place.
    KRColumnNumbers numbersView(int64_t rowsWanted) const override;
    KRColumnFlags includedView(int64_t rowsWanted) const override;
    // The kind's own unique list when it keeps one, else one made from the
    // row texts.
    std::optional<KRColumnUniqueTexts> uniqueTextsView() const override;
    bool uniqueTextsExist() const override { return mutableSelf().uniqueStringValuesExist(); }

    // ---- text streams (packed UTF-8 with offsets; unique texts with indexes) ----
    // The texts as a property-list array, each as the stored forms can hold
    // it (a cell of a damaged file that is not UTF-8 is kept encoded, so that
    // the save does not fail on it).
    static platform::PropertyList storableTexts(const Strings& texts);
    static Bytes utf8BytesFromStringList(const Strings& texts);
    // The stream with every byte that is no part of well-formed UTF-8 replaced
    // by U+FFFD (the NULs between rows kept); the same stream when it is valid.
    // Streams read from files go through it, so every form of a column holds
    // the same texts and each save gives them back.
    static Bytes storableStream(const Bytes& stream);
    // The same for a stream whose offsets fit it, mended row by row where the
    // offsets place the rows (a NUL inside a row becomes U+FFFD too), so that
    // no row moves; the offsets of the result go to `storableOffsets`. Should
    // the mended stream pass what 32-bit offsets reach, each such byte
    // becomes '?' instead.
    static Bytes storableStream(const Bytes& stream, const Offsets& offsets, Offsets& storableOffsets);
    static Bytes utf8BytesFromDoubleArrayMask(const VQDoubleArrayContainer* numbers,
                                             const VQCharacterArrayContainer* mask);
    static Bytes utf8BytesFromStringListIndices(const Strings& texts, const VQIntArrayContainer* indices);
    static Bytes readUTF8FromFile(const std::string& path);
    // The file a stored column names in its package: the name's last
    // component in the first of `folders` that holds it as a member (a
    // regular file, no link on the way); none when no folder does. One that is
    // there but refused is reported.
    static std::optional<std::string> packageColumnFile(const std::string& package, const std::string& name,
                                                        std::initializer_list<const char*> folders);
    void saveCompactedListIntoFile(const Strings& texts, const std::string& path);
    static Strings computeStringsFromUTF8Starts(const VQCharacterArrayContainer* stream,
                                                const VQIntArrayContainer* offsets);
    static Strings computeStringsFromUTF8(const VQCharacterArrayContainer* stream);
    static Offsets computeOffsetsFromUTF8Stream(const Bytes& stream);
    // Whether offsets fit their stream (at least one, first 0, last the
    // length, never decreasing).
    static bool offsetsFitStream(const VQCharacterArrayContainer* stream, const VQIntArrayContainer* offsets);
    static Bytes extractIndicesMaxIndexFromUTF8Offsets(const KRIndexSet& rows, int64_t maxIndex,
                                                       const VQCharacterArrayContainer* stream,
                                                       const VQIntArrayContainer* offsets);
    static Bytes combineUTF8WithUTF8(const Bytes& first, const Bytes& second);
    struct RemovedUTF8 {
        Bytes utf8;
        Offsets offsets;
    };
    static RemovedUTF8 removeRangeFromUTF8OffsetsActualRange(KRRowRange range, const Bytes& stream,
                                                             const Offsets& offsets, KRRowRange* actualRange);
    // Removes contiguous rows from the stream and its offsets in place; the
    // rows removed (those of the range that the stream holds).
    static KRIndexSet removeContiguousRowsFromUTF8(const KRIndexSet& rows, Bytes& stream, Offsets& offsets);
    // A text column's stream saved into the data file under the prefix and
    // the next number, the content's "utf8" naming it. A missing stream is
    // reported and the column saved without it.
    static bool addUTF8IntoBinaryContent(const Bytes& stream, const std::string& prefix, KRSaveInfo& info,
                                         platform::PropertyList& content);
    static Bytes removeIndicesFromUTF8Offsets(const KRIndexSet& rows, const Bytes& stream, const Offsets& offsets);
    struct CompactVersion {
        Strings listOfStrings;                // "List of Strings"
        std::vector<int32_t> numberOfString;  // "Number of String in Lista"
        std::vector<int32_t> counts;          // "List of Strings Count"
        std::map<std::string, int32_t> map;   // "Map"
        int64_t howMany = 0;                  // "How Many"
    };
    CompactVersion computeCompactVersionFromList(const Strings& texts) const;
    static Strings computeStringListFromListReferencesHowMany(const Strings& unique, const VQIntArrayContainer* refs,
                                                              int64_t count);

    // Tests only: the once-per-process complaints can be made again.
    static void resetOnceFlagsForTesting();

protected:
    // Reading a column may bring caches up to date; the read-only forms go through it.
    AmbrelColumn& mutableSelf() const { return const_cast<AmbrelColumn&>(*this); }
    int64_t appendedSerial() const { return columnAppendedSince_; }
    void setAppendedSerial(int64_t serial) { columnAppendedSince_ = serial; }
    KRDataTableLink* table();
    // Registers a step of the table (with this column's position) on the document's undo manager.
    void registerTableUndo(std::function<void(KRDataTableLink&, int64_t position)> step);
    void emptyReport() const;
    // A column of this kind without document whose views this one takes
    // over; none for kinds whose settings are the base's alone.
    virtual std::shared_ptr<AmbrelColumn> templateForSettingsView() { return nullptr; }
    // Builds the views (on the template): the base the panel, the name field
    // and the show box; kinds add theirs into the toggle view.
    virtual void loadSettingsView();
    // The views of an entry without settings (a group's end, a divider): a
    // slim row with the column's picture alone, no name, switches or
    // buttons; the picture is square unless given its width.
    void loadMarkerView(double height, double pictureWidth = 0);
    // The panel's list re-stacks its entries after a size change.
    void tellPanelSizeChanged();
    std::shared_ptr<KRButtonInputController> displayBox_;
    std::shared_ptr<KRTextInputController> nameField_;
    std::vector<KRDependencyBase*> suppliersThatItWantsToConnectTo_;
    bool thisColumnIsLocked_ = false;

private:
    void setFromPropertyListBase(const platform::PropertyList& list);
    void forgetPropertyCache();
    std::shared_ptr<const KRColumnProperty> computeProperty(const std::string& name);

    double width_ = kDefaultWidth;
    std::map<std::string, std::shared_ptr<const KRColumnProperty>> propertyByName_;
    int64_t serialNumberWhenPropertyComputed_ = 0;
    std::map<std::string, KRInputController*> objectByName_;
    std::vector<KRInputController::Ptr> allObjects_;
    int64_t serialNumber_ = 0;
    int64_t columnAppendedSince_ = 0;
    std::optional<int64_t> columnSerialNumber_;
    KRDependencyTrackers trackers_{*this};
    bool columnSettingOpen_ = false;
    bool thisColumnIsVisible_ = false;
    KRDependencyBase* usedInside_ = nullptr;
    KRInputOwner* owner_ = nullptr;
    std::shared_ptr<VQContainerFileName> cachedFileContainer_;
    std::optional<std::string> bookmarkForSavedFile_;
    std::optional<std::string> cacheFileUUID_;
    std::optional<std::string> commentForComputation_;
    // The settings panel and its parts (none without a user interface).
    void makeSettingsPanel();
    // The button asks this column for its menu.
    void takeGearButton(std::shared_ptr<KRGearButton> button);
    void disconnectSettingsPanel();
    void removeNoteButton();
    std::shared_ptr<VQDragView> panel_;
    std::shared_ptr<platform::View> toggleView_;
    std::shared_ptr<platform::Button> disclosureButton_;
    std::shared_ptr<VQDragImage> imageView_;
    std::shared_ptr<platform::Button> gotoColumnButton_, helpButton_;
    std::shared_ptr<KRGearButton> gearButton_;
    // What the gear button asks; it names this column (the button holds it weakly).
    class GearMenus;
    std::shared_ptr<GearMenus> gearMenus_;
    std::shared_ptr<platform::View> dotView_, lockView_;
    std::shared_ptr<platform::Button> commentButton_;
    std::unique_ptr<MBCommentController> controllerForComment_;
    int tooltipForComment_ = 0;
};
