/*
 * Holds one named constant of a fit as separate inputs for its value, its optimise flag and, where
 * the command allows one, its range, together with the text of its last result. The constructor
 * names the inputs and passes them the command's document, and setDocument then links them as
 * suppliers of the row. The views have a shorter life than the inputs: containingView makes the
 * fields, containingListView lays them out, and disconnectUI drops them. The inputs and the result
 * text outlive the views, so a dropped row can be built again with the same content.
 */
#include "app/Graphs/Commands/Fit/KRFitSingleConstant.h"

#include <cmath>

#include "app/Graphs/Commands/KRDrawingCommand.h"
#include "app/Model/CommandBase/KRSettingControls.h"
#include "app/Settings/InputControllers/KRButtonInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "platform/UI/Button.h"
#include "platform/UI/TextField.h"
#include "platform/UI/View.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"

KRFitSingleConstant::Ptr KRFitSingleConstant::createWithNameForCommand(const std::string& name,
                                                                       KRDrawingCommand* command) {
    return std::make_shared<KRFitSingleConstant>(name, command);
}

// Members are initialised in the order the header declares them, so validRange_ is set before
// fitCommand_ and has to test the parameter instead. A null command gives a row with a range and
// no document. From here on a null validRange_ is the sole sign of a row without a range, and each
// use of it tests for that.
KRFitSingleConstant::KRFitSingleConstant(std::string name, KRDrawingCommand* command)
    : optimize_(std::make_shared<KRButtonInputController>(true)),
      numberField_(std::make_shared<KRNumberInputController>("1")),
      validRange_(command && command->type() == "ND Fit" ? nullptr : KRRangeInputController::initWithEverything()),
      theName_(std::move(name)),
      fitCommand_(command) {
    setUsedInside(command);
    // Called from a constructor, these virtual methods run this class's versions, not those of a
    // derived class.
    finishConnections();
    if (command) setDocument(command->document());
}

KRFitSingleConstant::~KRFitSingleConstant() = default;

std::optional<double> KRFitSingleConstant::number() { return numberField_->number(); }

bool KRFitSingleConstant::optimized() const { return optimize_->selected(); }

VQBoundingRange KRFitSingleConstant::rangeForOptimization() {
    if (!validRange_) {
        // Callers can test validRange() first; this path reports the call and still returns a
        // value, where a dereference would fail.
        VQMessageCenter::seriousErrorMessage("rangeForOptimization should not be called");
        return VQBoundingRangeCreateInvalid();
    }
    return validRange_->range();
}

void KRFitSingleConstant::setInitialGuessRecordUndo(const std::string& text, bool recordUndo) {
    numberField_->setNumberStringRecordUndo(text, recordUndo);
}

void KRFitSingleConstant::setOptimizedRecordUndo(bool flag, bool recordUndo) {
    optimize_->setSelectionRecordUndo(flag, recordUndo);
}

void KRFitSingleConstant::setOptimizedResultString(const std::string& text) {
    // The text is stored even when no field exists, and containingView copies it into the field it
    // makes later.
    optimizedResultString_ = text;
    if (optimizedResult_ && optimizedResult_->stringValue() != text) optimizedResult_->setStringValue(text);
}

void KRFitSingleConstant::setOptimizedResultFromCurrentValue() {
    // Clears the kept and the shown result; the current value is not read.
    if (!optimizedResultString_.empty()) setOptimizedResultString(std::string());
}

const VQNumberFormatter& KRFitSingleConstant::resultFormatter() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::shared_ptr<VQNumberFormatter> formatter = VQNumberFormatter::createWithSignificantDigits(8);
    return *formatter;
}

void KRFitSingleConstant::finishConnections() {
    // Null when the constructor calls this, since the field comes into being in containingView,
    // which sets the same title itself.
    if (titleField_) titleField_->setStringValue(theName_ + ":");
    // These names are also the keys of the saved form. "Number" must match the key that
    // setFromPropertyList fills for older rows.
    connectWithName(numberField_, "Number");
    connectWithName(optimize_, "Optimize");
    if (validRange_) connectWithName(validRange_, "Range");
}

void KRFitSingleConstant::setDocument(KRDocumentLink* document) {
    // A null document is passed on to the inputs and the base class too; only the linking at the
    // end is skipped.
    numberField_->setDocument(document);
    optimize_->setDocument(document);
    if (validRange_) validRange_->setDocument(document);
    KRInputController::setDocument(document);
    // Setting none drops the links to the sub-inputs; a document brings them back.
    if (document) {
        connectAsSupplier(numberField_.get());
        connectAsSupplier(optimize_.get());
        if (validRange_) connectAsSupplier(validRange_.get());
    }
}

platform::PropertyList KRFitSingleConstant::propertyList(const platform::PropertyList& context) {
    platform::PropertyList list = KRInputController::propertyList(context);
    // theName_ is set by the constructor alone, so reading a list back does not rename the row; it
    // must be created with the saved name.
    list.set("Name", platform::PropertyList::string(theName_));
    return list;
}

