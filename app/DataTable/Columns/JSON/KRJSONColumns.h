#pragma once
// The JSON table group and its column kinds, registered by their stored types.
class KRJSONColumns {
public:
    // Once per process; later calls do nothing.
    static void registerKinds();
};
