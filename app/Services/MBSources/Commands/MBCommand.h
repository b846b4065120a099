#pragma once
// The embedding interface's wrapper of one drawing command. It stores no
// setting itself: every setting is the input the command connected under an
// entry name, read and written by that name after a check of its kind;
// misuse is reported through the error channel and changes nothing.
//
// The wrapper class comes from the command's type name through a registry
// (the wrappers of particular kinds register themselves); a type without a
// row gets a plain MBCommand. Wrappers hold neither their command nor their
// controller: once detached they do nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Services/MBSources/Actions/MBActionList.h"
#include "app/Services/MBSources/Actions/MBToken.h"
#include "app/Services/MBSources/Commands/MBCommandDelegate.h"
#include "app/Services/MBSources/Commands/MBRange.h"
#include "platform/PropertyList/PropertyList.h"
#include "shared/Classes/PointRecords.h"
#include "shared/Support/Misc/Container/VQColor.h"

namespace platform {
class Button;
class GraphicsFont;
class Menu;
class PopUpButton;
class TextField;
class TokenField;
class View;
}  // namespace platform
class KRAddTokenButton;
class DataDrawingCommand;
class KRColorWell;
class KRImageView;
class KRInputController;
class MBControllerLink;
class MBDataColumn;
class MBFillSettings;
class MBLineStyleSettings;
class MBColorScheme;
class MBMaskSettings;

// A wrapper is also a delegate a host may hand to another wrapper: it
// answers only the two questions every command is asked, allowing the
// change and refusing the older form.
class MBCommand : public MBActionLists, public MBCommandDelegate, public std::enable_shared_from_this<MBCommand> {
public:
    using Factory = std::function<std::shared_ptr<MBCommand>(std::weak_ptr<MBControllerLink>, std::weak_ptr<DataDrawingCommand>)>;

    // Which factory table a wrapper class is listed in: the controller's, a
    // graph wrapper's, or both.
    enum class Tables { Controller = 1, Graph = 2, Both = 3 };

    // A new, not yet cached wrapper of the class registered for the command's
    // type in the controller's table (a plain MBCommand without a row); none for none.
    static std::shared_ptr<MBCommand> withControllerCommand(std::weak_ptr<MBControllerLink> controller,
                                                            const std::shared_ptr<DataDrawingCommand>& command);
    // The same through a graph wrapper's table.
    static std::shared_ptr<MBCommand> withGraphCommand(std::weak_ptr<MBControllerLink> controller,
                                                       const std::shared_ptr<DataDrawingCommand>& command);
    static void registerWrapperForType(const std::string& type, Factory factory, Tables tables = Tables::Both);

    MBCommand(std::weak_ptr<MBControllerLink> controller, std::weak_ptr<DataDrawingCommand> command)
        : controller_(std::move(controller)), command_(std::move(command)) {}
    virtual ~MBCommand() = default;

    std::shared_ptr<DataDrawingCommand> command() const { return command_.lock(); }
    std::shared_ptr<MBControllerLink> controller() const { return controller_.lock(); }
    bool wraps(const DataDrawingCommand* command) const;
    bool isDisconnected() const { return !command(); }
    void removedMBController();
    std::string type() const;
    std::vector<std::string> entryNames() const;
    // The entries whose input is a column selector, in entryNames order.
    std::vector<std::string> columnSelectors() const;
    // The command's own published values.
    std::vector<std::string> propertyNames() const;
    std::optional<platform::PropertyList> valueForProperty(const std::string& name) const;
    std::string description() const;
    // One line per entry: name, kind of input, bound control and value
    // ("No drawing command" once detached).
    std::string detailedDescription() const;

    // ---- the host's delegate (not owned) ----
    void setDelegate(std::weak_ptr<MBCommandDelegate> delegate) { delegate_ = std::move(delegate); }
    // The delegate when it answers the callback of that name; none otherwise.
    std::shared_ptr<MBCommandDelegate> delegateAnswering(const std::string& callback) const;
    bool hasDelegate() const { return !delegate_.expired(); }
    // As a delegate: "allowInteractiveChange:" (yes) and "allowInteractiveChangeFor:" (no).
    bool answers(const std::string& callback) const override;

