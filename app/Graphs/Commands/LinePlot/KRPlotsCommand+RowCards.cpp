// The rows of the multi-column plot as cards in the row list of its open
// command row: each card a row's heading (its triangle, its name, its minus
// and plus buttons and legend sample) over its lines, which show while the
// row is open. A card pressed on its heading and moved is dragged within the
// list, which reorders the rows: one undo step, the graph drawn in the new
// order, the order saved with the rows.
#include "app/Graphs/Commands/LinePlot/KRPlotSingleController.h"
#include "app/Graphs/Commands/LinePlot/KRPlotsCommand.h"
#include "app/Model/CommandBase/KRPanelLayout.h"
#include "app/Model/CommandBase/KRSectionHeader.h"
#include "platform/UI/Button.h"
#include "platform/UI/View.h"
#include "shared/Support/DragSupport/VQDraggableViewsController.h"
#include "shared/Support/ViewList/VQViewList.h"

namespace {
// A card's room above and below its lines.
constexpr double kCardMargin = 2;

// The position of the row whose heading is `name`; none for another line.
std::optional<size_t> headingPosition(const std::string& name, int64_t rows) {
    for (int64_t i = 0; i < rows; ++i)
        if (name == KRPlotsCommand::rowHeadingLine(size_t(i))) return size_t(i);
    return std::nullopt;
}

// The triangle of a card's heading, read out by the heading's name (the
// card's, "Plot 2 Card", less " Card"); none before the card is laid out.
platform::View* triangleNamed(platform::View& view, const std::string& heading) {
    for (const auto& sub : view.subviews()) {
        if (dynamic_cast<platform::Button*>(sub.get()) && sub->accessibilityLabel() == heading) return sub.get();
        if (platform::View* inside = triangleNamed(*sub, heading)) return inside;
    }
    return nullptr;
}

platform::View* headingTriangle(platform::View& card, const std::string& cardName) {
    constexpr std::string_view kSuffix = " Card";
    if (!cardName.ends_with(kSuffix)) return nullptr;
    return triangleNamed(card, cardName.substr(0, cardName.size() - kSuffix.size()));
}
}  // namespace

std::vector<std::string> KRPlotsCommand::rowCardLines(size_t position) const {
    std::vector<std::string> names;
    const RowPtr row = position < size_t(numberOfRows()) ? lineOfTypeAt<KRPlotSingleController>(int64_t(position)) : nullptr;
    if (!row) return names;
    // The row's lines run from its heading to the next row's.
    bool inside = false;
    for (const auto& line : rowSettingLines()) {
        if (line.second == row.get()) {
            inside = true;
            names.push_back(line.first);
            continue;
        }
        if (headingPosition(line.first, numberOfRows())) inside = false;
        if (inside && row->isOpen()) names.push_back(line.first);
    }
    return names;
}

bool KRPlotsCommand::settingLineKeptOut(const std::string& name) const {
    for (const auto& line : rowSettingLines())
        if (line.first == name) return true;
    return KRDrawingCommand::settingLineKeptOut(name);
}

double KRPlotsCommand::rowCardWidth() const { return KRCardList::cardWidth(viewListForEntries_.get()); }

bool KRPlotsCommand::panelSectionOpen(const std::string& section) const {
    if (std::optional<size_t> at = headingPosition(section, numberOfRows()))
        if (const RowPtr row = lineOfTypeAt<KRPlotSingleController>(int64_t(*at))) return row->isOpen();
    return KRDrawingCommand::panelSectionOpen(section);
}

void KRPlotsCommand::setPanelSectionOpen(const std::string& section, bool open) {
    if (std::optional<size_t> at = headingPosition(section, numberOfRows())) {
        if (const RowPtr row = lineOfTypeAt<KRPlotSingleController>(int64_t(*at))) row->setOpen(open);
        return;
    }
    KRDrawingCommand::setPanelSectionOpen(section, open);
}

void KRPlotsCommand::rowOpenedOrClosed(KRPlotSingleController& row) {
    if (row.viewExists()) layOutRowCard(row);
    // The list, and the lines under it, take the card's new height.
    wholeLineChangedHeight();
}

void KRPlotsCommand::layOutRowCard(KRPlotSingleController& row) {
    platform::View* card = row.viewExists() ? row.containingListView().get() : nullptr;
    const int64_t at = indexOfListLine(&row);
    if (!card || at < 0) return;
    // Laid out anew, the heading's triangle is a new one: the keys, when on
    // the old one (Tab brought them, an arrow or Space opened the card), go on to it.
    const std::shared_ptr<platform::Window> window = card->window();
    const bool keysOnHeading = window && window->firstResponder() &&
                               window->firstResponder() == headingTriangle(*card, card->accessibilityLabel());
    cards_.layOutCard(*card, rowCardLines(size_t(at)), viewListForEntries_.get(), kCardMargin, kCardMargin);
    card->setAccessibilityLabel(rowHeadingLine(size_t(at)) + " Card");
    if (keysOnHeading)
        if (platform::View* triangle = headingTriangle(*card, card->accessibilityLabel())) window->makeFirstResponder(triangle);
}

VQViewList* KRPlotsCommand::preparedRowList() {
    containingView();
    if (!hasLineList() || !cards_.fitted(viewListForEntries_.get())) return nullptr;
    // Each card for its row's place now: a move or a removal renumbers them.
    for (const RowPtr& row : rows())
        if (row->viewExists()) layOutRowCard(*row);
    // Stacked again now: a card's height may have changed.
    lineList().resetViews();
    lineList().forceViewReset();
    return viewListForEntries_.get();
}

std::optional<double> KRPlotsCommand::wholeLineHeight(const std::string& name) const {
    // A row's heading: its section header, buttons beside its name.
    if (headingPosition(name, numberOfRows())) return KRSectionHeaderHeight();
    if (name != kRowListLine) return KRDrawingCommand::wholeLineHeight(name);
    VQViewList* list = const_cast<KRPlotsCommand*>(this)->preparedRowList();
    return list ? list->height() : 0.0;
}

std::shared_ptr<platform::View> KRPlotsCommand::buttonLineControl(const KRPanelEntry& line) {
    if (line.name != kRowListLine) return KRDrawingCommand::buttonLineControl(line);
    if (!preparedRowList()) return nullptr;
    viewListForEntries_->setAccessibilityLabel(kRowListLine);
    return viewListForEntries_;
}

bool KRPlotsCommand::answersListOperation(VQListDelegateOperation operation) const {
    return KRCardList::answersListOperation(operation) || KRLineListOwner::answersListOperation(operation);
}
