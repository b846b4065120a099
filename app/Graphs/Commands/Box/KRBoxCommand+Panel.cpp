// The box plot's settings panel as a model: made on first use from a fresh
// twin whose views the command takes over; the page of the type view, which
// of the point size, pen width and colour inputs the display type uses, and
// the full statistics table's columns, one per percentage after the fixed
// ones, brought up to date when the document asks its listeners.
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Foundation/Views/KRColumnRowsView.h"
#include "app/Graphs/Commands/Shared/KRCommandInputViews.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/UI/PopUpButton.h"
#include "platform/UI/TabView.h"
#include "platform/UI/View.h"
#include "shared/Support/Errors/VQMessageCenter.h"

void KRBoxCommand::containingView() {
    if (panelExists()) return;
    auto twin = std::make_shared<KRBoxCommand>();
    twin->createForCommandLine();
    twin->finishConnections();
    Panel panel;
    panel.boxTypeView = std::make_shared<platform::TabView>();
    panel.boxTypeView2 = std::make_shared<platform::TabView>();
    for (const char* tab : {"Probability", "Other"}) panel.boxTypeView2->addTab(std::string(tab), tab);
    panel.viewForPointSize = std::make_shared<platform::View>();
    panel.viewForPenWidth = std::make_shared<platform::View>();
    panel.viewForColorPicker = std::make_shared<platform::View>();
    panel.fullTableColumns = fixedFullTableColumns();
    twin->panel_ = std::move(panel);
    // The fill's type menu, whose choice shows the scheme picker.
    KRGiveInputViews(twin->fillType_->fillStyle());
    // The two marker menus of the panel, listing every marker type.
    for (KRMenuInputController* markers : {twin->pointType_.get(), twin->intervalPoint_.get()}) {
        auto popUp = std::make_shared<platform::PopUpButton>();
        for (int32_t type = 1; type <= KRPointsMarkers::kLastMarkerType; ++type)
            popUp->menu()->addItem(platform::MenuItem::create(KRPointsMarkers::titleForType(type), type));
        markers->setPopUpMenu(popUp);
    }
    moveUIFrom(twin.get());
}

std::vector<KRBoxCommand::TableColumn> KRBoxCommand::fixedFullTableColumns() {
    std::vector<TableColumn> columns;
    for (const char* name : {"Location", "#", "Minimum", "1st Quartile", "Median", "Mean", "3rd Quartile", "Maximum",
                             "IQR"})
        columns.push_back({name, name});
    return columns;
}

void KRBoxCommand::moveUIFrom(KRDependencyBase* other) {
    auto* twin = KRPanelTwin(*this, other);
    if (!twin) return;
    if (twin == this) return;
    panel_ = std::move(twin->panel_);
    twin->panel_.reset();
    if (!propertyTableUpToDate_ && panel_) {
        propertyTableUpToDate_ = true;
        ++panel_->propertyTableRowCountNotices;
        ++panel_->propertyTableReloads;
        ++panel_->fullTableReloads;
    }
    // Every setting takes over its controls; the marker menus then show
    // the markers' pictures instead of their names.
    movePanelSettingsFrom(*twin);
    for (KRMenuInputController* markers : {intervalPoint_.get(), pointType_.get()})
        if (markers->popUpMenu()) KRPointsMarkers::substituteItemsInPointMenu(markers->popUpMenu()->menu().get());
    // The scheme picker shows only while "Fill" is filled by scheme.
    if (panel_ && panel_->viewForColorPicker)
        fillType_->fillStyle().setViewForTag(panel_->viewForColorPicker, kFillColorScheme);
    fullTableUpToDate_ = false;
    // The row shows the icon beside the panel.
    makeIconView();
    updateIcon();
    updateTypeView();
    updateViewIfNeeded();
    updatePointAndPenView();
}

void KRBoxCommand::disconnectUI() {
    fullTableUpToDate_ = false;
    disconnectPanelSettings();
    // The fill lets go of its controls but not of its type's pop-up.
    fillType_->fillStyle().disconnectUI();
    panel_.reset();
    statisticsView_.reset();
    statisticsRowsLaidOut_ = 0;
    groupStatisticsView_.reset();
    groupRowsLaidOut_ = 0;
    DataDrawingCommand::disconnectUI();
}

