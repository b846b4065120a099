// A number column's settings view as a model: a line with the display
// format, the currency (shown only for a currency format) and the "Units"
// box, and while the box is on, the units line above it with the unit the
// numbers are typed in and the one they are handed out in. The panel
// follows the height of the two.
#include <utility>

#include "app/Model/Columns/KRDataColumnSpecified.h"
#include "app/Model/Columns/KRDataObjectSettingsView.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "platform/UI/Button.h"
#include "shared/Support/DragSupport/VQDragView.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace numberpanel {
// As wide as a new panel, its controls ending before 244 points: the
// narrowest column list shows them all.
constexpr double kWidth = 260, kDisplayHeight = 25, kUnitsHeight = 24;
}  // namespace numberpanel

// The tags, not the titles, identify a choice in code: recomputeExpressionsNow compares with 1,
// "As Typed". Within the counted groups a tag is a base plus the count in the title, so "3 Digits"
// is 13, "2 Decimals" 52 and "Scientific 8" 108. The menu is built once and shared by all columns.
const KRDataColumnSpecified::MenuItems& KRDataColumnSpecified::numberFormatMenu() {
    static const MenuItems menu = KRMenuOf({{std::string("As Typed"), 1},
                                           KRMenuEntry::separator(),
                                           {std::string("2 Digits"), 12},
                                           {std::string("3 Digits"), 13},
                                           {std::string("4 Digits"), 14},
                                           {std::string("8 Digits"), 18},
                                           KRMenuEntry::separator(),
                                           {std::string("0 Decimals"), 50},
                                           {std::string("1 Decimal"), 51},
                                           {std::string("2 Decimals"), 52},
                                           {std::string("3 Decimals"), 53},
                                           KRMenuEntry::separator(),
                                           {std::string("Scientific 2"), 102},
                                           {std::string("Scientific 4"), 104},
                                           {std::string("Scientific 8"), 108},
                                           {std::string("Scientific 15"), 115},
                                           KRMenuEntry::separator(),
                                           {std::string("Currency"), 2},
                                           {std::string("Currency, No Cents"), 201}});
    return menu;
}

// These tags are separate from those of the format menu: 1 is "Dollar" here and "As Typed" there.
// "None" is 10, not 0.
const KRDataColumnSpecified::MenuItems& KRDataColumnSpecified::currencyMenu() {
    static const MenuItems menu = KRMenuOf({{std::string("None"), 10},
                                           KRMenuEntry::separator(),
                                           {std::string("Dollar"), 1},
                                           {std::string("Euro"), 2},
                                           {std::string("Pound"), 3},
                                           {std::string("Yen"), 4},
                                           {std::string("Franc"), 5}});
    return menu;
}

// The template has no document, so a formula in it would find no parameter values.
std::shared_ptr<AmbrelColumn> KRDataColumnSpecified::templateForSettingsView() { return createEmptyFor(nullptr); }

// Builds both lines but places just the display line; the units line stays loose until updateViews
// finds the box ticked. The input controllers must exist already, as the controls are made from
// them.
void KRDataColumnSpecified::loadSettingsView() {
    AmbrelColumn::loadSettingsView();
    viewForDisplay_ = std::make_shared<platform::View>();
    viewForDisplay_->setFrameSize(numberpanel::kWidth, numberpanel::kDisplayHeight);
    // The three controls sit 4 points apart: the format ends at 6 + 122 = 128, the currency runs
    // from 132 to 190, and the button from 194 to 244. Widening one means moving those after it.
    viewForDisplay_->addSubview(krdataobject::controlFor(formatSelector_.get(), {6, 3, 122, 20}));
    viewForDisplay_->addSubview(krdataobject::controlFor(currencySelector_.get(), {132, 3, 58, 20}));
    auto units = std::make_shared<platform::Button>();
    units->setTitle("Units");
    units->setImageName("Check Box");  // a square, ticked while units are converted
    units->setFrame({194, 4, 50, 18});
    viewForDisplay_->addSubview(units);
    // The tick belongs to the controller, and updateViews and currentFactor ask it rather than the
    // button.
    useUnitConversion_->connectButton(units);
    viewForUnits_ = std::make_shared<platform::View>();
    viewForUnits_->setFrameSize(numberpanel::kWidth, numberpanel::kUnitsHeight);
    viewForUnits_->addSubview(krdataobject::label("From", {6, 3, 40, 18}));
    viewForUnits_->addSubview(krdataobject::controlFor(inputUnit_.get(), {48, 2, 70, 20}));
    viewForUnits_->addSubview(krdataobject::label("to", {124, 3, 20, 18}));
    viewForUnits_->addSubview(krdataobject::controlFor(outputUnit_.get(), {148, 2, 70, 20}));
    setViewInsideToggleView(viewForDisplay_);
    // Comes last because updateViews returns at once while either view or the toggle view is
    // missing.
    updateViews();
}

