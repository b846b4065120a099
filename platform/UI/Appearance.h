#pragma once
// The look the views draw their own parts in (backgrounds, frames, texts of
// controls and lists), as the desktop sets it: light or dark
// (Application::usingDarkMode), and the desktop's interface font, its family
// and size. The presentation sets them from the display's settings;
// headless they stay light, in the user font at the views' own sizes. A
// graph keeps its document's colours and fonts: only the views' own parts
// ask here. Main thread only.
#include <string>

#include "platform/GraphicsContext/GraphicsContext.h"
#include "platform/GraphicsContext/GraphicsFont.h"

namespace platform {

enum class InterfaceColor {
    WindowBackground,   // under the views, a panel's face
    ControlBackground,  // a field's, a list's or a card's face
    Text,               // labels and the texts of controls
    SecondaryText,      // notes under a title
    DisabledText,
    Frame,              // the border of a control
    Selection,          // a chosen segment or row
    SelectedText,       // a text over the selection
    AlternateRow,       // every second row of a table or a list, on ControlBackground
    CellText,           // the texts in a table's cells and its column titles
    GridLine,           // the lines between a table's cells and its titles
    HeaderBackground,   // the band of a table's column titles, a group's row
    CellSelection,      // chosen cells, rows and columns of a table or a list
    ErrorText,          // a red text: a value that failed, a read cell's frame
    NoteBackground,     // a help note's face among the views
    NoteFrame,          // the border round a help note
    Shade,              // a see-through band over a table that carries texts (the row labels)
    ShadeText,          // the texts on that band
};

class Appearance {
public:
    // The role's colour in the appearance in force.
    static GraphicsColor color(InterfaceColor role);
    // A colour that carries meaning (a column's blue, a red mark), as ink on
    // ControlBackground: itself in the light look; in the dark look lifted
    // toward white, its hue kept, until it stands out from the dark face.
    static GraphicsColor legible(const GraphicsColor& ink);

    // The desktop's interface font: its family and point size. A generic
    // family ("Sans", "sans-serif") or one fontconfig does not know is the
    // user font's. Sizes the views ask for grow and shrink with the size as
    // the desktop's does against its usual 10 points, within 0.8× and 2.5×.
    static void setInterfaceFont(const std::string& family, double pointSize);
    static double textScale();
    // The interface font for a text the view lays out at `size`.
    static GraphicsFont::Ptr interfaceFont(double size);
    // The same, made smaller where needed so that the text's advance fits
    // in `width` and its capitals with descenders in `height`.
    static GraphicsFont::Ptr interfaceFontFitting(const std::string& utf8, double size, double width, double height);
    // The text whole when it fits `width` in the font, else cut on a
    // character's boundary at its end (or in its middle) with an ellipsis.
    static std::string textFitting(const std::string& utf8, const GraphicsFont& font, double width, bool middle = false);

    static void resetForTesting();
};

}  // namespace platform
