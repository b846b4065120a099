#pragma once
// The standard rows of the command wrapper factory: which wrapper class a
// command type gets through the controller and through a graph wrapper.
class MBCommandKinds {
public:
    // Called once, on the factory's first use.
    static void registerStandardWrappers();
};