void KRFitSingleConstant::setFromPropertyList(const platform::PropertyList& value) {
    if (!value.isDictionary()) return;
    // The conversion edits a copy, and the base class then reads older and current rows in the
    // same form.
    platform::PropertyList list = value;
    if (list.contains("Slider") || list.contains("Number Type") || list.contains("Field")) {
        const platform::PropertyList* type = list.get("Number Type");
        const platform::PropertyList* slider = list.get("Slider");
        const platform::PropertyList* sliderValue = slider && slider->isDictionary() ? slider->get("Value") : nullptr;
        // With "Number Type" 2 and a "Slider" whose "Value" is 4.5, "Number" becomes 4.5 even if
        // "Field" holds something else. Type 2 without a slider value falls back to "Field", and
        // with neither present "Number" stays as it was.
        if (type && type->isNumber() && type->asReal() == 2 && sliderValue) {
            list.set("Number", *sliderValue);
        } else if (const platform::PropertyList* field = list.get("Field")) {
            list.set("Number", *field);
        }
    }
    KRInputController::setFromPropertyList(list);
}

bool KRFitSingleConstant::answersEntryOperation(VQEntryOperation operation) const {
    return operation == VQEntryOperation::ContainingView || operation == VQEntryOperation::ViewExists ||
           operation == VQEntryOperation::ClearView || operation == VQEntryOperation::PropertyList ||
           operation == VQEntryOperation::FillFromPropertyList || operation == VQEntryOperation::RemoveAllConnections;
}

// ---- the slider ----

bool KRFitSingleConstant::answers(KROwnerQuestion question) const {
    return question == KROwnerQuestion::RangeOfSlider || question == KROwnerQuestion::ValueForSlider ||
           KRInputController::answers(question);
}

VQBoundingRange KRFitSingleConstant::sliderRangeAround(double v) {
    // Any other value lies at the middle of its range: 2 gives [-2, 6] and -2 gives [-6, 2]. The
    // two signs need separate cases to keep the lower end below the upper one.
    if (!std::isfinite(v) || v == 0) return VQBoundingRangeCreate(-3, 3);
    return v > 0 ? VQBoundingRangeCreate(-v, 3 * v) : VQBoundingRangeCreate(3 * v, -v);
}

VQBoundingRange KRFitSingleConstant::rangeOfSliderFor(KRNumberInputController&) {
    // A text that does not evaluate counts as 0 and so gets [-3, 3].
    return sliderRangeAround(number().value_or(0));
}

double KRFitSingleConstant::valueForSliderForRangeProposedValue(KRNumberInputController&, const VQBoundingRange&,
                                                                double proposed) {
    static const std::shared_ptr<VQNumberFormatter> three = VQNumberFormatter::createWithSignificantDigits(3);
    // A proposed 1.23456 becomes 1.23, which keeps long fractions from a drag out of the value's
    // text. The slider's range plays no part.
    return three->valueAfterConversion(proposed);
}

// ---- the row ----

void KRFitSingleConstant::containingView() {
    // Later calls keep the existing fields. Nothing is added to the view here, so a view without
    // subviews means a row that is made but not yet laid out.
    if (view_) return;
    view_ = std::make_shared<platform::View>();
    titleField_ = std::make_shared<platform::TextField>();
    titleField_->setStringValue(theName_ + ":");
    optimizedResult_ = std::make_shared<platform::TextField>();
    optimizedResult_->setStringValue(optimizedResultString_);
    // The controls the settings' lines use: each shows its value and sends
    // its edits through its input.
    KRSettingControls::controlFor(numberField_.get());
    KRSettingControls::controlFor(optimize_.get());
    if (validRange_) KRSettingControls::controlFor(validRange_.get());
}

std::shared_ptr<platform::View> KRFitSingleConstant::containingListView() {
    // The test for subviews matters because containingView may have run on its own and left an
    // empty view.
    if (view_ && !view_->subviews().empty()) return view_;
    containingView();
    view_->setFrameSize(280, kRowHeight);
    optimizedResult_->setEditable(false);
    titleField_->setEditable(false);
    const std::shared_ptr<platform::View> value = KRSettingControls::controlFor(numberField_.get());
    const std::shared_ptr<platform::View> box = KRSettingControls::controlFor(optimize_.get());
    // Frames are x, y, width and height; the last one ends at 222 + 56 = 278, just inside the
    // row's width of 280.
    const std::pair<std::shared_ptr<platform::View>, platform::GraphicsRect> placed[] = {
        {titleField_, {4, 3, 36, 18}},
        {value, {42, 3, 70, 18}},
        {box, {116, 4, 44, 16}},
        {validRange_ ? KRSettingControls::controlFor(validRange_.get()) : nullptr, {162, 3, 56, 18}},
        {optimizedResult_, {222, 3, 56, 18}},
    };
    for (const auto& [control, frame] : placed) {
        // Without a range its place stays empty, so the result keeps the same column in every row.
        if (!control) continue;
        control->setFrame(frame);
        view_->addSubview(control);
    }
    // Read out by the constant they belong to.
    if (value) value->setAccessibilityLabel(theName_);
    if (auto* check = dynamic_cast<platform::Button*>(box.get())) {
        check->setTitle("Fit");
        check->setAccessibilityLabel("Optimize " + theName_);
    }
    optimizedResult_->setAccessibilityLabel("Fitted " + theName_);
    return view_;
}

void KRFitSingleConstant::disconnectUI() {
    // The inputs let go of their controls before the row drops its view. With view_ empty,
    // viewExists answers false and the next containingListView builds a new row.
    numberField_->disconnectUI();
    optimize_->disconnectUI();
    if (validRange_) validRange_->disconnectUI();
    view_.reset();
    titleField_.reset();
    optimizedResult_.reset();
}

void KRFitSingleConstant::clearView() {
    if (view_) disconnectUI();
}
