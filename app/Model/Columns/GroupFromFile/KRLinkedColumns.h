#pragma once
// The kinds of columns linked to data files, registered by their types.
class KRLinkedColumns {
public:
    // Once per process; later calls do nothing.
    static void registerKinds();
};
