#pragma once
// Headless models of what the message window shows: the message table and
// its window, the description text view, the count field, the general
// pasteboard and the opener of URLs (the e-mail program). They hold the state
// a real view would show and the operations the message centre calls on it;
// they are used on the main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VQMessageCenter;

// How a table cell is drawn: its font and, when drawn, its background colour.
struct VQCellAppearance {
    std::optional<std::string> font;
    bool drawsBackground = false;
    double red = 1, green = 1, blue = 1, alpha = 1;  // device RGB, 0 to 1
};

class VQMessageTable {
public:
    explicit VQMessageTable(std::vector<std::string> columnIdentifiers = {"Date", "Message"});

    const std::vector<std::string>& columnIdentifiers() const { return columns_; }

    // The data source and delegate (the centre); not owned.
    void setDataSource(const std::shared_ptr<VQMessageCenter>& center) { dataSource_ = center; }
    std::shared_ptr<VQMessageCenter> dataSource() const { return dataSource_.lock(); }

    // What the table shows, asked of its data source.
    int numberOfRows() const { return rows_; }
    std::string textAt(const std::string& column, int row) const;
    VQCellAppearance appearanceAt(const std::string& column, int row) const;

    // Selection; a change is posted to the data source as a notification.
    void selectRows(std::vector<int> rows);
    int numberOfSelectedRows() const { return static_cast<int>(selected_.size()); }
    int selectedRow() const { return selected_.empty() ? -1 : selected_.front(); }
    const std::vector<int>& selectedRows() const { return selected_; }

    void noteNumberOfRowsChanged();
    void reloadData();
    int reloadCount() const { return reloads_; }
    void setNeedsDisplay(bool flag) { needsDisplay_ = flag; }
    bool needsDisplay() const { return needsDisplay_; }

    // The table's window.
    void orderFront() { windowOpen_ = true, ++frontCount_; }
    void closeWindow() { windowOpen_ = false; }
    bool isWindowOpen() const { return windowOpen_; }
    int orderFrontCount() const { return frontCount_; }

private:
    std::vector<std::string> columns_;
    std::weak_ptr<VQMessageCenter> dataSource_;
    std::vector<int> selected_;
    int rows_ = 0;
    int reloads_ = 0;
    bool needsDisplay_ = false;
    bool windowOpen_ = false;
    int frontCount_ = 0;
};

// A text view (the selected message's long text) or a text field (the count).
class VQTextView {
public:
    void setString(std::string text) { text_ = std::move(text); }
    const std::string& string() const { return text_; }

private:
    std::string text_;
};
using VQTextField = VQTextView;

// Told when the number of messages changes (the second table's delegate).
class VQMessageCenterDelegate {
public:
    virtual ~VQMessageCenterDelegate() = default;
    virtual void messagesCountChanged(int count) = 0;
};

// The general pasteboard: one plain-text entry per type.
class VQPasteboard {
public:
    static constexpr const char* kPlainText = "public.utf8-plain-text";
    static VQPasteboard& general();
    void setString(const std::string& text, const std::string& type = kPlainText);
    std::optional<std::string> string(const std::string& type = kPlainText) const;
    void clear();

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Opens URLs with the default application; headless, it keeps what was asked.
class VQWorkspace {
public:
    static VQWorkspace& shared();
    void openURL(const std::string& url) { opened_.push_back(url); }
    const std::vector<std::string>& openedURLs() const { return opened_; }
    void clear() { opened_.clear(); }

private:
    std::vector<std::string> opened_;
};
