#pragma once
// Registers the built-in kinds of variables with the variable registry: the
// typed value, text and date, the slider, the group markers, the text block
// and the font style. Called once at start-up (and by tests); calling it
// again changes nothing.
class KRVariableKinds {
public:
    static void registerBuiltIn();
};
