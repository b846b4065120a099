#pragma once
// The settings view of the data-store columns, as a model: a line for the
// state above the settings ("Not Connected"), the "Column Name" menu, and
// one labelled control per setting of the kind (a pop-up for a menu, a
// field for a text, a date picker for a date), top to bottom.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/UI/TextField.h"
#include "platform/UI/View.h"

class AmbrelColumn;
class KRDependencyBase;
class KRInputController;

namespace krdataobject {
// The view with the controls of the keys connected to the column's inputs;
// with `top`, the state line (put into it) and "Column Name" come first.
std::shared_ptr<platform::View> settingsView(AmbrelColumn& column, const std::vector<std::string>& keys,
                                             std::shared_ptr<platform::TextField>* top);
// The control of each key (and "Column Name") goes from one column's input
// to the other's; an input of `from` without controls moves nothing.
void moveSettingsUI(AmbrelColumn& to, AmbrelColumn& from, const std::vector<std::string>& keys);
void disconnectSettingsUI(AmbrelColumn& column, const std::vector<std::string>& keys);
// A label that is not edited, and the control for one input connected to it
// (a pop-up for a menu, a field for a text or a number, a token field for
// a token text, a date picker for a date); none for an input of another kind.
std::shared_ptr<platform::TextField> label(const std::string& text, const platform::GraphicsRect& frame);
std::shared_ptr<platform::View> controlFor(KRInputController* input, const platform::GraphicsRect& frame);
// The height of one line of the view.
inline constexpr double kLineHeight = 24;
// The key of the line above the settings that says the column is not connected.
inline constexpr const char* kStateLine = "State";

// A view of lines, one per key, of which only those that the settings
// chosen read are shown, stacked from the top in the order they were
// added; the view is as high as the lines shown.
class SettingsLines {
public:
    // A line per key with its label and control (none for a key the column has no input of).
    void addSettings(AmbrelColumn& column, const std::vector<std::string>& keys);
    // A line of text under the key, not edited; its field is returned.
    std::shared_ptr<platform::TextField> addTextLine(const std::string& key);
    // Shows the lines of these keys only; whether the view's height changed.
    bool show(const std::vector<std::string>& keys);
    bool shows(const std::string& key) const;
    const std::vector<std::string>& shown() const { return shown_; }
    // The control of a setting's line (none for a key without one).
    std::shared_ptr<platform::View> control(const std::string& key) const;
    // Every key that has a line.
    std::vector<std::string> keys() const;
    // The view, made by the first line added.
    const std::shared_ptr<platform::View>& view() const { return view_; }
    bool empty() const { return lines_.empty(); }

private:
    void addLine(const std::string& key, std::shared_ptr<platform::View> line);
    std::shared_ptr<platform::View> view_;
    std::vector<std::pair<std::string, std::shared_ptr<platform::View>>> lines_;
    std::vector<std::string> shown_;
};
// Shows those lines of the column's settings; the column's panel takes
// their new height when they are what its settings area holds.
void showLines(AmbrelColumn& column, SettingsLines& lines, const std::vector<std::string>& keys);
}  // namespace krdataobject
