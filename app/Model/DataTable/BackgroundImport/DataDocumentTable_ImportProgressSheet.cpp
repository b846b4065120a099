/*
 * Lays out the views once in the constructor and then only changes their values, while a sheet
 * session keeps track of whether the sheet is up. One program-wide callback hears of showings and
 * endings, so the class works the same with no display attached. The Abort button comes back
 * through performAction, which hands the press to the installed handler.
 */
#include "app/Model/DataTable/BackgroundImport/DataDocumentTable_ImportProgressSheet.h"

#include "platform/UI/Button.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/TextField.h"

namespace {

template <class V>
std::shared_ptr<V> placedOn(platform::View& content, double x, double y, double width, double height) {
    auto view = std::make_shared<V>();
    view->setFrame({x, y, width, height});
    content.addSubview(view);
    return view;
}

// Indexed by Text, so the order must follow that enum and each new Text value needs a title here.
constexpr const char* kTitles[] = {"Lines read", "Records kept", "Bytes read", "Bytes accepted", "Files done"};

DataDocumentTable_ImportProgressSheet::SheetShower& sheetShower() {
    // Made at first use and shared by every sheet; while it is empty, showing and ending only
    // change the session.
    static DataDocumentTable_ImportProgressSheet::SheetShower shower;
    return shower;
}

std::shared_ptr<platform::Window> progressWindow() {
    auto window = std::make_shared<platform::Window>();
    window->setTitle("Import Progress");
    // Room above the texts for the menu bar a window shows on the desktop.
    window->setFrame({0, 0, 420, 216});
    return window;
}

}  // namespace

void DataDocumentTable_ImportProgressSheet::setSheetShower(SheetShower shower) { sheetShower() = std::move(shower); }

DataDocumentTable_ImportProgressSheet::DataDocumentTable_ImportProgressSheet() : window_(progressWindow()) {
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, 420, 190});
    window_->setContentView(content);
    // Rows step down by 22 from 150, so Lines read sits at 150 and Files done at 150 - 88 = 62.
    for (size_t i = 0; i < texts_.size(); ++i) {
        auto label = placedOn<platform::TextField>(*content, 20, 150 - 22 * double(i), 170, 17);
        label->setEditable(false);
        label->setStringValue(kTitles[i]);
        texts_[i] = placedOn<platform::TextField>(*content, 200, 150 - 22 * double(i), 200, 17);
        texts_[i]->setEditable(false);
    }
    bar_ = placedOn<platform::ProgressIndicator>(*content, 20, 44, 380, 20);
    abort_ = placedOn<platform::Button>(*content, 318, 10, 82, 28);
    abort_->setTitle("Abort");
    abort_->setTarget(this);
    abort_->setAction("hitAbortButton:");
}

// The window is handed out as a shared pointer, so the button can outlive the sheet and must not
// keep a pointer to it.
DataDocumentTable_ImportProgressSheet::~DataDocumentTable_ImportProgressSheet() { abort_->setTarget(nullptr); }

void DataDocumentTable_ImportProgressSheet::beginSheetModalForWindow(std::shared_ptr<platform::Window> parent,
                                                                    Handler ended) {
    // A second call while shown drops its end handler without calling it.
    if (session_.isShown()) return;
    if (window_->isClosed()) {
        // A closed window is never shown again: a new one takes the views.
        auto again = progressWindow();
        // This own reference keeps the views alive between leaving the old window and joining the
        // new one.
        std::shared_ptr<platform::View> content = window_->contentView();
        window_->setContentView(nullptr);
        again->setContentView(content);
        window_ = again;
    }
    session_.begin(std::move(parent), std::move(ended));
    if (sheetShower()) sheetShower()(*this, true);
}

void DataDocumentTable_ImportProgressSheet::endSheet() {
    // Read before the session ends, so that ending a sheet that was not up does not reach the
    // callback.
    const bool shown = session_.isShown();
    session_.end();
    if (shown && sheetShower()) sheetShower()(*this, false);
}

void DataDocumentTable_ImportProgressSheet::show(const std::array<std::string, kTextCount>& texts, double bar) {
    for (size_t i = 0; i < texts.size(); ++i) texts_[i]->setStringValue(texts[i]);
    bar_->setDoubleValue(bar);
    if (const auto& content = window_->contentView()) content->setNeedsDisplay();
}

void DataDocumentTable_ImportProgressSheet::performAction(const std::string& action, platform::ActionSender&) {
    // The press itself does not end the sheet; that is left to the handler.
    if (action == "hitAbortButton:" && abortHandler_) abortHandler_();
}
