// The controller's outlets, sizes, zoom, fonts and lookups.
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"

#include <algorithm>
#include <cmath>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableColumnHeaderView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableContentView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableHeaderBridge.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableHelpNote.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowResizer.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableRowView.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableTopLeftView.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Foundation/Views/KRHelpNoteView.h"
#include "platform/GraphicsContext/GraphicsFontSystem.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/Pasteboard/Pasteboard.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Appearance.h"
#include "platform/UI/Button.h"
#include "platform/UI/ScrollView.h"
#include "platform/Workspace/Workspace.h"
#include "shared/Inputs/VQNumberFormatter.h"

namespace {
// The font is kept; the colour is the appearance's at each call, as the desktop's look may have changed.
const KRCellTextAttributes& attributes(std::optional<KRCellTextAttributes>& cached,
                                       const platform::GraphicsFont::Ptr& font, platform::InterfaceColor role) {
    // The font is taken only when the cache is empty, so the text keeps its old size until
    // dropCachedFonts has run.
    if (!cached) cached = KRCellTextAttributes{font, {}};
    cached->color = platform::Appearance::color(role);
    return *cached;
}
}  // namespace

KRDataTable::KRDataTable() {
    // Until the first layout: two see-through red bands, as the views draw nothing anyway.
    backgroundInfo_.push_back({platform::GraphicsColor{1, 0, 0, 0.1}, {1, 2}});
    backgroundInfo_.push_back({platform::GraphicsColor{1, 0, 0, 0.2}, {2}});
}

KRDataTable::~KRDataTable() {
    // The observer's callback and the queued run loop calls refer to this object, so both must go
    // before it does.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    platform::RunLoop::main().cancelPrevious(this);
    // The table is released only if it still points here; it may have been given another
    // controller in the meantime.
    if (dataTable_ && dataTable_->dataTableController() == this) dataTable_->setDataTableController(nullptr);
}

void KRDataTable::setDataTable(DataDocumentTable* table) {
    if (dataTable_ && dataTable_->dataTableController() == this) dataTable_->setDataTableController(nullptr);
    dataTable_ = table;
    // A null table only detaches the grid; the zoom stays as it was.
    if (!dataTable_) return;
    currentFontScale_ = dataTable_->fontScale();  // the zoom the table had becomes the grid's
    dataTable_->setDataTableController(this);
}

void KRDataTable::setContentView(KRDataTableContentView* view) {
    contentView_ = view;
    // Null just forgets the view. Otherwise the view must already sit inside its clip and scroll
    // view, or no observer is added below and a change of size goes unnoticed.
    if (!view) return;
    view->setController(this);
    view->setFrameOrigin({0, 0});
    view->registerForDraggedTypes({kTableRowsType, kTableColumnsType,
                                   kFileNamesType, platform::Pasteboard::kStringType});
    // The cells' scroll view (around their clip view) refits them when its frame changes.
    platform::View* clip = view->superview();
    if (platform::View* scroll = clip ? clip->superview() : nullptr) {
        scroll->setPostsFrameChangedNotifications(true);
        // The callback captures this, so it has to be removed before the controller goes;
        // disconnectUI and the destructor both do so.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, platform::View::kFrameDidChangeNotification, scroll,
            [this](const platform::Notification&) { scrollSizeChanged(); });
    }
}

void KRDataTable::setRowView(KRDataTableRowView* view) {
    rowView_ = view;
    if (!view) return;
    view->setController(this);
    view->setFrameOrigin({0, 0});
}

void KRDataTable::setHeaderView(KRDataTableColumnHeaderView* view) {
    headerView_ = view;
    if (!view) return;
    view->setController(this);
    view->registerForDraggedTypes({kTableColumnsType});
}

void KRDataTable::setViewBetweenHeaderAndContent(KRDataTableHeaderBridge* view) {
    viewBetweenHeaderAndContent_ = view;
    if (!view) return;
    view->setController(this);
    view->registerForDraggedTypes({kTableColumnsType});
}

void KRDataTable::setViewBetweenRowAndContent(KRDataTableRowResizer* view) {
    viewBetweenRowAndContent_ = view;
    if (view) view->setController(this);
}

void KRDataTable::setTopLeftCorner(KRDataTableTopLeftView* view) {
    topLeftCorner_ = view;
    if (view) view->setController(this);
}

bool KRDataTable::isOwnDragSource(const platform::View* source) const {
    // The null test comes first because an outlet that is not set is null too, and a missing
    // source would otherwise match it.
    return source && (source == contentView_ || source == headerView_ || source == topLeftCorner_);
}

