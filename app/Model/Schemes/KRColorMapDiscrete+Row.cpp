// The discrete colour map's row in the definitions list: the first line
// (the lowest band's title and colour), a line per entry (its separating
// value, title and colour, with minus and plus buttons), then the preview
// of the bands' colours. Every control changes the map through its lines'
// inputs, so a change is one undo step and the map's readers hear of it.
#include "app/Model/Schemes/KRColorMapDiscrete.h"
#include "app/Model/Schemes/KRColorScheme.h"
#include "app/Model/Schemes/KRSchemeRowControls.h"
#include "app/Settings/InputControllers/KRColorWell.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/TokenField.h"

namespace discrete_row {
// Widths of a line's fixed controls.
constexpr double kValue = 48, kWell = 24, kButton = 18;
}  // namespace discrete_row


std::shared_ptr<platform::View> KRColorMapDiscreteSingleLine::rowControls() {
    using namespace KRSchemeRowControls;
    const std::weak_ptr<KRColorMapDiscreteSingleLine> self =
        std::static_pointer_cast<KRColorMapDiscreteSingleLine>(shared_from_this());
    std::shared_ptr<platform::View> value = value_ ? std::static_pointer_cast<platform::View>(settingField(*value_))
                                                   : caption("Lowest");
    auto well = colorWell(
        [self] {
            auto line = self.lock();
            return line ? line->colorValue() : VQColor();
        },
        [self](const VQColor& color) {
            if (auto line = self.lock(); line && line->allowInteractiveChange()) line->setColorRecordUndo(color, true);
        });
    // The first line has no minus button: its place stays empty.
    std::shared_ptr<platform::View> minus = std::make_shared<platform::View>();
    if (value_)
        minus = lineButton("Minus", [self] {
            if (auto line = self.lock()) line->removeLine();
        });
    auto plus = lineButton("Plus", [self] {
        if (auto line = self.lock()) line->addLine();
    });
    return lineOf({{value, discrete_row::kValue},
                   {titleField(*title_), 0},
                   {well, discrete_row::kWell},
                   {minus, discrete_row::kButton},
                   {plus, discrete_row::kButton}},
                  1, kLineWidth);
}

void KRColorMapDiscrete::clearCache() {
    cachedResult_.reset();
    if (Row* shown = row()) shown->view->setNeedsDisplay();
}

VQDrawingGroup::Ptr KRColorMapDiscrete::previewForSize(double width, double height) const {
    return KRColorScheme::tileGroup(colors(), VQRect{1, 2, width - 2, height - 4});
}

std::vector<KRVariable::RowLine> KRColorMapDiscrete::rowLines() {
    std::vector<RowLine> lines;
    if (firstLine_) lines.push_back({"", firstLine_->rowControls()});
    for (const KRColorMapDiscreteSingleLine::Ptr& line : allLines()) lines.push_back({"", line->rowControls()});
    const std::weak_ptr<KRColorMapDiscrete> self = std::static_pointer_cast<KRColorMapDiscrete>(shared_from_this());
    lines.push_back({"Preview", KRSchemeRowControls::drawingView([self](double w, double h) {
                         auto map = self.lock();
                         return map ? map->previewForSize(w, h) : nullptr;
                     })});
    return lines;
}