    // ---- interaction, asked by the controller on the main thread ----
    // Before a user changes the command interactively: the delegate's
    // allowInteractiveChange:, yes when it does not answer.
    virtual bool allowInteractiveChangeInfo(const platform::PropertyList& info);
    // A change of the command ({"Change": entry name}) at the end of an undo stream.
    virtual void reportChange(const platform::PropertyList& info) {}
    // Whether the wrapper wants clicks on its command, and a click (true: taken).
    virtual bool checkForHitInThisCommand() { return false; }
    virtual bool handleMouseClickAtHitInfo(_Point2D point, const platform::PropertyList& hitInfo) { return false; }

    // ---- settings by entry name ----
    // Number, number list and slider inputs; recorded off the main thread; a missing entry is silent.
    void setNumberForEntry(double value, const std::string& entry);
    // Colour selectors and the line colour of line style inputs. The type is
    // recorded off the main thread (a missing entry is silent); the colour
    // runs in a change event without an undo step.
    void setColorTypeForEntry(int32_t type, const std::string& entry);
    void setColorForEntry(const VQColor& color, const std::string& entry);
    // The colour of a colour selector; none for a missing entry or another kind.
    std::optional<VQColor> getColorForEntry(const std::string& entry);
    // The line type of a line style input; true when set.
    bool selectLineStyleForEntry(int32_t style, const std::string& entry);
    // A range input given the two ends as text ("lower,upper", 12
    // significant digits, in the given order, without an undo step); a
    // missing input is silent. Recorded off the main thread.
    void setRangeForEntry(double lower, double upper, const std::string& entry);
    // Number input; refused off the main thread.
    std::optional<double> getNumberForEntry(const std::string& entry);
    // Number, number list and text inputs; true when set.
    bool setStringForEntryRecordUndo(const std::string& text, const std::string& entry, bool recordUndo);
    bool setStringForEntry(const std::string& text, const std::string& entry) {
        return setStringForEntryRecordUndo(text, entry, false);
    }
    std::optional<std::string> getStringForEntry(const std::string& entry);
    // Token inputs: the tokens as entries, with an undo step; true when set.
    bool setTokensForEntry(const std::vector<MBToken>& tokens, const std::string& entry);
    // One token per stored entry that makes one; none after a report.
    std::optional<std::vector<MBToken>> getTokensForEntry(const std::string& entry);
    // Menu and segmented inputs; recorded off the main thread.
    void selectTagForEntry(int32_t tag, const std::string& entry);
    // -1 after a report when the entry is missing or of another kind.
    int32_t selectedTagForEntry(const std::string& entry);
    // Marker menus are menus: the same as selecting their tag.
    void selectPointStyleForEntry(int32_t style, const std::string& entry) { selectTagForEntry(style, entry); }
    // 1 … 11 as selected; anything else is 1 (reported unless the lookup already was).
    int32_t selectedPointStyleForEntry(const std::string& entry);
    // The line type 1 … 7 or 100; any other value 1, both of the latter reported.
    int32_t selectedLineStyleForEntry(const std::string& entry);

    // ---- patterns, fonts and colour schemes (MBCommand+Styles.cpp) ----
    // A pattern input's type with an undo step, and the colours and line
    // width text that are given (the others stay); true when set.
    bool setPatternTypeForegroundBackgroundWidthForEntry(int32_t type, const std::optional<VQColor>& foreground,
                                                         const std::optional<VQColor>& background,
                                                         const std::optional<std::string>& width,
                                                         const std::string& entry);
    // A font input, with an undo step; true when set.
    bool setFontForEntry(const std::shared_ptr<const platform::GraphicsFont>& font, const std::string& entry);
    std::shared_ptr<const platform::GraphicsFont> getFontForEntry(const std::string& entry);
    // The controller's wrapper of the scheme a colour scheme input holds; none after a report.
    std::shared_ptr<MBColorScheme> getColorSchemeForEntry(const std::string& entry);

    // ---- axes and ranges (MBCommand+Axes.cpp) ----
    // Moves the command to other axes in an undo stream (clamped to the axes there are).
    void setXAxisYAxis(int64_t x, int64_t y);
    // 0 the main axis; 0 without a command.
    int64_t whichXAxis() const;
    int64_t whichYAxis() const;
    // What the command draws along x (y) on the kinds of its axes, as its
    // data last was brought up to date; 0 to 0 when none could be found.
    MBRange xRange() const;
    MBRange yRange() const;
    bool selectButtonForEntry(bool flag, const std::string& entry);
    bool getButtonStateForEntry(const std::string& entry);

