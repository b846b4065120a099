#pragma once
// The online help's knowledge base: one address rule for every help button
// and "Help" menu entry that names a topic (a command's or a column kind's
// page), so that they cannot drift apart.
#include <string>

class VQHelpSite {
public:
    static constexpr const char* kKnowledgeBase = "https://help.ambrel.app/ambrel/knowledge-base/";
    // The topic's page, e.g. "command-scatter" or "column-map-text".
    static std::string knowledgeBaseAddress(const std::string& topic) { return kKnowledgeBase + topic; }
};
