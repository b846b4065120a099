/*
 * Builds the editor's views inside the document's own window and keeps them in step with the
 * document. Field, button and list callbacks change the document and then call refresh, which
 * copies its state back into the views. Messages take two steps: say only stores the text and
 * refresh displays it, so say has to come first. Actions that can alter the table shown cancel a
 * cell edit beforehand.
 */
#include "app/Windows/DataObject/KRDataObjectWindow.h"

#include <charconv>
#include <set>

#include "app/Windows/DataObject/KRDataObjectCellsController.h"
#include "app/Windows/DataObject/KRDataObjectEditableList.h"
#include "app/Windows/DataObject/KRDataObjectTableList.h"
#include "app/Windows/DataSheets/KRSheetPreview.h"
#include "app/Windows/Panels/KRPanelContent.h"
#include "platform/UI/ScrollView.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

namespace {

constexpr double kWidth = 780, kHeight = 660, kListWidth = 260;
using List = KRDataObjectDocument::List;
using Mask = platform::AutoresizingMask;

// Laid out from the window's top: the view keeps its distance to it.
template <typename V>
std::shared_ptr<V> atTop(std::shared_ptr<V> view) {
    // y grows upward, so a flexible bottom margin holds the distance to the top edge when the
    // window is resized.
    view->setAutoresizingMask(Mask::kMinYMargin);
    return view;
}

std::shared_ptr<KRSheetPreview> list(platform::TableViewDataSource& source, std::vector<KRSheetPreview::Column> columns,
                                     const platform::GraphicsRect& frame) {
    auto made = std::make_shared<KRSheetPreview>(source);
    made->setColumns(std::move(columns));
    made->setFrame(frame);
    made->reload();
    return made;
}

}  // namespace

KRDataObjectWindow::KRDataObjectWindow(KRDataObjectDocument& document, std::function<void()> close)
    : document_(document),
      versionsSource_(document, List::Versions),
      tablesSource_(document, List::Tables),
      structureSource_(document, List::Structure),
      parametersSource_(document, List::Parameters),
      cells_(std::make_unique<KRDataObjectCellsController>(document)) {
    // The cells' scroll view leaves the editor's own first content view for this window's layout.
    if (const std::shared_ptr<platform::ScrollView>& scroll = cells_->scrollView()) scroll->removeFromSuperview();
    // The window belongs to the document; this class only replaces its content view.
    const std::shared_ptr<platform::Window>& shown = document_.window();
    shown->setFrame({0, 0, kWidth, kHeight});
    auto content = std::make_shared<KRPanelContent>(std::move(close));
    content->setFrame({0, 0, kWidth, kHeight});
    shown->setContentView(content);

    // The label takes 80 points and the field follows it. The description starts at 330, so its
    // field runs from 410 to 768, 12 short of the window's right edge.
    const auto field = [&](const std::string& title, double x, double width, const std::string& action) {
        content->addSubview(atTop(KRPanelContent::label(title, {x, kHeight - 32, 80, 18})));
        auto made = std::make_shared<platform::TextField>();
        made->setFrame({x + 80, kHeight - 36, width, 22});
        made->setTarget(this);
        made->setAction(action);
        content->addSubview(atTop(made));
        return made;
    };
    name_ = field("Name", 12, 220, "nameChanged:");
    description_ = field("Description", 330, kWidth - 330 - 80 - 12, "descriptionChanged:");

    double top = kHeight - 52;
    // top is a cursor that moves down the left column. Each call puts an 18 point label under it,
    // leaves a gap of 2 and returns the list's frame. For the versions, top goes from 608 to 498
    // and the frame covers 498 to 588.
    const auto titled = [&](const std::string& title, double height) {
        content->addSubview(atTop(KRPanelContent::label(title, {12, top - 18, kListWidth, 18})));
        top -= 20 + height;
        return platform::GraphicsRect{12, top, kListWidth, height};
    };
    versions_ = list(versionsSource_, {{"Size", "Bytes", 70}, {"Description", "Version", 190}}, titled("Versions", 90));
    top -= 8;
    // An open cell edit and the selected rows belong to the table shown before, so both go before
    // the cells are reloaded. This also runs after a description was edited.
    tables_ = std::make_shared<KRDataObjectTableList>(document_, tablesSource_, [this] {
        cells_->cancelEditing();
        cells_->clearSelection();
        say("");
        refresh();
    });
    tables_->setColumns({{"#", "#", 30}, {"Rows", "Rows", 60}, {"Description", "Description", 170}});
    tables_->setFrame(titled("Tables (double-click a description to edit it)", 110));
    content->addSubview(atTop(KRPanelContent::button("Add Table", {12, top - 32, 124, 28}, this, "addNewSequence:")));
    content->addSubview(atTop(KRPanelContent::button("Remove Table", {148, top - 32, 124, 28}, this, "removeSequence:")));
    top -= 44;
    structure_ = list(structureSource_, {{"Name", "Column", 150}, {"Type", "Type", 110}}, titled("Structure", 90));
    top -= 8;
    parameters_ = std::make_shared<KRDataObjectEditableList>(document_, parametersSource_, List::Parameters,
                                                             std::set<std::string>{"Name", "Type", "String"});
    parameters_->setColumns({{"Name", "Parameter", 100}, {"Type", "Type", 40}, {"String", "Value", 120}});
    parameters_->setEdited([this](const std::string& identifier, int64_t row, const std::string& text) {
        editParameter(identifier, row, text);
    });
    // The height top - 60 always puts the list's bottom at 40, just above the Add Parameter
    // button, which ends at 36. Here top is 198, so the list is 138 high.
    parameters_->setFrame(titled("Parameters (double-click to edit)", top - 60));
    // This list alone in the left column stretches, so it takes up the height the window gains or
    // loses while the others keep their size.
    parameters_->setAutoresizingMask(Mask::kHeightSizable);
    content->addSubview(KRPanelContent::button("Add Parameter", {12, 8, 124, 28}, this, "addParameter:"));
    content->addSubview(atTop(versions_));
    content->addSubview(atTop(tables_));
    content->addSubview(atTop(structure_));
    content->addSubview(parameters_);

    cellsTitle_ = KRPanelContent::label("", {kListWidth + 28, kHeight - 70, 460, 18});
    content->addSubview(atTop(cellsTitle_));
    message_ = KRPanelContent::label("", {kListWidth + 28, 8, kWidth - kListWidth - 40, 20});
    message_->setTextColor(platform::TextColor::systemRed());
    content->addSubview(message_);
    if (const std::shared_ptr<platform::ScrollView>& scroll = cells_->scrollView()) {
        const platform::GraphicsRect frame{kListWidth + 28, 34, kWidth - kListWidth - 40, kHeight - 106};
        scroll->setFrame(frame);
        scroll->setContentSize(frame.width, frame.height);
        scroll->contentView()->setAutoresizingMask(Mask::kWidthSizable | Mask::kHeightSizable);
        scroll->setAutoresizingMask(Mask::kWidthSizable | Mask::kHeightSizable);
        content->addSubview(scroll);
    }
    // refresh uses the fields, lists, labels and cells without null checks, so it can run only
    // once they have all been made.
    refresh();
}

