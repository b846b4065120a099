#include "app/Windows/DataStore/KRGroupLinkWindow.h"

#include <algorithm>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/DataTable/DataDocumentTable.h"
#include "app/Model/DataTable/KRColumnGroupMenus.h"
#include "app/Model/DataTable/KRGroupDataLink.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "shared/VQExpression/Expression/VQExpression.h"

namespace {

constexpr double kLinkWidth = 560, kLinkHeight = 400;
constexpr double kLinkBottomRoom = 48;

platform::GraphicsRect linkDown(double x, double fromTop, double width, double height) {
    return {x, kLinkHeight - fromTop - height, width, height};
}

}  // namespace


KRDataColumnCollapserOpen* KRGroupLinkWindow::groupOfSelection(DataDocumentTable& table) {
    const std::vector<AmbrelColumn*> all = table.allColumns();
    const std::vector<AmbrelColumn*> selected = table.selectedColumns();
    const auto plain = [](AmbrelColumn* column) {
        auto* group = dynamic_cast<KRDataColumnCollapserOpen*>(column);
        return group && group->urlNameField() ? group : nullptr;
    };
    for (AmbrelColumn* column : selected)
        if (KRDataColumnCollapserOpen* group = plain(column)) return group;
    if (!selected.empty()) {
        // The groups open around the first selected column, innermost last.
        std::vector<AmbrelColumn*> open;
        for (AmbrelColumn* column : all) {
            if (column == selected.front()) break;
            if (column->collapserType() == 1) open.push_back(column);
            else if (column->collapserType() == 2 && !open.empty()) open.pop_back();
        }
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (KRDataColumnCollapserOpen* group = plain(*it)) return group;
    }
    for (AmbrelColumn* column : all)
        if (KRDataColumnCollapserOpen* group = plain(column)) return group;
    return nullptr;
}

KRDataColumnCollapserOpen* KRGroupLinkWindow::group() const {
    if (!table_ || !group_) return nullptr;
    const std::vector<AmbrelColumn*> all = table_->allColumns();
    return std::find(all.begin(), all.end(), static_cast<AmbrelColumn*>(group_)) != all.end() ? group_ : nullptr;
}

KRGroupDataLink* KRGroupLinkWindow::link() const {
    KRDataColumnCollapserOpen* shown = group();
    return shown ? dynamic_cast<KRGroupDataLink*>(shown->dataLink()) : nullptr;
}

void KRGroupLinkWindow::show(FrontTable frontTable) {
    frontTable_ = std::move(frontTable);
    table_ = frontTable_ ? frontTable_() : nullptr;
    group_ = table_ ? groupOfSelection(*table_) : nullptr;
    if (!window_ || window_->isClosed()) build();
    messageText_.clear();
    reload();
    window_->orderFront();
    window_->makeFirstResponder(content_.get());
}

