#pragma once
// The composite settings of a drawing command that a command wrapper hands
// out: its fill, its line style and its row mask. Each keeps its command
// wrapper and its input alive, changes the parts of the input directly
// (without undo steps unless noted), and records setters called off the main
// thread in the command wrapper's waiting list, with itself as the target.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQColor.h"

class AmbrelColumn;
class KRFillStyleInputController;
class KRLineStyleInputController;
class KRMaskInputController;
class MBCommand;
class MBDataColumn;

// What the three share: the command wrapper, and recording off the main thread.
template <class Input>
class MBCommandSetting : public std::enable_shared_from_this<MBCommandSetting<Input>> {
public:
    MBCommandSetting(std::shared_ptr<MBCommand> command, std::shared_ptr<Input> input)
        : command_(std::move(command)), input_(std::move(input)) {}
    virtual ~MBCommandSetting() = default;
    const std::shared_ptr<MBCommand>& command() const { return command_; }

protected:
    bool hasDrawingCommand() const;
    // Now on the main thread, else recorded for the command wrapper's next replay.
    void changeOrRecord(std::function<void(Input&)> work);
    std::shared_ptr<MBCommand> command_;
    std::shared_ptr<Input> input_;
};

class MBFillSettings : public MBCommandSetting<KRFillStyleInputController> {
public:
    using MBCommandSetting::MBCommandSetting;
    static std::shared_ptr<MBFillSettings> createWithCommandFill(std::shared_ptr<MBCommand> command,
                                                                 std::shared_ptr<KRFillStyleInputController> fill);
    void setSolidColor(const VQColor& color);
    // Inside a change event when the document has no undo stream open.
    void setSolidColorType(int32_t type);
    // A hatch pattern: background, line colour, line width and the pattern's tag.
    void setPatternBackgroundLineColorLineWidthPatternType(const VQColor& background, const VQColor& lineColor,
                                                           double lineWidth, int32_t patternType);
    // A two-colour gradient (gradient type 1000, set even when it is already a gradient).
    void setGradientFirstColorSecondColor(const VQColor& first, const VQColor& second);
    // A three-colour gradient (type 1001) with the middle colour at `position`.
    void setGradientFirstColorSecondColorColorPositionThirdColor(const VQColor& first, const VQColor& second,
                                                                 double position, const VQColor& third);
    void setTextureBackgroundForegroundWeightGrain(const VQColor& background, const VQColor& foreground, double weight,
                                                   double grain);
    // No thread rule and no command check.
    void setFillType(int32_t tag);
};

class MBLineStyleSettings : public MBCommandSetting<KRLineStyleInputController> {
public:
    using MBCommandSetting::MBCommandSetting;
    static std::shared_ptr<MBLineStyleSettings> createWithCommandLine(std::shared_ptr<MBCommand> command,
                                                                      std::shared_ptr<KRLineStyleInputController> line);
    void setColorType(int32_t type);
    void setColor(const VQColor& color);
    void setWidth(double width);
    // With an undo step.
    void setPattern(int32_t tag);
    int32_t colorType() const;
    std::optional<VQColor> color() const;
    double width() const;
    int32_t pattern() const;
};

// The first line of a row mask: its column, test, value and range.
class MBMaskSettings : public MBCommandSetting<KRMaskInputController> {
public:
    using MBCommandSetting::MBCommandSetting;
    static std::shared_ptr<MBMaskSettings> createWithCommandMask(std::shared_ptr<MBCommand> command,
                                                                 std::shared_ptr<KRMaskInputController> mask);
    // None or a detached wrapper selects no column (-2). Inside a change event.
    void setMaskColumn(const std::shared_ptr<MBDataColumn>& column);
    // The controller's wrapper of the selected column; none without one.
    // Main thread only (elsewhere a report and none).
    std::shared_ptr<MBDataColumn> maskColumn() const;
    // The first line's test tag (3: rows equal to the value text), value
    // text and range text, set without undo steps.
    void setMaskType(int32_t tag);
    void setMaskValueString(const std::string& text);
    void setMaskRangeString(const std::string& text);
    // The column, the test "equal to" and the value text, each step with its own rule.
    void setMaskColumnExactMatchValueString(const std::shared_ptr<MBDataColumn>& column, const std::string& text);
    // Main thread only: elsewhere a report and 3 or none. 3 without a command too.
    int32_t maskType() const;
    std::optional<std::string> maskValueString() const;
    std::optional<std::string> maskRangeString() const;

private:
    // False, with the report "<operation> can not call this from a secondary thread.", off the main thread.
    static bool onMainThread(const char* operation);
};
