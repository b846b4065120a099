#pragma once
// A thin layer over expat for the workbook readers: elements by their local
// name (the namespace prefix dropped), attributes looked up by local name,
// text handed over only while a handler asks for it, and the document fed
// in blocks. Expat's own protection against entity expansion stays on; a
// document type declaration is refused outright, as no workbook part has one.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::Spreadsheet::detail {

// The value of the attribute of that local name, none when missing.
const char* attribute(const char** attributes, std::string_view localName);
std::string_view localName(const char* name);

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(const char*, int) {}
    // A handler that found the content damaged stops the parse with a reason.
    const std::string& failure() const { return failure_; }
    void fail(std::string why) {
        if (failure_.empty()) failure_ = std::move(why);
    }

private:
    std::string failure_;
};

class XmlStream {
public:
    explicit XmlStream(XmlHandler& handler);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // False once the document or the handler failed; error() says why.
    bool feed(const char* data, size_t size, bool last);
    const std::string& error() const { return error_; }

    // Notes comments, CDATA sections and processing instructions: where a
    // document has none, every "<" starts a tag, so it can be cut at tags
    // by looking at its bytes alone.
    void noteMarkupOtherThanTags();
    bool sawMarkupOtherThanTags() const { return sawOtherMarkup_; }

private:
    struct Callbacks;
    void stopOnFailure();
    void* parser_;
    XmlHandler& handler_;
    std::string error_;
    bool sawOtherMarkup_ = false;
};

}  // namespace platform::Spreadsheet::detail