void KRGroupLinkWindow::build() {
    makeWindow("Data-Store Link", kLinkWidth, kLinkHeight);

    title_ = KRPanelContent::label("", linkDown(12, 10, kLinkWidth - 24, 20));
    content_->addSubview(title_);
    const auto field = [&](const std::string& label, double fromTop, double width, const std::string& action) {
        content_->addSubview(KRPanelContent::label(label, linkDown(12, fromTop + 2, 90, 20)));
        auto made = std::make_shared<platform::TextField>();
        made->setFrame(linkDown(104, fromTop, width, 24));
        made->setTarget(this);
        made->setAction(action);
        controls_.push_back(made);
        content_->addSubview(made);
        return made;
    };
    url_ = field("URL Name", 38, kLinkWidth - 226, "urlNameChanged:");
    select_ = KRPanelContent::button("Select\u2026", linkDown(kLinkWidth - 114, 37, 102, 26), this, "selectDataObject:");
    sequence_ = field("Sequence", 70, 80, "sequenceChanged:");
    info_ = KRPanelContent::label("", linkDown(196, 72, kLinkWidth - 208, 20));
    content_->addSubview(info_);
    content_->addSubview(KRPanelContent::label("Columns of the data object", linkDown(12, 104, 300, 20)));
    const double listHeight = kLinkHeight - 126 - kLinkBottomRoom - 96;
    structure_ = std::make_shared<KRTextRowsView>();
    structure_->setFrame(linkDown(12, 126, kLinkWidth - 24, listHeight));
    structure_->setDetailColumn(260);
    structure_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (const auto& [name, detail] : structureRows())
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, name, detail});
        return rows;
    });
    structure_->setSelectionChanged([this](std::optional<int64_t>) { reload(); });
    content_->addSubview(structure_);
    message_ = KRPanelContent::label("", linkDown(12, 126 + listHeight + 6, kLinkWidth - 24, 20));
    message_->setTextColor(platform::TextColor::systemRed());
    content_->addSubview(message_);
    const double row = 126 + listHeight + 30;
    createAll_ = KRPanelContent::button("Create All Columns", linkDown(12, row, 150, 28), this, "createAllColumns:");
    createSelected_ =
        KRPanelContent::button("Create Selected Column", linkDown(170, row, 170, 28), this, "createSelectedColumns:");
    open_ = KRPanelContent::button("Open Data Object", linkDown(348, row, 140, 28), this, "openDataObject:");
    connect_ = KRPanelContent::button("Disconnect", linkDown(12, kLinkHeight - 40, 110, 28), this, "toggleConnection:");
    auto closeButton = KRPanelContent::button("Close", linkDown(kLinkWidth - 92, kLinkHeight - 40, 80, 28), this, "closeWindow:");
    for (const auto& button : {select_, createAll_, createSelected_, open_, connect_, closeButton}) {
        controls_.push_back(button);
        content_->addSubview(button);
    }
    content_->keepToTopAbove(kLinkBottomRoom);
}

std::vector<std::pair<std::string, std::string>> KRGroupLinkWindow::structureRows() const {
    std::vector<std::pair<std::string, std::string>> rows;
    KRGroupDataLink* linked = link();
    if (!linked) return rows;
    const int64_t count = linked->numberOfRowsInTableView();
    for (int64_t r = 0; r < count; ++r) {
        const std::string type = linked->tableViewObjectValue("Type", r).value_or("");
        const bool held = linked->tableViewObjectValue("Include", r).has_value();
        rows.emplace_back(linked->tableViewObjectValue("Name", r).value_or(""),
                          std::string(type == "String" ? "Text" : "Numbers") + (held ? " \u2014 in the group" : ""));
    }
    return rows;
}

std::string KRGroupLinkWindow::shownState() const {
    KRDataColumnCollapserOpen* shown = group();
    KRGroupDataLink* linked = link();
    if (!shown || !linked) return shown ? "group" : "";
    std::string state = shown->urlNameField()->stringValue() + '\n' + shown->sequenceField()->currentString() + '\n' +
                        std::to_string(linked->connectionMade()) + (linked->isLoading() ? "L" : "") +
                        (linked->isLinked() ? "O" : "") + linked->sequenceInfo() + '\n' + linked->problem() + '\n';
    for (const auto& [name, detail] : structureRows()) state += name + '\t' + detail + '\n';
    return state;
}

void KRGroupLinkWindow::follow() {
    if (isShown() && shownState() != shownState_) reload();
}

void KRGroupLinkWindow::reload() {
    if (!window_) return;
    shownState_ = shownState();
    KRDataColumnCollapserOpen* shown = group();
    KRGroupDataLink* linked = link();
    title_->setStringValue(!shown ? "The front document's table holds no column group to link."
                                  : "The data object of the group \u201C" + shown->name().value_or("") + "\u201D");
    if (!url_->isEditing()) url_->setStringValue(shown && shown->urlNameField() ? shown->urlNameField()->stringValue() : "");
    if (!sequence_->isEditing())
        sequence_->setStringValue(shown && shown->sequenceField() ? shown->sequenceField()->currentString() : "");
    const bool made = linked && linked->connectionMade() == 1;
    info_->setStringValue(!linked ? ""
                          : linked->isLoading() ? "Reading the data object\u2026"
                          : !made ? "Not connected"
                          : linked->isLinked() ? "Table " + linked->sequenceInfo()
                          : !linked->problem().empty() ? linked->problem()
                                               : "No data object is there");
    // A followed object gone is told in red.
    info_->setTextColor(linked && !linked->problem().empty() ? platform::TextColor::systemRed()
                                                             : platform::TextColor::controlText());
    url_->setEnabled(linked != nullptr);
    select_->setEnabled(linked != nullptr);
    sequence_->setEnabled(linked != nullptr);
    const bool linkedObject = linked && linked->isLinked();
    createAll_->setEnabled(linkedObject);
    createSelected_->setEnabled(linkedObject && structure_->selectedRow().has_value());
    open_->setEnabled(linkedObject && table_ && shown && KRColumnGroupMenus(*table_, *shown).linkedObjectIsOnDisk());
    connect_->setTitle(made ? "Disconnect" : "Connect");
    connect_->setEnabled(linked != nullptr);
    const int64_t rows = linked ? linked->numberOfRowsInTableView() : 0;
    if (structure_->selectedRow() && *structure_->selectedRow() >= rows) structure_->selectRow(std::nullopt);
    structure_->reload();
    message_->setStringValue(messageText_);
    content_->setNeedsDisplay();
}