void KRBoxCommand::clearView() {
    if (panelExists()) disconnectUI();
}

void KRBoxCommand::updateTypeView() {
    if (!panel_ || !panel_->boxTypeView2) return;
    const int page = boxType() == kProbabilityHistogram ? 0 : 1;
    if (panel_->boxTypeView2->indexOfSelectedTab() != page) panel_->boxTypeView2->selectTabAtIndex(page);
}

void KRBoxCommand::updatePointAndPenView() {
    if (!panel_ || !panel_->viewForPointSize || !panel_->viewForPenWidth) return;
    const bool byScheme = fillVariable_->selectedColumn() && fillScheme_->variable();
    bool sizeHidden = true, penHidden = false, fillHidden = true, lineHidden = false;
    switch (boxType()) {
        case kBoxAndWhisker:
            sizeHidden = false;
            break;
        case kPoints: {
            const int32_t marker = pointType_->whichTagSelected();
            const bool line = KRPointsMarkers::typeHasLine(marker), fill = KRPointsMarkers::typeHasFill(marker);
            sizeHidden = false;
            penHidden = !line;
            fillHidden = !fill || byScheme;
            lineHidden = byScheme && (!line || !fill);
            break;
        }
        case kInterval: {
            const bool none = intervalPointOption_->whichTagSelected() == 3;
            const int32_t marker = intervalPoint_->whichTagSelected();
            sizeHidden = none;
            penHidden = none || (!KRPointsMarkers::typeHasLine(marker) && !intervalLine_->lineStyleSpecified());
            fillHidden = none || !KRPointsMarkers::typeHasFill(marker) || byScheme;
            lineHidden = none;
            break;
        }
        default:
            break;
    }
    if (panel_->viewForPointSize->isHidden() != sizeHidden) panel_->viewForPointSize->setHidden(sizeHidden);
    if (panel_->viewForPenWidth->isHidden() != penHidden) panel_->viewForPenWidth->setHidden(penHidden);
    pointFillColor_->setHidden(fillHidden);
    lineColor_->setHidden(lineHidden);
}

void KRBoxCommand::updateViewIfNeeded() {
    updateFullTableColumns();
    // The panel's statistics follow every change (a percentage more is a row
    // more, and a column more in the full table).
    statisticsChanged();
}

void KRBoxCommand::updateFullTableColumns() {
    if (fullTableUpToDate_ || !panel_) return;
    Panel& p = *panel_;
    const std::vector<std::string>& names = percentageNames();
    const std::optional<std::vector<std::string>> wanted =
        names.empty() ? std::nullopt : std::optional<std::vector<std::string>>(names);
    if (wanted != p.percentageColumnsAddedToFullTable) {
        std::vector<TableColumn>& columns = p.fullTableColumns;
        const size_t before = columns.size(), C = kFixedFullTableColumns + names.size();
        bool changed = before != C;
        columns.resize(std::max(C, kFixedFullTableColumns), TableColumn{"-1", ""});
        for (size_t i = kFixedFullTableColumns; i < C; ++i) {
            const std::string& name = names[i - kFixedFullTableColumns];
            if (columns[i].identifier != name) changed = true;
            columns[i] = {name, name};
        }
        p.percentageColumnsAddedToFullTable = wanted;
        if (changed) {
            ++p.fullTableReloads;
            ++p.propertyTableReloads;
        }
        if (before != C) ++p.propertyTableRowCountNotices;
    }
    fullTableUpToDate_ = true;
}

void KRBoxCommand::setDocument(KRDocumentLink* document) {
    if (listeningTo_ && listeningTo_ != document) {
        listeningTo_->removeListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
        listeningTo_ = nullptr;
    }
    KRDrawingCommand::setDocument(document);
    if (document && !listeningTo_) {
        document->addListenerForSelector(this, KRDocumentNotice::UpdateViewIfNeeded);
        listeningTo_ = document;
    }
}
