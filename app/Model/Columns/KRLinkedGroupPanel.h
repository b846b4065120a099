#pragma once
// The settings panel of a group fetched from outside (a database link
// group, a database table group, a JSON table group) as a model: the check
// list of what the source offers (an "Included" check box and the name of
// each row, read through the group), the one-line summary, the refresh
// button, the timer's indicator, and the group's own fields and check
// boxes. The group builds it when its panel is first asked for; a group
// that takes the panel over rebinds it to itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/UI/Button.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/TableView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class KRButtonInputController;
class KRNumberInputController;

class KRLinkedGroupPanel : public platform::TableViewDataSource {
public:
    static constexpr double kWidth = 260;
    static constexpr double kRowHeight = 24;

    struct Source {
        std::function<int64_t()> rows;
        // The check box as "1" or "0" for "Included", the text of other columns.
        std::function<std::string(const std::string& column, int64_t row)> value;
        std::function<void(const std::string& column, int64_t row, bool on)> setIncluded;
    };

    // `columns` are the check list's column identifiers ("Included" first).
    explicit KRLinkedGroupPanel(std::vector<std::string> columns);
    ~KRLinkedGroupPanel() override;
    KRLinkedGroupPanel(const KRLinkedGroupPanel&) = delete;
    KRLinkedGroupPanel& operator=(const KRLinkedGroupPanel&) = delete;

    // A labelled field or check box, or a button, stacked from the top.
    std::shared_ptr<platform::TextField> addField(const std::string& label);
    std::shared_ptr<platform::Button> addCheckBox(const std::string& title);
    std::shared_ptr<platform::Button> addButton(const std::string& title, const std::string& action);
    // The settings of a group that fetches its source again.
    struct ReloadSettings {
        KRButtonInputController& saveColumns;
        KRButtonInputController& reloadAutomatically;
        KRButtonInputController& timedReload;
        KRNumberInputController& timeForReload;
    };
    // Their rows: the check boxes "Save Columns", "Reload Automatically" and
    // "Timed Reload", and the field "Time for Reload".
    void addReloadRows(const ReloadSettings& settings);
    // Their controls taken over from the group `from` whose panel this becomes.
    static void moveReloadUI(const ReloadSettings& to, const ReloadSettings& from);
    // The check list, the summary line, the refresh button and the timer indicator, below the rest.
    void finish();

    // The group that answers the list and receives the buttons' actions (none: unbound).
    void bind(Source source, platform::ControlTarget* target);

    const std::shared_ptr<platform::View>& view() const { return view_; }
    const std::shared_ptr<platform::TableView>& checkList() const { return checkList_; }
    const std::shared_ptr<platform::TextField>& summary() const { return summary_; }
    const std::shared_ptr<platform::Button>& refreshButton() const { return refresh_; }
    const std::shared_ptr<platform::ProgressIndicator>& timerStatus() const { return timerStatus_; }
    // The field or button with this label or title (none when there is none).
    std::shared_ptr<platform::TextField> field(const std::string& label) const;
    std::shared_ptr<platform::Button> button(const std::string& title) const;
    void reload() { checkList_->reloadData(); }

    int64_t numberOfRowsInTableView(platform::TableView& table) override;
    std::string tableViewObjectValue(platform::TableView& table, const std::string& column, int64_t row) override;
    void tableViewSetObjectValue(platform::TableView& table, const std::string& text, const std::string& column,
                                 int64_t row) override;

private:
    void place(const std::shared_ptr<platform::View>& v, double height);

    std::shared_ptr<platform::View> view_;
    std::shared_ptr<platform::TableView> checkList_;
    std::shared_ptr<platform::TextField> summary_;
    std::shared_ptr<platform::Button> refresh_;
    std::shared_ptr<platform::ProgressIndicator> timerStatus_;
    std::vector<std::pair<std::string, std::shared_ptr<platform::TextField>>> fields_;
    std::vector<std::shared_ptr<platform::Button>> buttons_;
    std::vector<std::shared_ptr<platform::View>> stacked_;
    Source source_;
};
