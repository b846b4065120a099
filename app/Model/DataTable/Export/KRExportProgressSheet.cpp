#include "app/Model/DataTable/Export/KRExportProgressSheet.h"

#include "app/Model/DataTable/Export/KRExportProgress.h"
#include "platform/UI/Button.h"
#include "platform/UI/ProgressIndicator.h"
#include "platform/UI/TextField.h"

namespace {

template <class V>
std::shared_ptr<V> placed(platform::View& content, double x, double y, double width, double height) {
    auto view = std::make_shared<V>();
    view->setFrame({x, y, width, height});
    content.addSubview(view);
    return view;
}

}  // namespace

KRExportProgressSheet::KRExportProgressSheet() : window_(std::make_shared<platform::Window>()) {
    window_->setTitle("Export Progress");
    window_->setFrame({0, 0, 360, 110});
    auto content = std::make_shared<platform::View>();
    content->setFrame({0, 0, 360, 110});
    window_->setContentView(content);
    size_ = placed<platform::TextField>(*content, 20, 72, 150, 17);
    rows_ = placed<platform::TextField>(*content, 190, 72, 150, 17);
    bar_ = placed<platform::ProgressIndicator>(*content, 20, 48, 320, 20);
    stop_ = placed<platform::Button>(*content, 260, 12, 82, 32);
    stop_->setTitle("Stop");
    stop_->setTarget(this);
    stop_->setAction("stopExport:");
}

KRExportProgressSheet::~KRExportProgressSheet() { stop_->setTarget(nullptr); }

void KRExportProgressSheet::beginSheetModalForWindow(std::shared_ptr<platform::Window> parent, Handler ended) {
    session_.begin(std::move(parent), std::move(ended));
}

void KRExportProgressSheet::endSheet() { session_.end(); }

void KRExportProgressSheet::showProgress(const KRExportProgress& progress) {
    size_->setStringValue(progress.sizeText());
    rows_->setStringValue(progress.rowsText());
    bar_->setDoubleValue(progress.barValue());
}

void KRExportProgressSheet::performAction(const std::string& action, platform::ActionSender&) {
    if (action == "stopExport:" && stopHandler_) stopHandler_();
}