KRDataObjectWindow::~KRDataObjectWindow() {
    name_->setTarget(nullptr);
    description_->setTarget(nullptr);
}

// Reads everything anew from the document, so it can be called after any change, including one
// made elsewhere such as an undo.
void KRDataObjectWindow::refresh() {
    // A field being typed into is left alone, otherwise a refresh would overwrite the unfinished
    // text.
    if (!name_->isEditing()) name_->setStringValue(document_.nameField());
    if (!description_->isEditing()) description_->setStringValue(document_.descriptionField());
    // Changes not yet saved are marked as the document windows mark them.
    document_.window()->setTitle((document_.isDocumentEdited() ? "*" : "") + document_.displayName());
    versions_->reload();
    tables_->reload();
    structure_->reload();
    parameters_->reload();
    message_->setStringValue(messageText_);
    cells_->reload();
    // The document counts tables from 0 and the title from 1, so index 0 reads as table 1.
    cellsTitle_->setStringValue("Cells of table " + std::to_string(document_.whichSequenceIsSelected() + 1) +
                                " (double-click or type to edit, Delete removes the selected rows)");
    document_.window()->contentView()->setNeedsDisplay();
}

void KRDataObjectWindow::say(const std::string& message) { messageText_ = message; }

// Checks the typed text before it reaches the document. A refused edit leaves the document
// unchanged, and the refresh shows the stored value again beside the message. Texts for the value
// column are passed on unchecked.
void KRDataObjectWindow::editParameter(const std::string& identifier, int64_t row, const std::string& text) {
    if (identifier == "Type") {
        int64_t type = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), type);
        // The whole text must be consumed: "12" and "-3" pass, while "12a" stops at the a and is
        // refused. So are a leading space or plus sign, and a number too large for 64 bits.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            say("A parameter's type is a whole number (0 for a number); \u201C" + text + "\u201D is none.");
            return refresh();
        }
    } else if (identifier == "Name" && text.empty()) {
        say("A parameter needs a name.");
        return refresh();
    }
    say("");
    // The document gets the text as typed; the number parsed above serves only as a check.
    document_.editParameter(identifier, row, text);
    refresh();
}

bool KRDataObjectWindow::paste() {
    cells_->cancelEditing();
    const int64_t pasted = document_.paste();
    // The document's message is shown after a successful paste too, since it may tell what was
    // left out.
    say(document_.pasteMessage());
    // The selection survives a paste that brought nothing in.
    if (pasted) cells_->clearSelection();
    refresh();
    return pasted > 0;
}

bool KRDataObjectWindow::deleteSelectedRows() {
    // An open field would hold on to a cell whose row may be about to go.
    cells_->cancelEditing();
    const bool deleted = cells_->deleteSelectedRows();
    say(deleted ? "" : "Select the rows to delete first (a click on a row, Shift or Ctrl and a click for more).");
    refresh();
    return deleted;
}

// Receives the actions of the two text fields and the buttons by name. The old message is cleared
// first, so it does not outlast the action it was about.
void KRDataObjectWindow::performAction(const std::string& action, platform::ActionSender&) {
    cells_->cancelEditing();
    say("");
    if (action == "nameChanged:") document_.nameChanged(name_->stringValue());
    else if (action == "descriptionChanged:") document_.descriptionChanged(description_->stringValue());
    else if (action == "addNewSequence:") document_.addNewSequence();
    else if (action == "removeSequence:") document_.removeSequence();
    else if (action == "addParameter:") document_.addParameter();
    refresh();
}
