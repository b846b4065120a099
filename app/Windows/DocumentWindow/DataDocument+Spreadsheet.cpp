// The table pane shows the document's data table as the spreadsheet. This
// module lies above both the window and the spreadsheet, so it is where the
// spreadsheet learns what belongs to the document: the table's gear menu and
// the pictures of the column types.
#include <algorithm>
#include <memory>
#include <optional>

#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/Spreadsheet/KRColumnTypeIcons.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTable.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableBar.h"
#include "app/Model/DataTable/Spreadsheet/KRDataTableViews.h"
#include "app/Document/AmbrelDocument.h"
#include "app/Windows/DocumentWindow/DataDocument.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/UI/Menu.h"

namespace {

// What every spreadsheet of the program shares; set again for each window, the icons drawn once.
void giveSpreadsheetsTheDocumentsParts() {
    KRDataTable::setGearMenuProvider([](KRDocumentLink* link, platform::View*) -> std::shared_ptr<platform::Menu> {
        auto* document = dynamic_cast<AmbrelDocument*>(link);
        if (!document) return nullptr;
        std::shared_ptr<platform::Menu> menu = document->gearMenu();
        // Its items are enabled as the menu bar's same items are.
        if (auto* shown = dynamic_cast<DataDocument*>(document->windowModel()))
            for (const std::shared_ptr<platform::MenuItem>& item : menu->items())
                if (!item->isSeparator() && !item->target() && !item->action().empty())
                    if (std::optional<bool> enabled = shown->validateMenuItem(*item)) item->setEnabled(*enabled);
        return menu;
    });
    if (KRDataTableColumnHeaderView::headerIcons().empty())
        KRDataTableColumnHeaderView::setHeaderIcons(KRColumnTypeIcons::make());
}

}  // namespace

void DataDocument::placeSpreadsheet() {
    if (spreadsheet_) return;
    giveSpreadsheetsTheDocumentsParts();
    spreadsheet_ = std::make_unique<KRDataTable>();
    DataDocumentTable& table = document_.dataTable();
    spreadsheet_->setDataTable(&table);
    spreadsheetViews_ = std::make_unique<KRDataTableViews>(KRDataTableViews::makeIn(*spreadsheet_, *table_));
    // The plus and gear buttons and the find field below the cells, so
    // that the cells keep their place in the pane.
    tableBar_ = std::make_shared<KRDataTableBar>(*spreadsheet_);
    table_->addSubview(tableBar_);
    layOutTablePane();
    // The pane's own size changes (splits, the full-screen tab, swapping
    // with the command list) re-lay the views out, keeping what is in view.
    table_->setPostsFrameChangedNotifications(true);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::View::kFrameDidChangeNotification, table_.get(),
        [this](const platform::Notification&) { layOutTablePane(); });
    // The table's coalesced synchronisation hands the grid its columns and row count.
    table.syncDataTable();
}

void DataDocument::layOutTablePane() {
    if (!spreadsheetViews_ || !tableBar_) return;
    const double bar = std::min(KRDataTableBar::kHeight, table_->height());
    tableBar_->setFrame({0, 0, table_->width(), bar});
    spreadsheetViews_->container->setFrameAndAdjust({0, bar, table_->width(), table_->height() - bar});
}

bool DataDocument::focusFindField() {
    if (!tableBar_) return false;
    window_->makeFirstResponder(&tableBar_->findField());
    return true;
}

void DataDocument::takeDownSpreadsheet() {
    if (!spreadsheet_) return;
    if (tableBar_) tableBar_->removeFromSuperview();
    tableBar_.reset();
    spreadsheet_->disconnectUI();
    spreadsheet_->setDataTable(nullptr);
    if (spreadsheetViews_) {
        spreadsheetViews_->container->setDataTable(nullptr);
        spreadsheetViews_->container->removeFromSuperview();
    }
    spreadsheetViews_.reset();
    spreadsheet_.reset();
}

platform::View* DataDocument::viewWhereDataTableIsDisplayed() const {
    if (spreadsheetViews_) return spreadsheetViews_->content.get();
    return inFullScreenMode_ && tabTable_ ? tabTable_.get() : table_.get();
}
