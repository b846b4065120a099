#pragma once
// What the embedding interface asks of a text of several lines: its lines
// replaced, each a list of the tokens' stored values. The command answers it,
// so the interface reaches it without linking the family.
namespace platform {
class PropertyList;
}

class KRMultipleLinesLink {
public:
    virtual ~KRMultipleLinesLink() = default;
    virtual void setLines(const platform::PropertyList& lines) = 0;
};
