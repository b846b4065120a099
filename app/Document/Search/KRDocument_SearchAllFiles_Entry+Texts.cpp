// The texts a user writes into a document, read for the search: text blocks
// and comments of columns, graph names, canvas titles, graph text blocks and
// comments, parameter texts and comments, in document order.
#include "app/Document/Search/KRDocument_SearchAllFiles_Entry.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Foundation/Utilities/TextViewer/VQRTFText.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/DataStorage/VQDataFile.h"

namespace {

using platform::PropertyList;
namespace fs = std::filesystem;

// The pointer leads into d, so it must not outlive that list or a change to it. A missing key and
// a value of another type both give null.
const std::string* stringAt(const PropertyList& d, const char* key) {
    const PropertyList* v = d.get(key);
    return v && v->isString() ? &v->asString() : nullptr;
}

// Accepts null, so a result of stringAt can be passed on unchecked.
void addIfNotEmpty(std::vector<std::string>& texts, const std::string* text) {
    if (text && !text->empty()) texts.push_back(*text);
}

// A name read from a document names one file inside its folder, nothing else.
bool plainComponent(const std::string& name) {
    // Callers append the name to a folder path, where a slash or ".." could lead out of it: "a/b"
    // is refused, "a..b" passes.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

void columnTexts(const PropertyList* list, std::vector<std::string>& texts,
                 const std::function<std::optional<std::string>(const PropertyList&)>& textBlock) {
    // A null or non-array list adds nothing, so callers hand over the result of get() as it is.
    if (!list || !list->isArray()) return;
    for (const auto& column : list->asArray()) {
        if (!column.isDictionary()) continue;
        const std::string* type = stringAt(column, "Type");
        // Where the text of a block is stored differs by caller, hence the callback. The block's
        // own text goes in before its comment.
        if (type && *type == "Text Block")
            if (auto text = textBlock(column)) texts.push_back(*text);
        addIfNotEmpty(texts, stringAt(column, "Comment Note"));
    }
}

// The items under "List" carry the same "Type" and "Comment Note" keys as columns, so columnTexts
// walks them too.
void parameterTexts(const PropertyList* parameters, std::vector<std::string>& texts) {
    const PropertyList* list = parameters && parameters->isDictionary() ? parameters->get("List") : nullptr;
    columnTexts(list, texts, [](const PropertyList& item) -> std::optional<std::string> {
        const std::string* text = stringAt(item, "Text String");
        // columnTexts adds whatever string the callback returns, so an empty one is turned into
        // none here.
        return text && !text->empty() ? std::optional(*text) : std::nullopt;
    });
}

// Used for both document forms; only the callback knows whether rich text comes from a package
// file or a data block. The graph's name comes first, then its commands in array order.
void graphTexts(const PropertyList& graph, std::vector<std::string>& texts,
                const std::function<std::optional<std::string>(const PropertyList&)>& textBlock) {
    if (!graph.isDictionary()) return;
    addIfNotEmpty(texts, stringAt(graph, "Name"));
    const PropertyList* commands = graph.get("Commands");
    if (!commands || !commands->isArray()) return;
    for (const auto& command : commands->asArray()) {
        if (!command.isDictionary()) continue;
        const std::string* type = stringAt(command, "Type");
        // The title is an array of tokens; one without string tokens gives none and adds nothing.
        if (type && *type == "Canvas Settings") {
            if (const PropertyList* title = command.get("Title"))
                if (auto text = KRDocument_SearchAllFiles_Entry::textFromTokens(*title)) texts.push_back(*text);
        } else if (type && *type == "Text Block") {
            if (auto text = textBlock(command); text && !text->empty()) texts.push_back(*text);
        }
        // Outside the type cases, since a command of whatever type can carry a comment.
        if (const std::string* note = stringAt(command, "Comment Note")) texts.push_back(*note);
    }
}

// Binary mode keeps the bytes as stored; a file that cannot be opened gives none, which differs
// from an empty file.
std::optional<std::string> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The plain text of the rich text in a package's "Text/<name>" (a folder
// with "TXT.rtf", or an RTF file).
std::optional<std::string> packageTextBlock(const fs::path& package, const PropertyList& command) {
    const std::string* name = stringAt(command, "File");
    if (!name || !plainComponent(*name)) return std::nullopt;
    const fs::path file = package / "Text" / *name;
    std::error_code ec;
    // With an error code, is_directory answers false for a missing path instead of throwing;
    // readWhole then cannot open it and the block has no text.
    auto rtf = readWhole(fs::is_directory(file, ec) ? file / "TXT.rtf" : file);
    return rtf ? VQRTFText::plainText(*rtf) : std::nullopt;
}

}  // namespace

// An unreadable "Content.plist" gives an empty list, the same as a package without texts.
std::vector<std::string> KRDocument_SearchAllFiles_Entry::textsOfPackage(const std::string& path) {
    std::vector<std::string> texts;
    const fs::path package(path);
    auto content = platform::PropertyListCodec::readFile(package / "Content.plist");
    if (!content || !content->isDictionary()) return texts;
    // Column text blocks of a package hold plain text in the list itself; only the blocks in its
    // graphs are read from RTF files.
    columnTexts(content->get("Columns"), texts, [](const PropertyList& column) -> std::optional<std::string> {
        const std::string* text = stringAt(column, "Text String");
        return text ? std::optional(*text) : std::nullopt;
    });
    if (const PropertyList* views = content->get("Drawing Views"); views && views->isArray()) {
        for (const auto& view : views->asArray()) {
            const std::string* name = view.isDictionary() ? stringAt(view, "File Name") : nullptr;
            // The check covers the suffix because that is the name opened: ".." becomes
            // "...plist", an ordinary file name, while "a/b" is still refused.
            if (!name || !plainComponent(*name + ".plist")) continue;
            // A graph file that cannot be read is skipped and the remaining ones still count.
            if (auto graph = platform::PropertyListCodec::readFile(package / "Graphs" / (*name + ".plist")))
                graphTexts(*graph, texts, [&](const PropertyList& c) { return packageTextBlock(package, c); });
        }
    }
    parameterTexts(content->get("Parameters"), texts);
    return texts;
}

// Answers none when the file does not open, has no "plist" block or that block is not a
// dictionary; a readable document without texts gives an empty list instead.
std::optional<std::vector<std::string>> KRDocument_SearchAllFiles_Entry::textsOfSingleFile(const std::string& path) {
    auto file = VQDataFile::openFileName(path);
    if (!file) return std::nullopt;
    auto block = file->readDataBlock("plist");
    auto content = block ? platform::PropertyListCodec::fromData(block->bytes) : std::nullopt;
    if (!content || !content->isDictionary()) return std::nullopt;
    std::vector<std::string> texts;
    columnTexts(content->get("Columns"), texts, [&](const PropertyList& column) -> std::optional<std::string> {
        // When "Content" is present it names the entry holding the text and decides the result
        // alone; "Text String" is used only without it.
        if (const std::string* entry = stringAt(column, "Content")) return file->readRawString(*entry);
        const std::string* text = stringAt(column, "Text String");
        return text ? std::optional(*text) : std::nullopt;
    });
    // Here the graphs are dictionaries inside the content list, so no further file is opened.
    if (const PropertyList* graphs = content->get("Graphs"); graphs && graphs->isArray()) {
        for (const auto& graph : graphs->asArray())
            graphTexts(graph, texts, [&](const PropertyList& command) -> std::optional<std::string> {
                const std::string* name = stringAt(command, "textData");
                auto data = name ? file->readDataBlock(*name) : std::nullopt;
                if (!data) return std::nullopt;
                // The view borrows the bytes of data, which lives until plainText has returned.
                return VQRTFText::plainText(std::string_view(reinterpret_cast<const char*>(data->bytes.data()),
                                                             data->bytes.size()));
            });
    }
    parameterTexts(content->get("Parameters"), texts);
    return texts;
}
