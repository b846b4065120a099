#pragma once
// What a command that keeps a list of inner settings offers to those who
// address them by number: the bars of a simple bars command ("Simple Bars",
// its singleBarControllers and addBarAtLocation) and the text lines of a
// multiple-lines command ("Multiple Lines", the controllers of its
// lineController and addLineAtLocation). The streamed commands focus inside
// such a command and add entries through it.
#include <cstdint>
#include <vector>

class KRInputController;

class KRInsideEntriesCommand {
public:
    virtual ~KRInsideEntriesCommand() = default;
    // The entries in list order.
    virtual std::vector<KRInputController*> insideEntries() = 0;
    // A new entry at the index (0 to the count), with undo.
    virtual void addInsideEntryAtLocation(int64_t index) = 0;
};
