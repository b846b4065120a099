/*
 * Runs detectLinks over short texts and compares the stretch of text it marks and the address it
 * opens with expected pairs. Links are given as a start and length into the text, so the tests cut
 * them out with substr.
 */
#include "platform/Text/LinkDetector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LinkCase {
    std::string text;
    std::vector<std::string> found;  // each link's text, then what it opens
};

TEST(LinkDetector, FindsAddressesWithoutTheirSurroundings) {
    const std::vector<LinkCase> cases = {
        {"see https://example.org/a?b=1.", {"https://example.org/a?b=1", "https://example.org/a?b=1"}},
        {"(http://example.org/x_(y)) and more", {"http://example.org/x_(y)", "http://example.org/x_(y)"}},
        {"go to www.example.org, now", {"www.example.org", "http://www.example.org"}},
        {"mail ann.lee+data@lab.example.com!", {"ann.lee+data@lab.example.com", "mailto:ann.lee+data@lab.example.com"}},
        {"<ftp://files.example.org/d>", {"ftp://files.example.org/d", "ftp://files.example.org/d"}},
        {"HTTPS://EXAMPLE.ORG", {"HTTPS://EXAMPLE.ORG", "HTTPS://EXAMPLE.ORG"}},
        {"mailto:a@b.org", {"mailto:a@b.org", "mailto:a@b.org"}},
        {"two: http://a.org http://b.org", {"http://a.org", "http://a.org", "http://b.org", "http://b.org"}},
        // Not links: a bare scheme, no domain, a name inside a word, a lone '@'.
        {"http:// and www. and www.x", {}},
        {"user@host and @ and a@b.c", {}},
        {"xhttp://example.org", {}},
        {"", {}},
    };
    // Flattening the links into one list checks their number and order as well.
    for (const auto& c : cases) {
        auto links = platform::detectLinks(c.text);
        std::vector<std::string> found;
        for (const auto& link : links) {
            found.push_back(c.text.substr(link.start, link.length));
            found.push_back(link.url);
        }
        EXPECT_EQ(found, c.found) << c.text;
    }
}

// Offsets count bytes, not characters: "Größe: " takes 9 bytes, as ö and ß have two each, so the
// link starts at 9. The ü in the path belongs to the link; the space before the dash ends it.
TEST(LinkDetector, UTF8AroundALinkStaysOutsideIt) {
    const std::string text = "Größe: https://example.org/ü — fertig";
    auto links = platform::detectLinks(text);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(text.substr(links[0].start, links[0].length), "https://example.org/ü");
}

}  // namespace
