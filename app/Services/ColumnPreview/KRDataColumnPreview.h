#pragma once
// The quick look of a document's columns: a small floating window in which
// an embedded controller draws a template graph chosen by the number and
// kind of the columns selected in the table (else the shown ones), filled
// with copies of their data (only the rows a search found, except for text
// columns that keep their texts as a unique list, which go whole). Its open
// button opens the template as an untitled document holding that data. The
// application keeps one preview for its whole run. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Windows/Application/VQQuickLook.h"
#include "app/Services/ColumnPreview/KRColumnLook.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"

class AmbrelColumn;
class AmbrelDocument;
class DataDocumentTable;
class KRDataColumnPreview;
class KRDrawingView;
class MBController;
class MBDataColumn;

// The preview window ("QuickLookColumn"): the space bar toggles the preview.
class KRDataColumnPreviewPanel : public platform::Window {
public:
    KRDataColumnPreview* delegate() const { return delegate_; }
    void setDelegate(KRDataColumnPreview* delegate) { delegate_ = delegate; }
    void keyDown(const platform::Event& event);
    // Hidden while the application is not the active one.
    bool hidesOnDeactivate() const { return true; }

private:
    KRDataColumnPreview* delegate_ = nullptr;
};

class KRDataColumnPreview : public VQQuickLook, public platform::ControlTarget {
public:
    static constexpr platform::GraphicsRect kWindowFrame{100, 100, 400, 300};
    // The application's quick look is one of these.
    static void installInApplication();

    // Listens for "ClosingDataDocument", and for the table's space bar and
    // new column selections.
    KRDataColumnPreview();
    ~KRDataColumnPreview() override;
    KRDataColumnPreview(const KRDataColumnPreview&) = delete;
    KRDataColumnPreview& operator=(const KRDataColumnPreview&) = delete;

    // Closes an open preview; otherwise opens it for the document (none:
    // the one shown last), when it has columns to show other than the row
    // numbers alone.
    void toggleQuickLook(AmbrelDocument* document) override;
    // Fills an open preview for the document (none: the one shown last).
    void updateQuickLook(AmbrelDocument* document) override;
    // Copies the columns into the template's columns after the row numbers;
    // true when every one fitted (a misfit's template column is emptied).
    bool copyDataIntoController(const std::vector<AmbrelColumn*>& columns);
    // The open button: the template as a new untitled document with the
    // copied data; the preview closes. None (with a beep) without a template.
    AmbrelDocument* openScript();

    // The open button's "openScript:".
    void performAction(const std::string& action, platform::ActionSender& sender) override;

    // Another window became key; its delegate is the document when it has one.
    void windowDidBecomeKey(AmbrelDocument* document);
    void closingDocument(const void* document);
    // The window's close button; always true.
    bool windowShouldClose();

    // The selected columns with groups expanded, else the shown ones.
    static std::vector<AmbrelColumn*> whatToPutInQuickLook(DataDocumentTable& table);
    static KRColumnLook::Kind kindOf(AmbrelColumn& column);

    // ---- what is shown ----
    bool isOpen() const override { return window_ != nullptr; }
    bool isShownIn(const platform::Window* window) const override { return window && window == window_.get(); }
    const std::shared_ptr<KRDataColumnPreviewPanel>& window() const { return window_; }
    MBController* controller() const { return controller_.get(); }
    KRDrawingView* drawingView() const { return drawingView_.get(); }
    platform::Button& openButton() const { return *openButton_; }
    const std::optional<std::string>& nameOfController() const { return nameOfController_; }
    AmbrelDocument* theDoc() const { return theDoc_; }

private:
    void clearPreview();
    void fill(AmbrelDocument* document);
    // The document asked for, or the remembered one.
    AmbrelDocument* findDocument(AmbrelDocument* document) const { return document ? document : theDoc_; }

    std::shared_ptr<KRDataColumnPreviewPanel> window_;
    std::shared_ptr<MBController> controller_;
    std::unique_ptr<KRDrawingView> drawingView_;
    std::shared_ptr<platform::Button> openButton_ = std::make_shared<platform::Button>();
    std::optional<std::string> nameOfController_;
    AmbrelDocument* theDoc_ = nullptr;
    // Set while a template is read: its table's selection notices are ignored.
    bool filling_ = false;
    // The document of a table that sent a notice.
    static AmbrelDocument* documentOf(const void* table);

    std::vector<platform::NotificationCenter::Token> tokens_;
};
