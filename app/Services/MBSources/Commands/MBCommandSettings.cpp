/*
 * Changes and reads the fill, line style and row mask of a drawing command by driving their input
 * controllers. Apart from setFillType, the setters pass their work to changeOrRecord, which runs
 * it at once on the main thread and otherwise stores it in the command wrapper's waiting list.
 * Because stored work may run much later, several setters look the drawing command up again when
 * the work runs. The mask getters refuse secondary threads with a report, while the line style
 * getters read the input directly and fall back to 0 or none.
 */
#include "app/Services/MBSources/Commands/MBCommandSettings.h"

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRRangeInputController.h"
#include "app/Services/MBSources/Actions/MBControllerLink.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Columns/MBDataColumn.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "platform/Threads/Thread.h"

namespace {

// The value 3 occurs twice with unrelated roles: kPatternFill is a tag of the fill style menu,
// kEqualToValue one of the mask test menu.
constexpr int32_t kSolidFill = 2, kPatternFill = 3, kGradientFill = 5, kTextureFill = 6;
constexpr int32_t kTwoColorGradient = 1000, kThreeColorGradient = 1001, kEqualToValue = 3;
constexpr int64_t kNoColumn = -2;

// A change event around a change when the command's document has no undo stream open.
void inChangeEvent(DataDrawingCommand* command, const std::function<void()>& change) {
    // Without a command or a document there is nothing to bracket, yet the change itself still
    // runs.
    KRDocumentLink* document = command ? command->document() : nullptr;
    // Decided once, before the change runs, so that start and end stay paired even if the change
    // alters the document's undo state. When a stream is already open, the change simply becomes
    // part of it.
    const bool bracket = document && !document->hasStartedAnUndoStream();
    if (bracket) document->startingAChangeEvent();
    change();
    if (bracket) document->endingAChangeEvent();
}

// A recorded change holds its command weakly: the command keeps the list of
// recorded changes, and a change that never replays (its command left the
// graph) would otherwise keep the command alive for ever.
bool commandIsLive(const std::weak_ptr<MBCommand>& command) {
    // Two things can have ended by replay time: the wrapper itself, or the drawing command the
    // wrapper stands for. Either one makes the recorded work a no-op.
    auto wrapper = command.lock();
    return wrapper && wrapper->command();
}

}  // namespace

// False both when no wrapper was given and when the wrapper no longer yields a drawing command.
template <class Input>
bool MBCommandSetting<Input>::hasDrawingCommand() const {
    return command_ && command_->command();
}

// The single gate between a setter and its input. Without an input the work is dropped on either
// thread. On the main thread it runs before this returns, and no wrapper is needed; elsewhere the
// wrapper is required because it owns the waiting list, and without one the work is dropped
// silently.
template <class Input>
void MBCommandSetting<Input>::changeOrRecord(std::function<void(Input&)> work) {
    if (!input_) return;
    if (platform::Thread::isMainThread()) return work(*input_);
    if (!command_) return;
    // The record shares ownership of the input, so the reference handed to the work is still valid
    // at replay even if this settings object is gone by then. It does not capture the command
    // wrapper, which would form an ownership cycle through the wrapper's own list.
    command_->waitingForSync().record([input = input_, work] { work(*input); });
}

// The template's member bodies live in this source file, so other files can link only against the
// instantiations named here. A new kind of setting needs its own line.
template class MBCommandSetting<KRFillStyleInputController>;
template class MBCommandSetting<KRLineStyleInputController>;
template class MBCommandSetting<KRMaskInputController>;

// ---- fill ----

std::shared_ptr<MBFillSettings> MBFillSettings::createWithCommandFill(std::shared_ptr<MBCommand> command,
                                                                      std::shared_ptr<KRFillStyleInputController> fill) {
    return std::make_shared<MBFillSettings>(std::move(command), std::move(fill));
}