void KRGroupLinkWindow::say(const std::string& message) {
    messageText_ = message;
    if (message_) message_->setStringValue(message);
}

void KRGroupLinkWindow::setURLName(const std::string& text) {
    KRDataColumnCollapserOpen* shown = group();
    if (!shown || !table_ || text == shown->urlNameField()->stringValue()) return;
    if (text.empty()) return say("Type where the data object is: a folder, ./name beside the document, http://\u2026 or dstore://\u2026");
    KRColumnGroupMenus(*table_, *shown).selectDataObject(text);
    KRGroupDataLink* linked = link();
    say(linked && !linked->isLinked() && !linked->isLoading() ? "No data object could be read from \u201C" + text + "\u201D."
                                                              : "");
}

void KRGroupLinkWindow::setSequence(const std::string& text) {
    KRDataColumnCollapserOpen* shown = group();
    KRNumberInputController* field = shown ? shown->sequenceField() : nullptr;
    if (!field || text == field->currentString()) return;
    if (!VQExpression::evaluateNumberFromString(text).isNumber())
        return say("The sequence is a number: the position of the table, from 0; \u201C" + text + "\u201D is none.");
    shown->startingAnUndoStream();
    field->setNumberStringRecordUndo(text, true);
    shown->endingAnUndoStream();
    say("");
}

void KRGroupLinkWindow::createColumns(bool selectedOnly) {
    KRGroupDataLink* linked = link();
    if (!linked || !linked->isLinked()) return say("The group is linked to no data object.");
    std::vector<int64_t> rows;
    if (selectedOnly) {
        if (!structure_->selectedRow()) return say("Select a column of the data object first.");
        rows.push_back(*structure_->selectedRow());
    }
    say(linked->createConnectedColumns(rows) > 0 ? "" : "The group holds these columns already.");
}

void KRGroupLinkWindow::connect(bool on) {
    KRDataColumnCollapserOpen* shown = group();
    if (!shown || !table_) return;
    KRColumnGroupMenus menus(*table_, *shown);
    on ? menus.connectDataObject() : menus.disconnectDataObject();
    say("");
}

void KRGroupLinkWindow::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "closeWindow:") return close();
    if (!group()) {
        say("The group is no longer in the table.");
    } else if (action == "urlNameChanged:") {
        setURLName(url_->stringValue());
    } else if (action == "sequenceChanged:") {
        setSequence(sequence_->stringValue());
    } else if (action == "createAllColumns:" || action == "createSelectedColumns:") {
        createColumns(action == "createSelectedColumns:");
    } else if (action == "toggleConnection:") {
        KRGroupDataLink* linked = link();
        connect(!(linked && linked->connectionMade() == 1));
    } else if (action == "selectDataObject:") {
        // The chosen package becomes the URL Name when the panel ends (followed then).
        if (table_) KRColumnGroupMenus(*table_, *group()).selectDataObjectFromPanel();
    } else if (action == "openDataObject:") {
        KRGroupDataLink* linked = link();
        if (linked && !KRColumnGroupMenus::openSavedDataObject(linked->connectedToURL()))
            say("The data object could not be opened.");
    }
    reload();
    if (window_) window_->makeFirstResponder(content_.get());
}
