// The box plot's settings panel as a model, made with the command's row and
// let go with it: the page of the type view, which of the point size, pen
// width and colour inputs the display type uses, and the full statistics
// table's columns, one per percentage after the fixed ones, brought up to
// date when the document asks its listeners. The panel builder lays out
// what the model says (the kind's layout reads its governors from here).
#include "app/Graphs/Commands/Box/KRBoxCommand.h"
#include "app/Graphs/Commands/Markers/KRPointsMarkers.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"

void KRBoxCommand::loadRowTemplate(Row& row) {
    KRDrawingCommand::loadRowTemplate(row);
    if (panelExists()) return;
    Panel panel;
    panel.fullTableColumns = fixedFullTableColumns();
    panel_ = std::move(panel);
    propertyTableUpToDate_ = true;
    fullTableUpToDate_ = false;
    // The row shows the icon beside the panel.
    makeIconView();
    updateIcon();
    updateTypeView();
    updateViewIfNeeded();
}

std::vector<KRBoxCommand::TableColumn> KRBoxCommand::fixedFullTableColumns() {
    std::vector<TableColumn> columns;
    for (const char* name : {"Location", "#", "Minimum", "1st Quartile", "Median", "Mean", "3rd Quartile", "Maximum",
                             "IQR"})
        columns.push_back({name, name});
    return columns;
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
    if (panelExists() || viewExists()) disconnectUI();
}

const char* KRBoxCommand::typePageTitle(int page) { return page == kProbabilityPage ? "Probability" : "Other"; }

int KRBoxCommand::typePage() const { return boxType() == kProbabilityHistogram ? kProbabilityPage : kOtherPage; }

KRBoxCommand::ShownInputs KRBoxCommand::shownInputs() const {
    const bool byScheme = fillVariable_->selectedColumn() && fillScheme_->variable();
    ShownInputs shown;
    switch (boxType()) {
        case kBoxAndWhisker:
            shown.pointSize = true;
            break;
        case kPoints: {
            const int32_t marker = pointType_->whichTagSelected();
            const bool line = KRPointsMarkers::typeHasLine(marker), fill = KRPointsMarkers::typeHasFill(marker);
            shown.pointSize = true;
            shown.penWidth = line;
            shown.pointFillColor = fill && !byScheme;
            shown.lineColor = !(byScheme && (!line || !fill));
            break;
        }
        case kInterval: {
            const bool none = intervalPointOption_->whichTagSelected() == 3;
            const int32_t marker = intervalPoint_->whichTagSelected();
            shown.pointSize = !none;
            shown.penWidth = !none && (KRPointsMarkers::typeHasLine(marker) || intervalLine_->lineStyleSpecified());
            shown.pointFillColor = !none && KRPointsMarkers::typeHasFill(marker) && !byScheme;
            shown.lineColor = !none;
            break;
        }
        default:
            break;
    }
    return shown;
}

void KRBoxCommand::updateTypeView() {
    if (panel_) panel_->typePage = typePage();
}

void KRBoxCommand::updatePointAndPenView() {
    if (panel_) panel_->shown = shownInputs();
}

void KRBoxCommand::updateViewIfNeeded() {
    updateTypeView();
    updatePointAndPenView();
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
        const size_t C = kFixedFullTableColumns + names.size();
        bool changed = columns.size() != C;
        columns.resize(C, TableColumn{"-1", ""});
        for (size_t i = kFixedFullTableColumns; i < C; ++i) {
            const std::string& name = names[i - kFixedFullTableColumns];
            if (columns[i].identifier != name) changed = true;
            columns[i] = {name, name};
        }
        p.percentageColumnsAddedToFullTable = wanted;
        if (changed) ++p.fullTableReloads;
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
