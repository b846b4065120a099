#pragma once
// The JSON table group and its column kinds, registered by their stored types,
// and what a web address dropped on the column list becomes.
class KRJSONColumns {
public:
    // Once per process; later calls do nothing.
    static void registerKinds();
};