// The drawing command is checked when the setter is called; the work itself carries only the
// colour.
void MBFillSettings::setSolidColor(const VQColor& color) {
    if (!hasDrawingCommand()) return;
    changeOrRecord([color](KRFillStyleInputController& fill) {
        // The style is switched only when it differs, so recolouring an already solid fill does
        // not set the menu again.
        if (fill.fillStyle().whichTagSelected() != kSolidFill) fill.fillStyle().setTagRecordUndo(kSolidFill, false);
        fill.fillColor().setColorRecordUndo(color, false);
    });
}

void MBFillSettings::setSolidColorType(int32_t type) {
    // A local weak copy is captured instead of the member: naming command_ inside the lambda would
    // capture this object's raw pointer, which may dangle by replay time.
    std::weak_ptr<MBCommand> command = command_;
    changeOrRecord([command, type](KRFillStyleInputController& fill) {
        auto wrapper = command.lock();
        auto drawing = wrapper ? wrapper->command() : nullptr;
        if (!drawing) return;
        // Switching to solid and setting the colour type fall within one change event, so the two
        // belong together.
        inChangeEvent(drawing.get(), [&] {
            if (fill.fillStyle().whichTagSelected() != kSolidFill) fill.fillStyle().setTagRecordUndo(kSolidFill, false);
            fill.fillColor().setColorTypeRecordUndo(type, false);
        });
    });
}

void MBFillSettings::setPatternBackgroundLineColorLineWidthPatternType(const VQColor& background,
                                                                       const VQColor& lineColor, double lineWidth,
                                                                       int32_t patternType) {
    std::weak_ptr<MBCommand> command = command_;
    changeOrRecord([=](KRFillStyleInputController& fill) {
        if (!commandIsLive(command)) return;
        // The pattern style is chosen first, then its parts are filled in. The closure copies the
        // colours and numbers, so the caller's references need not outlive the call.
        if (fill.fillStyle().whichTagSelected() != kPatternFill) fill.fillStyle().setTagRecordUndo(kPatternFill, false);
        KRPatternInputController& pattern = fill.pattern();
        pattern.background().setColorRecordUndo(background, false);
        pattern.foreground().setColorRecordUndo(lineColor, false);
        pattern.lineWidth().setNumberRecordUndo(lineWidth, false);
        pattern.patternType().setTagRecordUndo(patternType, false);
    });
}

void MBFillSettings::setGradientFirstColorSecondColor(const VQColor& first, const VQColor& second) {
    std::weak_ptr<MBCommand> command = command_;
    changeOrRecord([=](KRFillStyleInputController& fill) {
        if (!commandIsLive(command)) return;
        if (fill.fillStyle().whichTagSelected() != kGradientFill) fill.fillStyle().setTagRecordUndo(kGradientFill, false);
        KRColorGradientSelectorController& gradient = fill.fillGradient();
        // The outer style only says "gradient"; this inner tag separates two colours from three.
        // It is set unconditionally because a fill already at style 5 may still hold type 1001.
        gradient.gradientType().setTagRecordUndo(kTwoColorGradient, false);
        gradient.firstColor().setColorRecordUndo(first, false);
        gradient.secondColor().setColorRecordUndo(second, false);
    });
}

void MBFillSettings::setGradientFirstColorSecondColorColorPositionThirdColor(const VQColor& first,
                                                                             const VQColor& second, double position,
                                                                             const VQColor& third) {
    std::weak_ptr<MBCommand> command = command_;
    changeOrRecord([=](KRFillStyleInputController& fill) {
        if (!commandIsLive(command)) return;
        if (fill.fillStyle().whichTagSelected() != kGradientFill) fill.fillStyle().setTagRecordUndo(kGradientFill, false);
        KRColorGradientSelectorController& gradient = fill.fillGradient();
        gradient.gradientType().setTagRecordUndo(kThreeColorGradient, false);
        // The three-colour form has its own colour controls, apart from the firstColor and
        // secondColor used for two colours. Setting one form therefore leaves the other's controls
        // untouched.
        gradient.firstOfThreeColor().setColorRecordUndo(first, false);
        gradient.secondOfThreeColor().setColorRecordUndo(second, false);
        gradient.thirdOfThreeColor().setColorRecordUndo(third, false);
        gradient.locationOfMiddleColor().setNumberRecordUndo(position, false);
    });
}