void KRDataTable::disconnectUI() {
    // The content view doubles as the sign that the grid is connected, so a second call does
    // nothing.
    if (!contentView_) return;
    // Each view is told to disconnect while its pointer is still here; only then are the pointers
    // dropped.
    contentView_->disconnect();
    if (rowView_) rowView_->disconnect();
    if (headerView_) headerView_->disconnect();
    if (topLeftCorner_) topLeftCorner_->disconnect();
    if (viewBetweenHeaderAndContent_) viewBetweenHeaderAndContent_->disconnect();
    if (viewBetweenRowAndContent_) viewBetweenRowAndContent_->disconnect();
    contentView_ = nullptr;
    rowView_ = nullptr;
    headerView_ = nullptr;
    topLeftCorner_ = nullptr;
    viewBetweenHeaderAndContent_ = nullptr;
    viewBetweenRowAndContent_ = nullptr;
    containerForViews_ = nullptr;
    // Queued calls and notifications would otherwise still arrive with all views gone. The flags
    // are reset too, so that none stays set for a cancelled refresh.
    platform::RunLoop::main().cancelPrevious(this);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    numberOfRowsMightHaveChanged_ = numberRefreshPending_ = false;
}

// ---- sizes and zoom --------------------------------------------------------------

double KRDataTable::fontScale() const {
    // Zooms close to 1 snap to exactly 1: 0.95 gives 1, while 1.2 stays. The raw value is kept in
    // currentFontScale_, so a pinch can build up inside the band and leave it.
    return currentFontScale_ > 0.9 && currentFontScale_ < 1.1 ? 1.0 : currentFontScale_;
}

double KRDataTable::widthOfRowColumn() const {
    // Entry 0 of the table is the row-number column and holds its width without zoom. Until the
    // grid is set up, 70 is used.
    AmbrelColumn* rows = dataTable_ && hasBeenSetUp_ ? dataTable_->entryAt(0) : nullptr;
    return fontScale() * (rows ? rows->width() : 70.0);
}

void KRDataTable::setWidthOfRowColumn(double width) {
    AmbrelColumn* rows = dataTable_ ? dataTable_->entryAt(0) : nullptr;
    if (!rows) return;
    // The width comes in as seen on screen and is stored without zoom: 150 at scale 1.5 is stored
    // as 100. The limits 30 and 200 apply to the stored width, so they do not shift with the zoom.
    rows->setWidth(std::clamp(width / fontScale(), 30.0, 200.0));
    adjustViewRectangles();
}

void KRDataTable::setFontScale(double scale) {
    scale = std::clamp(scale, kSmallestScale, kLargestScale);
    // Compared after clamping, so a request beyond a limit already reached costs no layout.
    if (scale == currentFontScale_) return;
    currentFontScale_ = scale;
    afterZoomChange();
    if (contentView_) contentView_->setNeedsDisplay();
    if (rowView_) rowView_->setNeedsDisplay();
    if (headerView_) headerView_->setNeedsDisplay();
}

void KRDataTable::afterZoomChange() {
    // Ending the focus commits an open edit before the cell moves under it.
    if (currentlyEditing()) {
        if (auto w = contentView_ ? contentView_->window() : nullptr) w->makeFirstResponder(nullptr);
        closeAllEdits();
    }
    // The cached fonts were made for the old zoom. They go before the layout and are made again on
    // next use.
    dropCachedFonts();
    adjustViewRectangles();
    fillIntoScroll();
}

void KRDataTable::magnifyWithEvent(double magnification, platform::GraphicsPoint p, double now) {
    // The scale before the event as the views show it, with the band around 1 already snapped; it
    // is compared with s1 below.
    const double s0 = fontScale();
    // A new gesture that starts in the band around 1 starts from exactly 1.
    if (s0 == 1 && now - lastModificationTime_ > 5 && currentFontScale_ != 1) currentFontScale_ = 1;
    // Noted for each event, so the pause that marks a new gesture runs from the last event and not
    // from the start of the gesture.
    lastModificationTime_ = now;
    // The exponential makes steps multiply, so +0.1 followed by -0.1 returns to the same zoom
    // unless a limit was hit.
    currentFontScale_ = std::clamp(currentFontScale_ * std::exp(magnification), kSmallestScale, kLargestScale);
    const double s1 = fontScale();
    // Inside the band the raw scale has changed but the visible one has not, so nothing is laid
    // out or drawn.
    if (s1 == s0) return;
    // Content positions grow with the zoom: at x = 300, going from 1 to 1.5 moves the point to
    // 450, so the visible part has to move by 150.
    const platform::GraphicsPoint moved{p.x / s0 * s1, p.y / s0 * s1};
    // Runs before the scrolling below, as the content needs its new size before it can be scrolled
    // to the new place.
    afterZoomChange();
    if (contentView_) {
        // Keep the content under the pointer in place.
        platform::GraphicsRect visible = contentView_->visibleRect();
        visible.x += moved.x - p.x;
        visible.y += moved.y - p.y;
        contentView_->scrollRectToVisible(visible);
        contentView_->setNeedsDisplay();
    }
    if (rowView_) rowView_->setNeedsDisplay();
    if (headerView_) headerView_->setNeedsDisplay();
}

