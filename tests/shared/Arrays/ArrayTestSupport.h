#pragma once
// Helpers of the array tests: arrays filled from a list, their flat values,
// and the texts the message centre received since the last reset.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "shared/Support/Errors/VQMessageCenter.h"

namespace arraytest {

// An array of the list's values (m x n x o, or a column of them when m is 0).
template <class Mut, class T>
Mut filled(std::initializer_list<T> list, long m = 0, long n = 1, long o = 1) {
    Mut a(m ? m : static_cast<long>(list.size()), n, o);
    long i = 0;
    for (T v : list) a(i++) = v;
    return a;
}

// The values in storage order.
template <class Read>
auto flat(const Read& a) {
    using T = typename Read::ElementType;
    return std::vector<T>(a.Pointer(), a.Pointer() + a.Length());
}

inline void clearMessages() { VQMessageCenter::resetForTesting(); }

// Distinct short texts in arrival order (a serious message may leave two entries).
inline std::vector<std::string> messages() {
    std::vector<std::string> texts;
    for (const auto& e : VQMessageCenter::sharedMessageCenter()->shownAndWaitingMessages())
        if (e.shortDescription() != "empty" &&
            std::find(texts.begin(), texts.end(), e.shortDescription()) == texts.end())
            texts.push_back(e.shortDescription());
    return texts;
}

inline bool reported(const std::string& text) {
    auto all = messages();
    return std::find(all.begin(), all.end(), text) != all.end();
}

}  // namespace arraytest
