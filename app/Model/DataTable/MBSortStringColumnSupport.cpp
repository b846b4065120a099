/*
 * Orders two texts through platform::compareNatural; without the prefix it would call itself.
 */
#include "app/Model/DataTable/MBSortStringColumnSupport.h"

#include "platform/Text/NaturalOrder.h"

int MBSortStringColumnSupport::compareNatural(const std::string& a, const std::string& b) {
    return platform::compareNatural(a, b);
}