void MBFillSettings::setTextureBackgroundForegroundWeightGrain(const VQColor& background, const VQColor& foreground,
                                                               double weight, double grain) {
    std::weak_ptr<MBCommand> command = command_;
    changeOrRecord([=](KRFillStyleInputController& fill) {
        if (!commandIsLive(command)) return;
        // The texture's two colours, weight and grain sit directly on the fill input, unlike the
        // pattern and gradient, which have controllers of their own.
        if (fill.fillStyle().whichTagSelected() != kTextureFill) fill.fillStyle().setTagRecordUndo(kTextureFill, false);
        fill.textureBackground().setColorRecordUndo(background, false);
        fill.textureForeground().setColorRecordUndo(foreground, false);
        fill.textureWeight().setNumberRecordUndo(weight, false);
        fill.textureGrain().setNumberRecordUndo(grain, false);
    });
}

// Acts immediately on the calling thread and never enters the waiting list, so callers must be on
// a thread where touching the input is allowed.
void MBFillSettings::setFillType(int32_t tag) {
    if (input_) input_->fillStyle().setTagRecordUndo(tag, false);
}

// ---- line style ----

std::shared_ptr<MBLineStyleSettings> MBLineStyleSettings::createWithCommandLine(
    std::shared_ptr<MBCommand> command, std::shared_ptr<KRLineStyleInputController> line) {
    return std::make_shared<MBLineStyleSettings>(std::move(command), std::move(line));
}

void MBLineStyleSettings::setColorType(int32_t type) {
    if (!hasDrawingCommand()) return;
    changeOrRecord([type](KRLineStyleInputController& line) {
        // The line input may have no colour controller, in which case the call changes nothing.
        // The width and pattern setters guard their controllers the same way.
        if (auto* c = line.lineColorController()) c->setColorTypeRecordUndo(type, false);
    });
}

void MBLineStyleSettings::setColor(const VQColor& color) {
    if (!hasDrawingCommand()) return;
    changeOrRecord([color](KRLineStyleInputController& line) {
        if (auto* c = line.lineColorController()) c->setColorRecordUndo(color, false);
    });
}

void MBLineStyleSettings::setWidth(double width) {
    // Only the wrapper is required here and in setPattern; unlike the colour setters, these do not
    // ask whether it still has a drawing command.
    if (!command_) return;
    changeOrRecord([width](KRLineStyleInputController& line) {
        if (auto* w = line.lineWidthController()) w->setNumberRecordUndo(width, false);
    });
}

void MBLineStyleSettings::setPattern(int32_t tag) {
    if (!command_) return;
    changeOrRecord([tag](KRLineStyleInputController& line) {
        if (auto* t = line.lineTypeController()) t->setTagRecordUndo(tag, true);
    });
}

// Answers 0 when the input or its colour controller is absent; color() answers none in the same
// cases.
int32_t MBLineStyleSettings::colorType() const {
    auto* c = input_ ? input_->lineColorController() : nullptr;
    return c ? c->colorType() : 0;
}

std::optional<VQColor> MBLineStyleSettings::color() const {
    auto* c = input_ ? input_->lineColorController() : nullptr;
    return c ? c->color() : std::nullopt;
}

double MBLineStyleSettings::width() const { return input_ ? input_->lineWidth() : 0; }

int32_t MBLineStyleSettings::pattern() const { return input_ ? input_->whichLineStyle() : 0; }

// ---- mask ----

std::shared_ptr<MBMaskSettings> MBMaskSettings::createWithCommandMask(std::shared_ptr<MBCommand> command,
                                                                      std::shared_ptr<KRMaskInputController> mask) {
    return std::make_shared<MBMaskSettings>(std::move(command), std::move(mask));
}

