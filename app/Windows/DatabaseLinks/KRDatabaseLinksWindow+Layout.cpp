// The view tree of the database-link manager: its four parts laid out
// like a dialog, each control wired to the window's actions.
#include "app/Windows/DatabaseLinks/KRDatabaseLinksWindow.h"

#include <sstream>

#include "app/Foundation/Views/KRTextRowsView.h"
#include "app/Windows/Panels/KRPanelContent.h"

namespace {

using platform::GraphicsRect;
using Field = KRDataBaseManagerWindow::Field;

constexpr double kWidth = 980, kHeight = 800;
constexpr double kLeft = 204;            // where the right part begins, right of the links
constexpr double kLabel = 112;           // the width of a label before its field
constexpr double kSecondColumn = 584;    // the second column of fields
constexpr double kLine = 28;             // from one line of fields to the next
constexpr double kBottomRoom = 48;       // the buttons along the bottom, and the window's menu bar

// A rectangle given by its distance down from the top of the content.
GraphicsRect down(double x, double fromTop, double width, double height) {
    return {x, kHeight - fromTop - height, width, height};
}

double line(int n) { return 36 + n * kLine; }

std::shared_ptr<platform::TextField> label(const std::string& text, const GraphicsRect& frame) {
    return KRPanelContent::label(text, frame);
}

std::shared_ptr<KRTextRowsView> list(const GraphicsRect& frame, double detailColumn) {
    auto rows = std::make_shared<KRTextRowsView>();
    rows->setFrame(frame);
    rows->setDetailColumn(detailColumn);
    return rows;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string one;
    while (std::getline(in, one)) lines.push_back(one);
    return lines;
}

}  // namespace

// ---- the view tree ---------------------------------------------------------------------------------

std::shared_ptr<platform::TextField> KRDatabaseLinksWindow::field(Field f, const GraphicsRect& frame, bool secure) {
    auto made = std::make_shared<platform::TextField>();
    made->setFrame(frame);
    made->setSecure(secure);
    made->setTarget(this);
    made->setAction("fieldEdited:");
    made->setTag(static_cast<int>(f));
    fields_[static_cast<size_t>(f)] = made;
    controls_.push_back(made);
    content_->addSubview(made);
    return made;
}

void KRDatabaseLinksWindow::build() {
    makeWindow("Database Links", kWidth, kHeight);

    content_->addSubview(label("Links", down(12, 10, 180, 20)));
    links_ = list(down(12, 34, 180, kHeight - 34 - kBottomRoom - 24), 0);
    links_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (const auto& link : model_->databaseList()) {
            const platform::PropertyList* name = link.get("Name");
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, name && name->isString() ? name->asString() : "", {}});
        }
        return rows;
    });
    links_->setSelectionChanged([this](std::optional<int64_t> row) {
        if (!row || *row == model_->selectedDatabaseNumber()) return;
        model_->selectDatabase(static_cast<int32_t>(*row));
        showFields();
    });
    content_->addSubview(links_);
    const struct { const char* title; const char* action; double x; } linkButtons[] = {
        {"Add Link", "addDatabase:", 12}, {"Remove", "removeDatabase:", 104}};
    for (const auto& b : linkButtons) {
        auto button = KRPanelContent::button(b.title, down(b.x, kHeight - 46, 88, 28), this, b.action);
        controls_.push_back(button);
        content_->addSubview(button);
    }
    buildLinkPart();
    buildInstallPart();
    buildListsPart();
    buildLogPart();
    auto closeButton = KRPanelContent::button("Close", down(kWidth - 92, kHeight - 40, 80, 28), this, "closeWindow:");
    controls_.push_back(closeButton);
    content_->addSubview(closeButton);
    content_->keepToTopAbove(kBottomRoom);
    content_->linkFieldsInOrder();
}

void KRDatabaseLinksWindow::buildLinkPart() {
    content_->addSubview(label("Link name", down(kLeft, line(-1), kLabel, 22)));
    linkName_ = std::make_shared<platform::TextField>();
    linkName_->setFrame(down(kLeft + kLabel, line(-1), 250, 22));
    linkName_->setTarget(this);
    linkName_->setAction("renameDatabase:");
    controls_.push_back(linkName_);
    content_->addSubview(linkName_);
    content_->addSubview(label("Script address", down(kLeft, line(0), kLabel, 22)));
    field(Field::PHP, down(kLeft + kLabel, line(0), 520, 22));
    reload_ = KRPanelContent::button("Reload", down(kLeft + kLabel + 530, line(0) - 3, 90, 28), this, "reloadInformation:");
    controls_.push_back(reload_);
    content_->addSubview(reload_);
    content_->addSubview(label("Master secret", down(kLeft, line(1), kLabel, 22)));
    field(Field::MasterSecret, down(kLeft + kLabel, line(1), 250, 22), true);
    status_ = label("", down(kLeft + kLabel + 262, line(1), 400, 22));
    content_->addSubview(status_);
    messages_[0] = label("", down(kLeft, line(2), kWidth - kLeft - 12, 20));
    content_->addSubview(messages_[0]);
}

