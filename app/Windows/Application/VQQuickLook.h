#pragma once
// What the application asks of its quick look of a document's columns. The
// preview itself lives above the application object (it embeds a document
// through the embedding classes), so the program installs its maker.
class AmbrelDocument;

namespace platform {
class Window;
}  // namespace platform

class VQQuickLook {
public:
    virtual ~VQQuickLook() = default;
    // Opens or closes the preview for the document (none: the one shown last).
    virtual void toggleQuickLook(AmbrelDocument* document) = 0;
    // Fills an open preview again.
    virtual void updateQuickLook(AmbrelDocument* document) = 0;
    virtual bool isOpen() const = 0;
    // Whether the window is the preview's, open.
    virtual bool isShownIn(const platform::Window* window) const = 0;
};
