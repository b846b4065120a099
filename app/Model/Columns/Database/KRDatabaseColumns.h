#pragma once
// The kinds of database columns, registered by their stored types.
class KRDatabaseColumns {
public:
    // Once per process; later calls do nothing.
    static void registerKinds();
};
