#pragma once
// The online help's knowledge base: one address rule for every help button
// and "Help" menu entry that names a topic (a command's or a column kind's
// page), so that they cannot drift apart.
#include <cstdlib>
#include <string>

class VQHelpSite {
public:
    static constexpr const char* kKnowledgeBase = "https://help.ambrel.app/ambrel/knowledge-base/";
    // The topic's page, e.g. "command-scatter" or "column-map-text".
    static std::string knowledgeBaseAddress(const std::string& topic) { return kKnowledgeBase + topic; }
    // The help browser's first page: AMBREL_HELP_SITE when the environment
    // names one (a mirror of the site, or one on this machine), else the
    // knowledge base.
    static std::string homeAddress() {
        const char* site = std::getenv("AMBREL_HELP_SITE");
        return site && *site ? std::string(site) : std::string(kKnowledgeBase);
    }
};
