#pragma once
// The dial next to a number field that holds an angle as an expression
// text: pressing it opens the pop-up dial over the range the number input
// offers (within -180 to 180), and dragging sets the number's text. The
// first change of a drag is one undo step; the later ones change without
// undo, so one undo restores the text from before the drag. The owner of
// the number input may switch snapping to 15 degrees for the drag.
#include <memory>

#include "app/Settings/InputControllers/KRRotationInputView.h"
#include "platform/UI/TextField.h"

class KRRotationPopUp : public KRRotationInputView {
public:
    // The field whose target is the number input (not owned).
    void setNumberField(const std::shared_ptr<platform::TextField>& field) { numberField_ = field; }
    std::shared_ptr<platform::TextField> numberField() const { return numberField_.lock(); }

    bool mouseDown(bool optionKey) override;

private:
    std::weak_ptr<platform::TextField> numberField_;
};
