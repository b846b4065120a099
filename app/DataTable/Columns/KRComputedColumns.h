#pragma once
// The computed column kinds join the column registry under their "Type"
// strings (and the older strings documents may still hold). Called once at
// start-up; calling it again does nothing.
namespace KRComputedColumns {
void registerKinds();
}
