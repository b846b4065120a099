#include "app/Model/DataTable/Spreadsheet/KRDataTableEditField.h"

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/UI/Appearance.h"

namespace {
KRDataTableEditHost* hostOf(platform::View* field) {
    KRDataTableEditHost* host = nullptr;
    for (platform::View* v = field->superview(); v && !host; v = v->superview()) host = dynamic_cast<KRDataTableEditHost*>(v);
    return host;
}
}  // namespace

bool KRDataTableEditField::doCommandBySelector(const std::string& command) {
    // The end of the edit a command causes takes this field out of its
    // view: held until the command is done.
    const std::shared_ptr<platform::View> keep = superview() ? superview()->sharedSubview(this) : nullptr;
    if (command == "cancelOperation:") {
        if (KRDataTableEditHost* host = hostOf(this); host && host->handleCancel()) return true;
        // Giving up the focus ends the edit.
        if (auto w = window()) w->makeFirstResponder(nullptr);
        if (isEditing()) endEditing();
        return true;
    }
    if (command != "insertTab:" && command != "insertBacktab:" && command != "insertNewline:") return false;
    KRDataTableEditHost* host = hostOf(this);
    if (!host) return true;
    if (command == "insertTab:") host->handleTab();
    else if (command == "insertBacktab:") host->handleBackTab();
    else host->handleNewLine();
    return true;
}

void KRDataTableEditField::drawRect(platform::GraphicsContext& context, const platform::GraphicsRect&) {
    context.setFillColor(platform::Appearance::color(platform::InterfaceColor::ControlBackground));
    context.fillRect(bounds());
}
