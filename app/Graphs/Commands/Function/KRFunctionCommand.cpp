// The settings of the function command: their defaults and keys, the menus,
// the document it listens to and the token label it offers.
#include "app/Graphs/Commands/Function/KRFunctionCommand.h"

#include "app/Graphs/Commands/Function/KRFunctionSingleConstant.h"
#include "app/Graphs/Commands/Shared/KRCommandMenus.h"
#include "app/Graphs/Commands/Shared/KRConstantRows.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFunctionInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRNumberListInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Settings/InputControllers/KRTokenInputController.h"
#include "shared/Variables/1D/Plot1D/VQContainerPlot1D.h"

// Builds the command in two steps: first the input controllers with their defaults, then their
// registration under names, their menus and the list of constant rows. The second step
// dereferences controllers made by the first, so the order is fixed. Afterwards document notices
// only mark the constant rows stale, and the next view update brings them up to date.
KRFunctionCommand::KRFunctionCommand() = default;

KRFunctionCommand::~KRFunctionCommand() {
    // The list holds this command as its delegate, so the link is cut before the members go. The
    // pointer is still null if finishConnections never ran.
    if (specifiedFunctionController_) specifiedFunctionController_->setDelegate(nullptr);
}

// The line plot's menus are the same: every dash kind and the style sheet's
// dash lists, and the fills without an image.
KRMenuDescription KRFunctionCommand::lineStyleMenu() { return KRCommandMenus::lineStyleMenu(); }
KRMenuDescription KRFunctionCommand::fillMenu() { return KRCommandMenus::fillMenu(); }

void KRFunctionCommand::createForCommandLine() {
    KRDrawingCommand::createForCommandLine();
    magnificationChoice_ = std::make_shared<KRMenuInputController>(1);
    function_ = std::make_shared<KRFunctionInputController>("");
    lineStyle_ = std::make_shared<KRLineStyleInputController>(KRLineStyleInputController::kSolid);
    lineStyle_->setTopIsNoLine(false);
    range_ = std::make_shared<KRRangeInputController>("0,1");
    cropY_ = KRRangeInputController::initWithEverything();
    includeInY_ = std::make_shared<KRNumberListInputController>("");
    // The label inside the token must match the one labelForTokenName answers, or the default
    // legend would read "?" instead of the expression.
    legend_ = KRTokenInputController::initWithStringUsedInside("<Label>Function</Label>", this);
    // A constant 0 puts the lower edge at y = 0, so choosing a fill colours the area between the
    // curve and that line.
    fillFromFunction_ = std::make_shared<KRFunctionInputController>("0");
    fill_ = std::make_shared<KRFillStyleInputController>(KRFillStyleInputController::kNothing,
                                                         VQColor::rgb(152.0 / 255, 169.0 / 255, 234.0 / 255, 1));
}

void KRFunctionCommand::finishConnections() {
    connectWithName(function_, "Function");
    connectWithName(lineStyle_, "Line Style");
    connectWithName(range_, "Range");
    connectWithName(cropY_, "Crop Y");
    connectWithName(includeInY_, "Include in Y");
    connectWithName(legend_, "Legend");
    connectWithName(fillFromFunction_, "Fill From Function");
    connectWithName(fill_, "Fill");
    lineStyle_->setSharedMenuDescription(lineStyleMenu());
    fill_->setSharedMenuDescription(fillMenu());
    // A repeated call keeps the existing list, and with it the constant rows.
    if (!specifiedFunctionController_) specifiedFunctionController_ = VQDraggableViewsController::initWithDelegate(this);
    cachedRange_ = VQBoundingRangeCreateInvalid();
    KRDrawingCommand::finishConnections();
}

void KRFunctionCommand::setDocument(KRDocumentLink* document) {
    notices_.follow(document);
    // The rows are not registered by name like the settings, so they are handed the document
    // separately.
    KRConstantRows::followDocument(*this, constants(), document);
    KRDrawingCommand::setDocument(document);
}

// A new numeric variable can make a row needless: with a*x, the row for a goes once the document
// defines a.
void KRFunctionCommand::parameterListChanged(const KRParameterListChange&) { dynamicConstantsUpToDate_ = false; }

void KRFunctionCommand::updateViewIfNeeded() { updateDynamicConstants(); }

void KRFunctionCommand::selectText() { function_->selectText(); }

// Gives the text as typed, such as a*x, not a computed value.
platform::PropertyList KRFunctionCommand::labelForTokenName(const std::string& label) {
    return platform::PropertyList::string(label == "Function" ? function_->stringInField() : std::string("?"));
}

std::vector<std::string> KRFunctionCommand::labelsFor(const KRDependencyBase&) { return {"Function"}; }
