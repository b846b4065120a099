#pragma once
// The in-place editor of a cell or a column title. It takes over Tab,
// Shift-Tab, Return and Escape: the first three go to the nearest view
// above it that hosts it; Escape goes there too, and ends editing (which
// stores the text) where the host does not cancel the edit itself.
#include <string>

#include "platform/UI/TextField.h"

// A view that hosts the editor and moves it on.
class KRDataTableEditHost {
public:
    virtual ~KRDataTableEditHost() = default;
    virtual void handleTab() = 0;
    virtual void handleBackTab() = 0;
    virtual void handleNewLine() = 0;
    // Escape: true when the host dropped the edit (the typed text is lost).
    virtual bool handleCancel() { return false; }
};

class KRDataTableEditField : public platform::TextField {
public:
    bool doCommandBySelector(const std::string& command) override;
    // The text background only: the typed text is the field editor's.
    void drawRect(platform::GraphicsContext& context, const platform::GraphicsRect& dirty) override;
};
