// Text fields on the display: the canvas draws their text (framed while
// editable, in the field's own colour over the standard one); a press on an
// editable field begins its editing, its text selected, in the window's
// field editor (ScreenFieldEditor.h). No widget of their own.
#include <optional>

#include "platform/Screen/ScreenControlBinding.h"
#include "platform/Screen/ScreenControlFaces.h"
#include "platform/Screen/ScreenControls.h"
#include "platform/UI/TextField.h"

namespace platform {

// Named: the files of the display are compiled together.
namespace text_field_binding {

class ScreenTextFieldBinding final : public ScreenControlBindingOf<TextField> {
protected:
    void face(GraphicsContext& context, TextField& field, const GraphicsRect& box) const override {
        if (field.isEditable()) drawFramedBox(context, box);
        // A field's own colour (a warning in red) over the standard one.
        const TextColor& own = field.textColor();
        const std::optional<GraphicsColor> color =
            own == TextColor::controlText() ? std::nullopt
                                            : std::optional<GraphicsColor>({own.red, own.green, own.blue, own.alpha});
        drawFaceText(context, field.displayedText(), box, field.isEditable() ? 4 : 1, field.isEnabled(), color);
    }

    bool pressed(TextField& field, const ScreenPressAt& at) const override {
        if (!field.isEditable() || !field.isEnabled()) return false;
        if (!field.isEditing()) {
            field.beginEditing();
            field.selectText();
        }
        at.press.editField(field);
        return true;
    }
};

}  // namespace text_field_binding

const ScreenControlBinding& screenTextFieldBinding() {
    static const text_field_binding::ScreenTextFieldBinding binding;
    return binding;
}

}  // namespace platform