void KRDatabaseLinksWindow::buildInstallPart() {
    content_->addSubview(label("Install the link script by FTP, for this database account:",
                               down(kLeft, line(3), kWidth - kLeft - 12, 20)));
    const double wide = kSecondColumn - kLeft - kLabel - 12, second = kWidth - kSecondColumn - kLabel - 12;
    const struct {
        const char* title;
        Field field;
        bool secure;
        bool right;
        int row;
    } fields[] = {
        {"FTP host", Field::FTPAddress, false, false, 4},       {"FTP account", Field::FTPName, false, true, 4},
        {"FTP password", Field::FTPPassword, true, false, 5},   {"Remote path", Field::FTPPath, false, true, 5},
        {"Database host", Field::DatabaseHost, false, true, 6}, {"Database name", Field::DatabaseName, false, false, 7},
        {"Database user", Field::DatabaseUser, false, true, 7}, {"DB password", Field::DatabasePassword, true, false, 8},
    };
    for (const auto& f : fields) {
        const double x = f.right ? kSecondColumn : kLeft;
        content_->addSubview(label(f.title, down(x, line(f.row), kLabel, 22)));
        field(f.field, down(x + kLabel, line(f.row), f.right ? second : wide, 22), f.secure);
    }
    content_->addSubview(label("Database type", down(kLeft, line(6), kLabel, 22)));
    databaseType_ = std::make_shared<platform::PopUpButton>();
    databaseType_->setFrame(down(kLeft + kLabel, line(6) - 1, wide, 24));
    for (const std::string& type : KRDataBaseManagerWindow::databaseTypes()) databaseType_->addItemWithTitle(type);
    databaseType_->setTarget(this);
    databaseType_->setAction("databaseTypeChosen:");
    controls_.push_back(databaseType_);
    content_->addSubview(databaseType_);
    install_ = KRPanelContent::button("Install Script", down(kSecondColumn, line(8) - 3, 130, 28), this, "uploadLink:");
    controls_.push_back(install_);
    content_->addSubview(install_);
    uploadStatus_ = label("", down(kSecondColumn + 140, line(8), kWidth - kSecondColumn - 152, 22));
    content_->addSubview(uploadStatus_);
    messages_[1] = label("", down(kLeft, line(9), kWidth - kLeft - 12, 20));
    content_->addSubview(messages_[1]);
}

