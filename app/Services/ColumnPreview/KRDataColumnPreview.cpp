/*
 * Runs the Quick Look panel that draws a document's selected columns through a template.
 * Notifications and the space bar lead to toggleQuickLook, which builds the window, view and
 * controller or takes them down together. While the panel is open, updateQuickLook guards a call
 * to fill, which picks a template, loads it into the controller, copies the columns in and
 * attaches the drawing view. The document being shown is remembered in theDoc_, which must be
 * dropped when that document closes.
 */
#include "app/Services/ColumnPreview/KRDataColumnPreview.h"

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/DataDocumentTable+QuickLook.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Services/MBSources/MBController.h"
#include "app/Foundation/Utilities/Dependency/KRDependencyBase.h"
#include "app/Foundation/Views/KRDrawingView.h"
#include "app/Services/ColumnPreview/KRDataColumnPreviewContent.h"
#include "platform/RunLoop/RunLoop.h"
#include "platform/UI/Event.h"

// With the panel open, the space bar closes it, since toggleQuickLook handles an existing window
// before it looks at the document.
void KRDataColumnPreviewPanel::keyDown(const platform::Event& event) {
    if (event.keyCode == platform::KeyCode::kSpace && delegate_) delegate_->toggleQuickLook(nullptr);
}

void KRDataColumnPreview::installInApplication() {
    VQAmbrelApp::setQuickLookMaker([] { return std::make_unique<KRDataColumnPreview>(); });
}

KRDataColumnPreview::KRDataColumnPreview() {
    openButton_->setEnabled(false);
    openButton_->setTitle("Open");
    openButton_->setBordered(true);
    openButton_->setTarget(this);
    openButton_->setAction("openScript:");
    auto& center = platform::NotificationCenter::defaultCenter();
    tokens_.push_back(center.addObserver(this, "ClosingDataDocument", nullptr,
                                         [this](const platform::Notification& notice) { closingDocument(notice.object); }));
    tokens_.push_back(center.addObserver(this, DataDocumentTable::kToggleQuickLookNotification, nullptr,
                                         [this](const platform::Notification& notice) {
                                             if (AmbrelDocument* doc = documentOf(notice.object)) toggleQuickLook(doc);
                                         }));
    tokens_.push_back(center.addObserver(this, DataDocumentTable::kUpdateQuickLookNotification, nullptr,
                                         [this](const platform::Notification& notice) {
                                             if (AmbrelDocument* doc = documentOf(notice.object)) updateQuickLook(doc);
                                         }));
}

// The cast is unchecked, so this may only be given the sender of the two Quick Look notices, which
// is a table. The closing notice carries the document itself and does not come through here.
AmbrelDocument* KRDataColumnPreview::documentOf(const void* table) {
    const auto* sender = static_cast<const DataDocumentTable*>(table);
    return sender ? dynamic_cast<AmbrelDocument*>(sender->document()) : nullptr;
}

void KRDataColumnPreview::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "openScript:") openScript();
}

// The delayed key handling, the button's target and the observers all refer to this object, so
// they are undone before its members go. The controller likewise lets go of the drawing view
// first.
KRDataColumnPreview::~KRDataColumnPreview() {
    platform::RunLoop::main().cancelPrevious(this);
    openButton_->setTarget(nullptr);
    for (auto token : tokens_) platform::NotificationCenter::defaultCenter().removeObserver(token);
    if (controller_) controller_->setDrawingView(nullptr);
}

std::vector<AmbrelColumn*> KRDataColumnPreview::whatToPutInQuickLook(DataDocumentTable& table) {
    return KRTableQuickLook::whatToPutInQuickLook(table);
}

// The order of the tests decides: a column that is both text and number counts as text, in line
// with copyColumn, which takes as numbers only columns that are not text.
KRColumnLook::Kind KRDataColumnPreview::kindOf(AmbrelColumn& column) {
    if (column.isRowNumberColumn()) return KRColumnLook::Kind::RowNumber;
    if (column.isStringColumn()) return KRColumnLook::Kind::Text;
    if (column.isNumberColumn()) return KRColumnLook::Kind::Number;
    return KRColumnLook::Kind::Other;
}