// Stores the column wrapper, not an index, and resolves it when the work runs. If columns are
// rearranged between an off-thread call and its replay, the index still matches the table as it
// then stands.
void MBMaskSettings::setMaskColumn(const std::shared_ptr<MBDataColumn>& wrapper) {
    if (!hasDrawingCommand()) return;
    std::weak_ptr<MBCommand> command = command_;
    changeOrRecord([command, wrapper](KRMaskInputController& mask) {
        auto owner = command.lock();
        auto drawing = owner ? owner->command() : nullptr;
        if (!drawing) return;
        inChangeEvent(drawing.get(), [&] {
            auto column = wrapper ? wrapper->column() : nullptr;
            int64_t index = kNoColumn;
            if (column) {
                KRDocumentLink* document = drawing->document();
                KRDataTableLink* table = document ? document->table() : nullptr;
                auto at = table ? table->locationOfColumn(column.get()) : std::nullopt;
                // This return leaves only the inner lambda: the mask keeps its previous column,
                // and inChangeEvent still closes the event it opened. A missing document or table
                // ends here too.
                if (!at) return MBErrorChannel::errorMessage("setMaskColumn:  Could not find the column in the data table");
                index = *at;
            }
            mask.maskColumn().setSelectionRecordUndo(index, false);
        });
    });
}

std::shared_ptr<MBDataColumn> MBMaskSettings::maskColumn() const {
    if (!platform::Thread::isMainThread()) {
        MBErrorChannel::errorMessage("maskColumn: can not call this from a secondary thread.");
        return nullptr;
    }
    auto controller = command_ ? command_->controller() : nullptr;
    if (!controller || !hasDrawingCommand() || !input_) return nullptr;
    // The cast gives null when nothing is selected or the selection is not an AmbrelColumn.
    return controller->columnFrom(dynamic_cast<AmbrelColumn*>(input_->maskColumn().selectedColumn()));
}

void MBMaskSettings::setMaskType(int32_t tag) {
    if (!hasDrawingCommand()) return;
    changeOrRecord([tag](KRMaskInputController& mask) { mask.firstMaskType().setTagRecordUndo(tag, false); });
}

void MBMaskSettings::setMaskValueString(const std::string& text) {
    if (!hasDrawingCommand()) return;
    changeOrRecord([text](KRMaskInputController& mask) { mask.firstMaskValue().setNumberStringRecordUndo(text, false); });
}

void MBMaskSettings::setMaskRangeString(const std::string& text) {
    if (!hasDrawingCommand()) return;
    changeOrRecord([text](KRMaskInputController& mask) { mask.firstMaskRange().setRangeStringRecordUndo(text, false); });
}

// Runs three separate setters, so off the main thread it leaves three records instead of one. A
// column that cannot be found stops only the first step; the test and the value are still set.
void MBMaskSettings::setMaskColumnExactMatchValueString(const std::shared_ptr<MBDataColumn>& column,
                                                        const std::string& text) {
    setMaskColumn(column);
    setMaskType(kEqualToValue);
    setMaskValueString(text);
}

bool MBMaskSettings::onMainThread(const char* operation) {
    if (platform::Thread::isMainThread()) return true;
    MBErrorChannel::errorMessage(std::string(operation) + " can not call this from a secondary thread.");
    return false;
}

int32_t MBMaskSettings::maskType() const {
    // The thread test comes first, so a wrong-thread call is reported even when there is also no
    // command or input.
    if (!onMainThread("maskType:") || !hasDrawingCommand() || !input_) return kEqualToValue;
    return input_->firstMaskType().whichTagSelected();
}

std::optional<std::string> MBMaskSettings::maskValueString() const {
    if (!onMainThread("maskValueString:") || !hasDrawingCommand() || !input_) return std::nullopt;
    return input_->firstMaskValue().currentString();
}

std::optional<std::string> MBMaskSettings::maskRangeString() const {
    if (!onMainThread("maskRangeString:") || !hasDrawingCommand() || !input_) return std::nullopt;
    return input_->firstMaskRange().currentString();
}