void KRDatabaseLinksWindow::buildListsPart() {
    const double top = line(10) + 4, height = 170, gap = 12;
    const double width = (kWidth - kLeft - 12 - 2 * gap) / 3;
    const double xTables = kLeft, xColumns = kLeft + width + gap, xUsers = kLeft + 2 * (width + gap);
    content_->addSubview(label("Tables (✓ the selected users may read it)", down(xTables, top, width, 20)));
    content_->addSubview(label("Columns of the selected table", down(xColumns, top, width, 20)));
    content_->addSubview(label("Users and their secrets", down(xUsers, top, width - 96, 20)));
    // The secret goes to the clipboard, never onto the screen.
    auto copy = KRPanelContent::button("Copy Secret", down(xUsers + width - 94, top - 3, 94, 24), this, "copySecret:");
    controls_.push_back(copy);
    content_->addSubview(copy);
    tables_ = list(down(xTables, top + 22, width, height), width - 30);
    tables_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r < model_->numberOfTableRows(); ++r) {
            const int state = model_->includeState(r);
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, model_->tablesThatAreListed()[size_t(r)],
                            state == 1 ? "✓" : state == -1 ? "–" : ""});
        }
        return rows;
    });
    tables_->setSelectionChanged([this](std::optional<int64_t>) {
        model_->setSelectedTables(tables_->selectedRows());
        shown_.clear();
    });
    columns_ = list(down(xColumns, top + 22, width, height), width * 0.55);
    columns_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r < model_->numberOfColumnRows(); ++r) {
            const std::string key = model_->columnCell("Key", r);
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, model_->columnCell("Name", r),
                            model_->columnCell("Type", r) + (key.empty() ? "" : ", key")});
        }
        return rows;
    });
    users_ = list(down(xUsers, top + 22, width, height), width * 0.5);
    users_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r + 1 < model_->numberOfUserRows(); ++r)
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, model_->userCell("Name", r),
                            hidden(model_->userCell("Secret", r))});
        return rows;
    });
    users_->setSelectionChanged([this](std::optional<int64_t>) {
        model_->setSelectedUsers(users_->selectedRows());
        shown_.clear();
    });
    // A double click on a user puts its name into the name field, to be renamed.
    users_->setActivated([this](int64_t row) { userChosenForRenaming(row); });
    // Shift-click and Ctrl-click choose several users or tables.
    for (const auto& rows : {tables_, users_}) rows->setAllowsMultipleSelection(true);
    for (const auto& rows : {tables_, columns_, users_}) content_->addSubview(rows);

    const double below = top + 22 + height + 6;
    include_ = std::make_shared<platform::Button>();
    include_->setImageName("Check Box");
    include_->setTitle("The selected users may read the selected tables");
    include_->setFrame(down(xTables, below, 2 * width, 22));
    include_->setTarget(this);
    include_->setAction("includeChanged:");
    controls_.push_back(include_);
    content_->addSubview(include_);
    // Add User and Rename take the name typed here.
    newUser_ = std::make_shared<platform::TextField>();
    newUser_->setFrame(down(xUsers, below, width, 22));
    content_->addSubview(newUser_);
    const struct { const char* title; const char* action; double x, width; } userButtons[] = {
        {"Add User", "addUser:", xUsers, 80}, {"Rename", "renameUser:", xUsers + 83, 78},
        {"Remove", "removeUser:", xUsers + 164, width - 164}};
    for (const auto& b : userButtons) {
        auto button = KRPanelContent::button(b.title, down(b.x, below + 24, b.width, 24), this, b.action);
        controls_.push_back(button);
        content_->addSubview(button);
    }
    messages_[2] = label("", down(kLeft, below + 26, xUsers - kLeft - 12, 20));
    content_->addSubview(messages_[2]);
}

void KRDatabaseLinksWindow::buildLogPart() {
    const double top = line(10) + 4 + 22 + 170 + 6 + 54;
    logRequests_ = std::make_shared<platform::Button>();
    logRequests_->setImageName("Check Box");
    logRequests_->setTitle("Log requests");
    logRequests_->setFrame(down(kLeft, top, 140, 22));
    logRequests_->setTarget(this);
    logRequests_->setAction("toggleLogRequests:");
    controls_.push_back(logRequests_);
    content_->addSubview(logRequests_);
    auto clear = KRPanelContent::button("Clear", down(kLeft + 150, top - 3, 80, 28), this, "clearLog:");
    resend_ = KRPanelContent::button("Resend", down(kLeft + 236, top - 3, 80, 28), this, "getRequest:");
    for (const auto& button : {clear, resend_}) {
        controls_.push_back(button);
        content_->addSubview(button);
    }
    const double listHeight = kHeight - top - 26 - kBottomRoom - 24;
    const double logWidth = (kWidth - kLeft - 12) * 0.62;
    log_ = list(down(kLeft, top + 26, logWidth, listHeight), 190);
    log_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (int64_t r = 0; r < model_->numberOfLogRows(); ++r) {
            std::string when = model_->logCell("Time", r) + "  " + model_->logCell("Duration", r);
            const std::string failed = model_->logCell("Worked", r);
            when += "  " + (failed.empty() ? model_->logCell("Size", r) : failed);
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, when, model_->logCell("Request", r)});
        }
        return rows;
    });
    log_->setSelectionChanged([this](std::optional<int64_t> row) {
        model_->setSelectedLogRows(row ? std::set<int64_t>{*row} : std::set<int64_t>{});
        shown_.clear();
    });
    response_ = list(down(kLeft + logWidth + 8, top + 26, kWidth - kLeft - 12 - logWidth - 8, listHeight), 0);
    response_->setRows([this] {
        std::vector<KRTextRowsView::Row> rows;
        for (const std::string& text : linesOf(model_->responseText()))
            rows.push_back({0, KRTextRowsView::Row::Disclosure::None, text, {}});
        return rows;
    });
    content_->addSubview(log_);
    content_->addSubview(response_);
}