// ---- fonts ------------------------------------------------------------------------

void KRDataTable::dropCachedFonts() {
    plainFont_ = boldFont_ = nullptr;
    // The attributes hold the fonts as well, so dropping only the two fonts would leave text drawn
    // in the old size.
    fontAttribute_ = fontAttributeRed_ = fontAttributeBold_ = fontAttributeRedBold_ = std::nullopt;
}

const platform::GraphicsFont::Ptr& KRDataTable::plainFont() {
    // If the table has no font yet, the result is null and nothing is cached, so the next call
    // tries again.
    if (!plainFont_ && DataDocumentTable::tableFont()) plainFont_ = DataDocumentTable::tableFont()->withSize(fontSize());
    return plainFont_;
}

const platform::GraphicsFont::Ptr& KRDataTable::boldFont() {
    if (!boldFont_ && DataDocumentTable::boldTableFont())
        boldFont_ = DataDocumentTable::boldTableFont()->withSize(fontSize());
    return boldFont_;
}

const KRCellTextAttributes& KRDataTable::fontAttribute() {
    // The reference points into the cache and holds only until dropCachedFonts empties it. A later
    // call can change the colour behind it.
    return attributes(fontAttribute_, plainFont(), platform::InterfaceColor::CellText);
}

const KRCellTextAttributes& KRDataTable::fontAttributeRed() {
    return attributes(fontAttributeRed_, plainFont(), platform::InterfaceColor::ErrorText);
}

const KRCellTextAttributes& KRDataTable::fontAttributeBold() {
    return attributes(fontAttributeBold_, boldFont(), platform::InterfaceColor::CellText);
}

const KRCellTextAttributes& KRDataTable::fontAttributeRedBold() {
    return attributes(fontAttributeRedBold_, boldFont(), platform::InterfaceColor::ErrorText);
}

// ---- lookups ----------------------------------------------------------------------

const std::vector<KRDataTable::Edges>& KRDataTable::divisions() const {
    // Before any layout one provisional division is made, so a caller that asks early still finds
    // an entry 0.
    if (!divisions_) divisions_ = std::vector<Edges>{{0, 200, 200}};
    return *divisions_;
}

platform::GraphicsRect KRDataTable::columnRect(int64_t column, double y, double height) const {
    // A column outside the table gives an empty rectangle and not an error.
    if (column < 0 || column >= numberOfColumns()) return {};
    const double s = fontScale();
    // The edges are stored without zoom: left 100 and right 180 at scale 1.5 give x = 150 and a
    // width of 120.
    return {left(column) * s, y, (right(column) - left(column)) * s, height};
}

int64_t KRDataTable::numberOfRows() const { return dataTable_ ? dataTable_->numberOfRowsDisplayedInTable() : 0; }

std::optional<std::vector<int64_t>> KRDataTable::rowMap() const {
    // No value means that no search is active and display rows are data rows. An empty list is
    // something else: the search is active and shows no row. The list is returned by value, so
    // loops should keep it in a local.
    if (!dataTable_ || !dataTable_->searchIsActive()) return std::nullopt;
    return dataTable_->mapDisplayedRowToUnderlyingRow();
}

AmbrelColumn* KRDataTable::underlyingColumnFor(int64_t displayColumn) const {
    // Also covers the time before the layout, when the lookup is empty; callers must expect null.
    if (!dataTable_ || displayColumn < 0 || displayColumn >= int64_t(displayColumnToDataColumn_.size()))
        return nullptr;
    return dataTable_->columnNumber(displayColumnToDataColumn_[size_t(displayColumn)]);
}

int64_t KRDataTable::underlyingRowFor(int64_t displayRow) const {
    if (!dataTable_ || displayRow < 0 || displayRow == kNotFound) return kNotFound;
    return dataTable_->mapSelectedRowToUnderlyingRow(displayRow);
}

std::string KRDataTable::nameOfColumn(int64_t displayColumn) const {
    AmbrelColumn* c = underlyingColumnFor(displayColumn);
    // A missing column and a column without a name both give an empty string.
    return c ? c->name().value_or(std::string()) : std::string();
}

int64_t KRDataTable::displayColumnOf(int64_t dataColumn) const {
    // Answers -1 and not kNotFound when there is no such column, so callers test for a negative
    // value.
    if (dataColumn < 0 || dataColumn >= int64_t(dataColumnToDisplayedColumn_.size())) return -1;
    return dataColumnToDisplayedColumn_[size_t(dataColumn)];
}

