/*
 * Passes a text and its view to the one process-wide presenter, or the text alone to the message
 * centre while none is set.
 */
#include "shared/Support/DragSupport/VQListAlert.h"

#include "shared/Support/Errors/VQMessageCenter.h"

namespace {
VQListAlert::Presenter& presenter() {
    static VQListAlert::Presenter p;
    return p;
}
}  // namespace

void VQListAlert::setPresenter(Presenter p) { presenter() = std::move(p); }

void VQListAlert::show(const std::string& text, const platform::View* view) {
    if (presenter())
        presenter()(text, view);
    else
        VQMessageCenter::addMessage(text);
}
