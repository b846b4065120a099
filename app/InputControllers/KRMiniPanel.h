#pragma once
// The small floating panel that shows one setting next to a graph, opened
// by a double click on an axis, a title or a label. One panel exists in the
// process and shows at most one setting; opening another replaces it.
// Headless: the panel keeps what it shows (not owned: a setting that goes
// away is no longer shown).
#include <memory>

#include "platform/PropertyList/PropertyList.h"

class KRDependencyBase;

class KRMiniPanel {
public:
    // Shows the setting, with the argument it was entered with; NO for none.
    static bool connectToInput(KRDependencyBase* input, const platform::PropertyList& argument);
    // The setting shown, or none.
    static KRDependencyBase* shownInput();
    static platform::PropertyList shownArgument();
    static void close();
};
