#pragma once
// The model of a document's window as the document sees it. Documents opened
// in the application own one; command-line, batch and embedded documents
// have none. The model lives in a module above the document (the window's
// own module), so the document holds it only through this base.
#include <string>

#include "platform/UI/Geometry.h"

class KRDocumentWindowModel {
public:
    virtual ~KRDocumentWindowModel() = default;
    // The size of the window's content view, stored as the document's "Window Size".
    virtual platform::GraphicsSize contentSize() const = 0;
    // A thumbnail's double click: the window of its own that shows the
    // graph, when it has one, comes to the front.
    virtual void bringGraphWindowToFront() {}
    // The left panel with the definitions (in the full-screen layout, the
    // definitions tab) opened or closed for the document.
    virtual void openParameterDrawer() {}
    virtual void closeParameterDrawer() {}
    // The optional view in the current graph's top-left corner.
    virtual void displayViewInTopLeft(const std::string& layout) {}
    virtual void hideViewInTopLeft() {}
};
