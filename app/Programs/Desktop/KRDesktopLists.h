#pragma once
// The document window's left pane on a display: the table's column list
// above, the definitions list (variables, schemes, text blocks) below, each
// a view list in a scroll view filling its half of the pane's split view,
// connected to the document's own list controllers while the window is
// shown. Under the definitions, at the pane's foot, the document's
// animation: its slider and the play, loop and duration controls. Main
// thread only.

class AmbrelDocument;
class DataDocument;

class KRDesktopLists {
public:
    // Puts the two lists into the pane (once) and fits them to its size.
    static void placeDefinitionLists(AmbrelDocument& document, DataDocument& shown);
    // Disconnects the lists from the document and takes them out of the pane.
    static void takeOutDefinitionLists(DataDocument& shown);
    static void takeOutAllDefinitionLists();
};
