#pragma once
// Registers the kinds of this folder with the variable registry, at start-up.
struct KRDerivedVariableKinds {
    static void registerBuiltIn();
};