// Takes over the controls and views of another column of the same type, so that they need not be
// built again. A different type is reported and nothing is moved.
void KRDataColumnSpecified::moveUIFrom(KRDependencyBase* other) {
    auto* from = dynamic_cast<KRDataColumnSpecified*>(other);
    if (!from) {
        VQMessageCenter::seriousErrorMessage("Wrong type - " + className());
        return;
    }
    if (from == this) return;
    const std::pair<KRInputController*, KRInputController*> inputs[] = {
        {formatSelector_.get(), from->formatSelector_.get()},
        {currencySelector_.get(), from->currencySelector_.get()},
        {useUnitConversion_.get(), from->useUnitConversion_.get()},
        {inputUnit_.get(), from->inputUnit_.get()},
        {outputUnit_.get(), from->outputUnit_.get()}};
    for (const auto& [mine, theirs] : inputs)
        if (mine && theirs) mine->moveUIFrom(theirs);
    // The other column is left with null views, which turns its own updateViews into a no-op.
    viewForDisplay_ = std::move(from->viewForDisplay_);
    viewForUnits_ = std::move(from->viewForUnits_);
    AmbrelColumn::moveUIFrom(other);
    // The views arrive laid out for the other column. If its units box was off and this one's is
    // on, the units line is added here and the panel grows by 24.
    updateViews();
}

// Lets go of the controls before the views that hold them, then leaves the rest to the base class.
// Afterwards updateViews does nothing until views are loaded or moved in again.
void KRDataColumnSpecified::disconnectUI() {
    KRInputController* const inputs[] = {formatSelector_.get(), currencySelector_.get(), useUnitConversion_.get(),
                                         inputUnit_.get(), outputUnit_.get()};
    for (KRInputController* input : inputs)
        if (input) input->disconnectUI();
    viewForDisplay_.reset();
    viewForUnits_.reset();
    AmbrelColumn::disconnectUI();
}

// Brings visibility and height in line with the controllers. It may be called at any time and
// repeatedly, since it works from the present state and not from what changed.
void KRDataColumnSpecified::updateViews() {
    const std::shared_ptr<platform::View>& toggle = toggleView();
    if (!viewForDisplay_ || !viewForUnits_ || !toggle) return;
    currencySelector_->setHidden(!isCurrencyFormat(formatSelector_->whichTagSelected()));
    const bool units = useUnitConversion_->selected();
    // The superview test keeps the line from being added again on each call.
    if (units && viewForUnits_->superview() != toggle.get()) toggle->addSubview(viewForUnits_);
    if (!units && viewForUnits_->superview()) viewForUnits_->removeFromSuperview();
    // 25 points without units and 25 + 24 = 49 with them, so ticking the box gives a delta of 24
    // and clearing it one of -24.
    const double height = numberpanel::kDisplayHeight + (units ? numberpanel::kUnitsHeight : 0);
    // The display line at the foot of the panel, the units line above it.
    viewForDisplay_->setFrameOrigin({0, 0});
    // Starts at 24, one point into the display line, and ends at 48, inside the panel's 49.
    viewForUnits_->setFrameOrigin({0, numberpanel::kDisplayHeight - 1});
    const double delta = height - toggle->height();
    // Without this stop each call would report a size change to the panel although nothing moved.
    if (delta == 0) return;
    toggle->setFrameSize(toggle->width(), height);
    // A hidden toggle view still takes its new height, but the panel around it is not resized,
    // since the view takes up no room there.
    if (!toggle->isHidden() && settingsPanel()) {
        settingsPanel()->changeViewSizeBy(delta);
        tellPanelSizeChanged();
    }
}
