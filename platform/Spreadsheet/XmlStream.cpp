/*
 * Connects expat's C callbacks to an XmlHandler: feed() pushes bytes into the parser, which calls
 * the static callbacks, and these find their stream through the user data pointer and pass each
 * event on. A failure recorded by the handler stops the parser and becomes the stream's error,
 * after which feed() refuses further blocks. The handler is held by reference and must outlive the
 * stream.
 */
#include "platform/Spreadsheet/XmlStream.h"

#include <expat.h>

#include <climits>
#include <algorithm>

namespace platform::Spreadsheet::detail {

std::string_view localName(const char* name) {
    std::string_view n(name);
    // "x:row" gives "row"; a name without a prefix is returned whole. The view points into expat's
    // string.
    const size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

const char* attribute(const char** attributes, std::string_view local) {
    // Expat passes names and values in turn, ended by a null name. The first match wins, whatever
    // its prefix.
    for (const char** a = attributes; a && a[0]; a += 2)
        if (localName(a[0]) == local) return a[1];
    return nullptr;
}

namespace {

XML_Parser parserOf(void* p) { return static_cast<XML_Parser>(p); }

}  // namespace

struct XmlStream::Callbacks {
    static XmlStream& of(void* data) { return *static_cast<XmlStream*>(data); }
    static void XMLCALL start(void* data, const XML_Char* name, const XML_Char** attributes) {
        of(data).handler_.start(localName(name), attributes);
        of(data).stopOnFailure();
    }
    static void XMLCALL end(void* data, const XML_Char* name) {
        of(data).handler_.end(localName(name));
        of(data).stopOnFailure();
    }
    // Does not stop the parser itself: a failure set here takes effect at the next tag, or when
    // XML_Parse returns to feed().
    static void XMLCALL text(void* data, const XML_Char* text, int length) { of(data).handler_.text(text, length); }
    static void XMLCALL comment(void* data, const XML_Char*) { of(data).sawOtherMarkup_ = true; }
    static void XMLCALL section(void* data) { of(data).sawOtherMarkup_ = true; }
    static void XMLCALL instruction(void* data, const XML_Char*, const XML_Char*) { of(data).sawOtherMarkup_ = true; }
    static void XMLCALL doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        of(data).handler_.fail("it declares a document type");
        of(data).stopOnFailure();
    }
};

void XmlStream::stopOnFailure() {
    // XML_FALSE makes the stop final; the parse cannot be resumed.
    if (!handler_.failure().empty()) XML_StopParser(parserOf(parser_), XML_FALSE);
}

XmlStream::XmlStream(XmlHandler& handler) : parser_(XML_ParserCreate("UTF-8")), handler_(handler) {
    if (!parser_) return;
    XML_Parser p = parserOf(parser_);
    XML_SetUserData(p, this);
    XML_SetElementHandler(p, Callbacks::start, Callbacks::end);
    XML_SetCharacterDataHandler(p, Callbacks::text);
    XML_SetStartDoctypeDeclHandler(p, Callbacks::doctype);
}

// Sees only what is parsed after this call, so it belongs before the first feed().
void XmlStream::noteMarkupOtherThanTags() {
    if (!parser_) return;
    XML_Parser p = parserOf(parser_);
    XML_SetCommentHandler(p, Callbacks::comment);
    XML_SetStartCdataSectionHandler(p, Callbacks::section);
    XML_SetProcessingInstructionHandler(p, Callbacks::instruction);
}

XmlStream::~XmlStream() {
    if (parser_) XML_ParserFree(parserOf(parser_));
}

bool XmlStream::feed(const char* data, size_t size, bool last) {
    if (!parser_) {
        error_ = "out of memory";
        return false;
    }
    if (!error_.empty()) return false;
    XML_Parser p = parserOf(parser_);
    // Runs at least once, so that an empty last block still tells expat that the document has
    // ended.
    do {
        // Expat takes the length as an int: a block of 3,000,000,000 bytes goes in as two of
        // 1,073,741,823 and one of 852,516,354, and only the final one may carry `last`.
        const size_t chunk = std::min<size_t>(size, INT_MAX / 2);
        const XML_Status status = XML_Parse(p, data, int(chunk), last && chunk == size);
        // Asked before the status, since a stopped parser would report just that it was aborted
        // and hide the handler's reason.
        if (!handler_.failure().empty()) {
            error_ = handler_.failure();
            return false;
        }
        if (status != XML_STATUS_OK) {
            error_ = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                     std::to_string(XML_GetCurrentLineNumber(p));
            return false;
        }
        data += chunk;
        size -= chunk;
    } while (size > 0);
    return true;
}

}  // namespace platform::Spreadsheet::detail