void KRDataColumnPreview::toggleQuickLook(AmbrelDocument* document) {
    // A window its close box closed is let go of first.
    if (window_ && window_->isClosed()) windowShouldClose();
    if (window_) {
        window_->close();
        windowShouldClose();
        return;
    }
    AmbrelDocument* doc = findDocument(document);
    if (!doc) return;
    const std::vector<AmbrelColumn*> columns = whatToPutInQuickLook(doc->dataTable());
    // The row-number column on its own gives nothing to draw, so no window is made.
    if (columns.empty() || (columns.size() == 1 && columns.front()->isRowNumberColumn())) return;
    window_ = std::make_shared<KRDataColumnPreviewPanel>();
    window_->setFrame(kWindowFrame);
    window_->setFloatingPanel(true);
    window_->setTitle("Quick Look");
    window_->setShowsMenuBar(false);  // the application's menus are the document windows'
    window_->setDelegate(this);
    drawingView_ = std::make_unique<KRDrawingView>(KRSize{kWindowFrame.width, kWindowFrame.height});
    // The space bar is taken after the key's handling: the window it came to goes.
    auto content = std::make_shared<KRDataColumnPreviewContent>(*drawingView_, openButton_, [this](const platform::Event& event) {
        // Handling the key at once could destroy the window while it is still dispatching that
        // key. Passing this as the owner lets the destructor cancel the call, and the window is
        // tested again because it may have gone by then.
        platform::RunLoop::main().performAfterDelay(
            [this, event] {
                if (window_) window_->keyDown(event);
            },
            platform::RunLoop::Clock::duration::zero(), this);
    });
    content->setFrame({0, 0, kWindowFrame.width, kWindowFrame.height});
    openButton_->setFrame({kWindowFrame.width - 92, 8, 80, 28});
    window_->setContentView(content);
    // The controller must exist before the first update, because fill uses it without testing it;
    // the window must be set too, or updateQuickLook returns at once.
    controller_ = MBController::createEmpty();
    updateQuickLook(doc);
    window_->orderFront();
    window_->makeFirstResponder(window_->contentView().get());
}

void KRDataColumnPreview::clearPreview() {
    if (controller_) controller_->setDrawingView(nullptr);
    if (drawingView_) {
        drawingView_->setGraphic(nullptr);
        drawingView_->setNeedsDisplay(true);
    }
    openButton_->setEnabled(false);
}

void KRDataColumnPreview::updateQuickLook(AmbrelDocument* document) {
    // Loading a template and copying columns can raise selection notices that lead back here; the
    // flag stops such a nested refill. openScript sets the same flag while it opens the template
    // as a document.
    if (!window_ || filling_) return;
    filling_ = true;
    fill(findDocument(document));
    filling_ = false;
    if (const std::shared_ptr<platform::View>& content = window_->contentView()) content->setNeedsDisplay();
}

// Each way out before the end clears the preview, so the button is enabled and the view attached
// only when a template was found, loaded and filled with every chosen column.
void KRDataColumnPreview::fill(AmbrelDocument* doc) {
    theDoc_ = doc;
    const std::vector<AmbrelColumn*> shown = doc ? whatToPutInQuickLook(doc->dataTable()) : std::vector<AmbrelColumn*>{};
    std::vector<KRColumnLook::Kind> kinds;
    for (AmbrelColumn* c : shown) kinds.push_back(kindOf(*c));
    const KRColumnLook::Choice choice = KRColumnLook::choose(kinds);
    nameOfController_.reset();
    if (!choice.templateName) {
        clearPreview();
        return;
    }
    // A template the bundle lacks is reported by the controller; nothing shows.
    nameOfController_ = MBController::resolveScriptNameInBundle(*choice.templateName);
    if (!nameOfController_ || !controller_->replaceWithFile(*nameOfController_)) {
        nameOfController_.reset();
        clearPreview();
        return;
    }
    std::vector<AmbrelColumn*> columns;
    // The template's order replaces the selection's: for row number, text, number the choice holds
    // only position 2, so the number column comes first here and is copied into the template's
    // column 1, after its own row-number column.
    for (size_t i : choice.columns) columns.push_back(shown[i]);
    // These changes come from outside an undo stream.
    KRDependencyBase::setShouldExpectChanges(true);
    const bool fitted = copyDataIntoController(columns);
    KRDependencyBase::setShouldExpectChanges(false);
    if (!fitted) {
        clearPreview();
        return;
    }
    openButton_->setEnabled(true);
    controller_->setDrawingView(drawingView_.get());
}

// Only a change to another document refills the preview; returning to the one already shown costs
// nothing.
void KRDataColumnPreview::windowDidBecomeKey(AmbrelDocument* document) {
    if (window_ && document && document != theDoc_) updateQuickLook(document);
}

void KRDataColumnPreview::closingDocument(const void* document) {
    // The pointers are only compared, so the closing document is not touched. Forgetting it keeps
    // copyDataIntoController, which tests theDoc_, from reaching a document that has gone.
    if (!document || document != theDoc_) return;
    theDoc_ = nullptr;
    clearPreview();
}

// Takes the panel's parts down, whether called as the window's delegate or directly after close().
// A second call finds no window and returns at once. The controller is detached from the drawing
// view before either is released, and the delegate is cleared before the window is let go.
bool KRDataColumnPreview::windowShouldClose() {
    if (!window_) return true;
    if (drawingView_) drawingView_->setScalesOnResize(true);
    if (controller_) controller_->setDrawingView(nullptr);
    const platform::GraphicsRect frame = window_->frame();
    window_->setFrame({frame.x, frame.y, 40, 40});
    controller_.reset();
    window_->setDelegate(nullptr);
    window_.reset();
    drawingView_.reset();
    openButton_->setEnabled(false);
    return true;
}