    // Column selectors: the column's place in the table (none or a detached
    // wrapper: no column), in an undo stream; recorded off the main thread.
    void selectColumnForEntry(const std::shared_ptr<MBDataColumn>& column, const std::string& entry);
    // The controller's wrapper of the selected column; none when nothing is selected.
    std::shared_ptr<MBDataColumn> columnSelectedForEntry(const std::string& entry);
    // Whether the column wrapper is this wrapper's controller's own (false for none).
    bool ownsColumn(const std::shared_ptr<MBDataColumn>& column) const;
    // Variable selectors: the scheme's variable (none clears it), in an
    // undo stream; recorded off the main thread.
    void setColorSchemeForEntry(const std::shared_ptr<MBColorScheme>& scheme, const std::string& entry);

    // ---- host controls (MBCommand+Binding.cpp) ----
    // The input under the entry takes the control and keeps it and the
    // setting in step; true when bound, else a report.
    bool connectFieldToEntry(const std::shared_ptr<platform::TextField>& field, const std::string& entry);
    bool connectMenuToEntry(const std::shared_ptr<platform::PopUpButton>& menu, const std::string& entry);
    bool connectButtonToEntry(const std::shared_ptr<platform::Button>& button, const std::string& entry);
    bool connectColorWellToEntry(const std::shared_ptr<KRColorWell>& well, const std::string& entry);
    // A picture setting (or a fill's picture) takes the well; a menu given
    // opens with the setting's image items.
    bool connectImageViewImageMenuToEntry(const std::shared_ptr<KRImageView>& view,
                                          const std::shared_ptr<platform::Menu>& menu, const std::string& entry);
    // A picture setting (or a fill's picture) given a drawing {"Size",
    // "Graphic"}, none clearing it; the setting's answer, false after a report.
    bool setImageForEntry(const std::optional<platform::PropertyList>& image, const std::string& entry);
    // A token input takes the field, and the button (when given) adds its tokens.
    bool connectTokenFieldTokenButtonToEntry(const std::shared_ptr<platform::TokenField>& field,
                                             const std::shared_ptr<KRAddTokenButton>& button, const std::string& entry);
    bool connectPatternMenuForegroundBackgroundLineWidthToEntry(const std::shared_ptr<platform::PopUpButton>& menu,
                                                                const std::shared_ptr<KRColorWell>& foreground,
                                                                const std::shared_ptr<KRColorWell>& background,
                                                                const std::shared_ptr<platform::TextField>& width,
                                                                const std::string& entry);
    // A line style input's type menu, colour well and width field, each when given.
    bool connectLineStyleMenuColorWidthToEntry(const std::shared_ptr<platform::PopUpButton>& menu,
                                               const std::shared_ptr<KRColorWell>& color,
                                               const std::shared_ptr<platform::TextField>& width,
                                               const std::string& entry);
    // A column selector takes the pop-up (one that is not a column menu is
    // reported and bound all the same).
    bool connectColumnMenuToEntry(const std::shared_ptr<platform::PopUpButton>& menu, const std::string& entry);
    // Only an axis selector view is taken, and the commands no longer bind
    // one (they say so); nothing when detached.
    bool connectAxisSelector(const std::shared_ptr<platform::View>& view);
    // Whether any entry's input has a control bound.
    bool hasConnectedUI() const;

    // ---- composite settings, made on every call ----
    // The settings over the input under the entry (none when the entry is
    // missing or of another kind); off the main thread a report and none.
    std::shared_ptr<MBLineStyleSettings> lineSettingsForEntry(const std::string& entry);
    std::shared_ptr<MBFillSettings> fillSettingsForEntry(const std::string& entry);
    std::shared_ptr<MBMaskSettings> maskSettingsForEntry(const std::string& entry);

    // ---- hiding, excluding, copying ----
    void setHidden(bool flag);
    bool isHidden() const;
    void setExcluded(bool flag);
    bool isExcluded() const;
    // Takes every setting of the other wrapper's command; nothing for itself or none.
    void copySettingsFrom(const std::shared_ptr<MBCommand>& other);

protected:
    KRInputController* entry(const std::string& name) const;
    // Runs `change` inside the controller's undo stream (or change event).
    void inUndoStream(const std::function<void()>& change);
    void inChangeEvent(const std::function<void()>& change);

private:
    std::weak_ptr<MBControllerLink> controller_;
    std::weak_ptr<DataDrawingCommand> command_;
    std::weak_ptr<MBCommandDelegate> delegate_;
};
