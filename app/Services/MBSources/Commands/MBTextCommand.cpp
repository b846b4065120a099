/*
 * Replaces the lines of a multi-line text command. Each given element, whether a text, a token or
 * a list of tokens, is first brought to a token list and then to one property list array, so the
 * command receives a single shape. The whole list is built before it is handed over in one call.
 */
#include "app/Services/MBSources/Commands/MBTextCommand.h"

#include "app/Graphs/Commands/Shared/KRMultipleLinesLink.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "app/Services/MBSources/Actions/MBErrorChannel.h"

bool MBTextCommand::setTextLines(const std::optional<std::vector<Line>>& given) {
    std::vector<Line> lines = given.value_or(std::vector<Line>{});
    performOrRecord(std::static_pointer_cast<MBTextCommand>(shared_from_this()), [lines](MBTextCommand& self) {
        auto* text = dynamic_cast<KRMultipleLinesLink*>(self.command().get());
        if (!text) return;
        platform::PropertyList::Array values;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::vector<MBToken> tokens;
            if (auto* s = std::get_if<std::string>(&lines[i]))
                tokens.push_back(MBToken::tokenWithString(*s));
            else if (auto* t = std::get_if<MBToken>(&lines[i]))
                tokens.push_back(*t);
            else if (auto* list = std::get_if<std::vector<MBToken>>(&lines[i]))
                tokens = *list;
            else {
                // The number counts from 0 in the given list. A text, an empty element and a token
                // give two lines and a report on entry 1.
                MBErrorChannel::errorMessage("setTextLines:  Entry " + std::to_string(i) +
                                             " in argument list needs to be an array or a single token");
                continue;
            }
            values.push_back(platform::PropertyList::array(MBToken::objectValueFromList(tokens)));
        }
        // An empty list still gets here and clears the text.
        text->setLines(platform::PropertyList::array(std::move(values)));
    });
    return true;
}