platform::ClipView* KRDataTable::contentClip() const {
    // The cast gives null when the view has no parent or sits in something other than a clip view,
    // so callers check before scrolling.
    return contentView_ ? dynamic_cast<platform::ClipView*>(contentView_->superview()) : nullptr;
}

platform::ClipView* KRDataTable::rowClip() const {
    return rowView_ ? dynamic_cast<platform::ClipView*>(rowView_->superview()) : nullptr;
}

platform::ClipView* KRDataTable::headerClip() const {
    return headerView_ ? dynamic_cast<platform::ClipView*>(headerView_->superview()) : nullptr;
}

// ---- small services ----

std::string KRDataTable::stringForColumnRow(int64_t column, int64_t row) {
    return "row = " + std::to_string(row) + ", col = " + std::to_string(column);
}

void KRDataTable::prepareTextDrawing() {
    // Every printable character once; numbers and row numbers pair their digits and signs.
    std::string printable;
    // Runs from the space to the tilde, 95 characters; 0x7f is a control character and is left
    // out.
    for (char c = 0x20; c < 0x7f; ++c) printable.push_back(c);
    for (const auto& font : {DataDocumentTable::tableFont(), DataDocumentTable::boldTableFont()})
        if (font)
            if (const auto atSize = font->withSize(11))
                platform::prepareTextRuns(*atSize, printable, "0123456789.,-+eE", {1.0, 2.0});
    // The row numbers' formatter: the locale's number data is read when it is first made.
    VQNumberFormatter::convertToLocalizedCount(1);
}

void KRDataTable::redrawRowNameInTable() {
    if (topLeftCorner_) topLeftCorner_->setNeedsDisplay();
}

void KRDataTable::hitSpaceBar() {
    if (dataTable_)
        platform::NotificationCenter::defaultCenter().post(DataDocumentTable::kToggleQuickLookNotification, dataTable_);
}

std::string KRDataTable::documentColumnType() const {
    KRDocumentLink* document = dataTable_ ? dataTable_->document() : nullptr;
    // Without a document the serial number 0 is passed.
    return KRColumnSelectorController::documentColumnType(document ? document->documentSerialNumber() : 0);
}

KRColumnLink* KRDataTable::columnOfDragSelection() const {
    const IndexSet columns = columnIndicesSelected();
    if (!dataTable_ || columns.empty()) return nullptr;
    // The set is ordered, so this is the lowest data column selected: 3 out of {3, 7}. If the row
    // numbers are selected it is column 0.
    return dataTable_->columnNumber(*columns.begin());
}

// ---- the help note of a new, empty table ----

namespace {
std::function<void()>& examplesHook() {
    // Made on first use and shared by every grid, so the hooks are set once for the program and
    // not for each table.
    static std::function<void()> hook;
    return hook;
}
std::function<void()>& manualHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void KRDataTable::setHelpHooks(std::function<void()> examples, std::function<void()> manual) {
    examplesHook() = std::move(examples);
    manualHook() = std::move(manual);
}

void KRDataTable::addHelp() {
    // The note is added once per controller, and only to a content view without subviews. The flag
    // is set after the note is in place, so a call that came too early can be repeated.
    if (!contentView_ || !contentView_->subviews().empty() || newUserInfoDisplayed_) return;
    auto note = std::make_shared<KRDataTableHelpNote>(*this);
    note->setFrameOrigin({0, 0});
    contentView_->addSubview(note);
    newUserInfoDisplayed_ = true;
}

void KRDataTable::turnAutomaticPostItsOff(platform::Button& control) { KRHelpNoteView::showNotesSwitched(&control); }

void KRDataTable::showOnlineHelp() { platform::Workspace::openURL(KRDataTableHelpNote::kCommunityURL); }

void KRDataTable::showExamples() {
    // Calling an empty std::function throws, so without a hook the request is simply dropped.
    if (examplesHook()) examplesHook()();
}

void KRDataTable::showManual() {
    if (manualHook()) manualHook()();
}

// ---- the document's action menu ----

namespace {
KRDataTable::GearMenuProvider& gearMenuProvider() {
    // One provider serves all grids; setting a new one replaces it for those already open.
    static KRDataTable::GearMenuProvider provider;
    return provider;
}
}  // namespace

void KRDataTable::setGearMenuProvider(GearMenuProvider provider) { gearMenuProvider() = std::move(provider); }

std::shared_ptr<platform::Menu> KRDataTable::gearMenuFor(platform::View* view) const {
    KRDocumentLink* document = dataTable_ ? dataTable_->document() : nullptr;
    // Both a document and a provider are needed; otherwise the caller gets null and has no menu to
    // show.
    if (!document || !gearMenuProvider()) return nullptr;
    return gearMenuProvider()(document, view);
}
