// Line, point and pattern styles, fonts and colour schemes by entry name.
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Settings/InputControllers/KRColorSchemeInputController.h"
#include "app/Settings/InputControllers/KRColorSelectorController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRPatternInputController.h"
#include "app/Services/MBSources/Actions/MBControllerLink.h"
#include "app/Services/MBSources/Actions/MBEntrySettings.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"
#include "app/Services/MBSources/Commands/MBCommand.h"
#include "app/Services/MBSources/Variables/MBColorScheme.h"
#include "app/Model/Variables/KRVariable.h"

namespace {

// Sends the message only; each caller picks its own fallback result.
void needsKind(const char* operation, const std::string& entry, const char* kind) {
    MBErrorChannel::errorMessage(std::string(operation) + "  \"" + entry + "\" " + kind);
}

// The line type that stands for "no line style of its own" in older documents.
constexpr int32_t kInheritedLineStyle = 100;

}  // namespace

// Gives a line style from 1 to 7, or 100 for the inherited one. Each failure is reported and
// answered with 1, so a caller that needs to notice failures has to watch the error channel.
int32_t MBCommand::selectedLineStyleForEntry(const std::string& name) {
    const char* op = "selectedLineStyleForEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), 1;
    auto* line = dynamic_cast<KRLineStyleInputController*>(input);
    if (!line) return needsKind(op, name, "needs to be a line style input"), 1;
    const int32_t style = line->whichLineStyle();
    // The ordinary styles leave here without a message; what comes after handles values outside 1
    // to 7.
    if (style >= 1 && style <= 7) return style;
    needsKind(op, name, "has an unexpected value");
    // 100 is reported as unexpected but still returned, so the caller can recognise it. A value
    // such as 9 is reported and becomes 1.
    return style == kInheritedLineStyle ? kInheritedLineStyle : 1;
}

// Reads the entry through selectedTagForEntry() and narrows the tag to 1 to 11. A tag of 0 or 12
// is reported and gives 1.
int32_t MBCommand::selectedPointStyleForEntry(const std::string& name) {
    const int32_t tag = selectedTagForEntry(name);
    // Has to come before the range test, or a failed lookup would be reported a second time as an
    // unexpected point style.
    if (tag == -1) return 1;  // already reported
    if (tag >= 1 && tag <= 11) return tag;
    MBErrorChannel::errorMessage("selectedPointStyleForEntry:  \"" + name + "\" has an unexpected point style " +
                                 std::to_string(tag));
    return 1;
}

// Changes the parts of a pattern in one call. The type is always set, while an absent colour or
// width leaves that part as it is. True means that a pattern input was found; the parts' setters
// are not asked for a result.
bool MBCommand::setPatternTypeForegroundBackgroundWidthForEntry(int32_t type, const std::optional<VQColor>& foreground,
                                                                const std::optional<VQColor>& background,
                                                                const std::optional<std::string>& width,
                                                                const std::string& name) {
    const char* op = "setPatternType:foreground:background:width:forEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* pattern = dynamic_cast<KRPatternInputController*>(input);
    if (!pattern) return needsKind(op, name, "needs to be a pattern input"), false;
    pattern->patternType().setTagRecordUndo(type, true);
    if (foreground) pattern->foreground().setColor(*foreground);
    if (background) pattern->background().setColor(*background);
    // The width is passed as text, and the number input does the reading. An empty text is still a
    // given width and is passed on, unlike an absent one.
    if (width) pattern->lineWidth().setNumberStringRecordUndo(*width, true);
    return true;
}

// The font pointer goes to the input unchecked, also when it is null. False comes only from a
// missing entry or one of another kind, both of them reported.
bool MBCommand::setFontForEntry(const std::shared_ptr<const platform::GraphicsFont>& font, const std::string& name) {
    const char* op = "setFont:forEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), false;
    auto* fonts = dynamic_cast<KRFontInputController*>(input);
    if (!fonts) return needsKind(op, name, "needs to be a font input"), false;
    fonts->setFontRecordUndo(font, true);
    return true;
}

// Null after a report means a wrong name or kind. Null without a report means that the input
// itself returned no font.
std::shared_ptr<const platform::GraphicsFont> MBCommand::getFontForEntry(const std::string& name) {
    const char* op = "getFontForEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), nullptr;
    auto* fonts = dynamic_cast<KRFontInputController*>(input);
    if (!fonts) return needsKind(op, name, "needs to be a font input"), nullptr;
    return fonts->font();
}

// Returns the controller's wrapper for the entry's scheme rather than making one here. Only a
// missing entry or a wrong kind is reported; the other ways to null are silent.
std::shared_ptr<MBColorScheme> MBCommand::getColorSchemeForEntry(const std::string& name) {
    const char* op = "getColorSchemeForEntry:";
    KRInputController* input = entry(name);
    if (!input) return MBEntrySettings::missingEntry(op, name), nullptr;
    auto* schemes = dynamic_cast<KRColorSchemeInputController*>(input);
    if (!schemes) return needsKind(op, name, "needs to be a color scheme input"), nullptr;
    auto link = controller();
    // The controller looks up wrappers by variable, so the scheme is cast to that type first. With
    // no scheme chosen the cast gives null.
    auto* scheme = dynamic_cast<KRVariable*>(schemes->colorScheme());
    // Null if the controller is gone, if there is no scheme, or if the variable's wrapper is not
    // an MBColorScheme.
    return link && scheme ? std::dynamic_pointer_cast<MBColorScheme>(link->variableFrom(scheme)) : nullptr;
}
