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

}  // namespace

DataDocumentTable_ImportProgressSheet::DataDocumentTable_ImportProgressSheet()
    : window_(std::make_shared<platform::Window>()) {
    window_->setTitle("Import Progress");
    window_->setFrame({0, 0, 420, 190});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, 420, 190});
    window_->setContentView(content);
    for (size_t i = 0; i < texts_.size(); ++i)
        texts_[i] = placedOn<platform::TextField>(*content, 200, 150 - 22 * double(i), 200, 17);
    bar_ = placedOn<platform::ProgressIndicator>(*content, 20, 44, 380, 20);
    abort_ = placedOn<platform::Button>(*content, 318, 10, 82, 32);
    abort_->setTitle("Abort");
    abort_->setTarget(this);
    abort_->setAction("hitAbortButton:");
}

DataDocumentTable_ImportProgressSheet::~DataDocumentTable_ImportProgressSheet() { abort_->setTarget(nullptr); }

void DataDocumentTable_ImportProgressSheet::beginSheetModalForWindow(std::shared_ptr<platform::Window> parent,
                                                                    Handler ended) {
    session_.begin(std::move(parent), std::move(ended));
}

void DataDocumentTable_ImportProgressSheet::endSheet() { session_.end(); }

void DataDocumentTable_ImportProgressSheet::show(const std::array<std::string, kTextCount>& texts, double bar) {
    for (size_t i = 0; i < texts.size(); ++i) texts_[i]->setStringValue(texts[i]);
    bar_->setDoubleValue(bar);
}

void DataDocumentTable_ImportProgressSheet::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "hitAbortButton:" && abortHandler_) abortHandler_();
}
