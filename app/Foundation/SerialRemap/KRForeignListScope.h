#pragma once
// While property lists are read that another process may have written (a
// saved document or template, another running copy's clipboard, a list handed
// in through the embedding classes), the identity serial numbers they carry
// name nothing in this process: a column numbered 605 there is some other
// column here, or none. References read inside a scope (active()) are
// resolved by their positions and names instead.
#include "app/Foundation/SerialRemap/KRScopedFlag.h"

class KRForeignListScope : public KRScopedFlag<KRForeignListScope> {};
