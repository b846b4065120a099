// The titles a new graph starts with: the names of the columns its first
// command draws. The title fields hold the tokens "X Label" and "Y Label",
// which this axis answers by asking the first shown command drawn against
// the main axis that offers the same label; the text is looked up at every
// drawing, so a renamed or another chosen column shows at once.
#include "app/Graphs/Commands/Base/Axes/KRAxisSettings.h"

#include <algorithm>

#include "app/Model/CommandBase/DataDocumentDrawing.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"

namespace {
constexpr const char* kXLabel = "X Label";
constexpr const char* kYLabel = "Y Label";
}  // namespace

void KRAxisSettings::startWithColumnTitles() {
    for (auto [field, label] : {std::pair{x_.title.get(), kXLabel}, std::pair{y_.title.get(), kYLabel}}) {
        if (!field) continue;
        field->setTokens(KRTokenInputController::tokenizeUsedInsideInInit(std::string("<Label>") + label + "</Label>",
                                                                          this, true));
        field->setFieldEntries();
    }
}

std::vector<std::string> KRAxisSettings::labelsFor(const KRDependencyBase&) { return {kXLabel, kYLabel}; }

DataDrawingCommand* KRAxisSettings::firstCommandOffering(const std::string& label) const {
    DataDocumentDrawing* graph = insideDrawing();
    if (!graph) return nullptr;
    const bool xAxis = label == kXLabel;
    for (const auto& c : graph->commandsThatAreNotHiddenOrExcluded()) {
        if (!c || c.get() == this || (xAxis ? c->whichXAxis() : c->whichYAxis()) != 0) continue;
        const std::vector<std::string> offered = c->labelsFor(*this);
        if (std::find(offered.begin(), offered.end(), label) != offered.end()) return c.get();
    }
    return nullptr;
}

platform::PropertyList KRAxisSettings::labelForTokenName(const std::string& label) {
    if (label != kXLabel && label != kYLabel) return {};
    // Without such a command the title is empty, and so not drawn.
    DataDrawingCommand* source = firstCommandOffering(label);
    platform::PropertyList value = source ? source->labelForTokenName(label) : platform::PropertyList();
    return value.isString() ? value : platform::PropertyList::string("");
}
