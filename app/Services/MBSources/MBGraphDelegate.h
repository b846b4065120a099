#pragma once
// What a host may answer for one graph wrapper (informal protocol: a
// callback is sent only when answers() says the delegate has it).
#include <optional>
#include <string>

#include "shared/Support/Misc/Container/VQColor.h"

class MBGraph;

class MBGraphDelegate {
public:
    virtual ~MBGraphDelegate() = default;
    virtual bool answers(const std::string& callback) const = 0;
    // The background of the graph's magnifier window.
    virtual std::optional<VQColor> backgroundForMagnification(MBGraph&) { return std::nullopt; }
};
