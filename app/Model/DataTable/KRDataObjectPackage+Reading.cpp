// Reading a data-object package: the latest version's elements with their
// columns, each file checked against the checksum that names it.
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Model/DataTable/KRDataObjectPackage.h"
#include "platform/Digest/Digest.h"
#include "platform/Files/FolderMember.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;
using platform::PropertyList;

namespace KRDataObjectPackage {
namespace {

using Bytes = std::vector<uint8_t>;
// Upper bound in bytes for one file of a package on disk: 2 to the power 31, or 2147483648.
constexpr uint64_t kLargestFile = uint64_t(1) << 31;

// A name from the package as one plain file-name component.
std::optional<std::string> plain(const PropertyList* name) {
    // A missing value and one that is no string both give none, so callers can pass the result of
    // get() directly.
    if (!name || !name->isString()) return std::nullopt;
    return platform::FolderMember::plainComponent(name->asString());
}

// Walks a package from the outside in: DataObject.plist, the latest version, then each element
// with its columns. Each step takes from the file before it the name and the checksum of the next
// one, so the order cannot be changed. The first problem posts one message and ends the whole
// read, so a caller never gets part of an object.
class Reader {
public:
    explicit Reader(const Fetch& fetch) : fetch_(fetch) {}

    std::optional<Object> object() {
        auto objectBytes = fetch_("DataObject.plist");
        if (!objectBytes) return refuse("it has no DataObject.plist");
        // The checksum file is optional: when it cannot be fetched the object is read without this
        // test, but a sum that is there has to match.
        if (auto sum = fetch_("DataObject.sha256"); sum && !matches(*objectBytes, text(*sum)))
            return refuse("DataObject.plist does not match its checksum");
        auto root = platform::PropertyListCodec::fromData(*objectBytes);
        const PropertyList* versions = root && root->isDictionary() ? root->get("Versions") : nullptr;
        if (!versions || !versions->isArray() || versions->size() == 0) return refuse("it lists no version");
        // Versions are stored oldest first and their files are named by position, so a list of
        // three makes "2.plist" the latest.
        const size_t last = versions->size() - 1;
        const PropertyList* sum = versions->at(last)->get("SHA256");
        auto version = checked(std::to_string(last) + ".plist", sum);
        // checked() has already posted the reason, so nothing more is said here.
        if (!version) return std::nullopt;
        Object out;
        // The parameters belong to the object as a whole and come from the root, not from the
        // version. Without them the list stays empty.
        if (const PropertyList* parameters = root->get("Parameters"); parameters && parameters->isArray())
            out.parameters = parameters->asArray();
        if (const PropertyList* structure = version->get("Structure"); structure && structure->isArray())
            for (const PropertyList& entry : structure->asArray()) {
                // A name or type that is missing becomes an empty string instead of ending the
                // read, so the entries keep the positions they have in the file.
                const PropertyList* name = entry.get("Name");
                const PropertyList* type = entry.get("Type");
                out.structure.emplace_back(name && name->isString() ? name->asString() : std::string(),
                                           type && type->isString() ? type->asString() : std::string());
            }
        const PropertyList* content = version->get("Content");
        // These are pointers into `version`, which therefore has to stay alive and unchanged until
        // the loop below is done.
        std::vector<const PropertyList*> elements;
        // "Content" is a dictionary for a single element, which is how write() stores it, and an
        // array for several. With neither, the object is returned without elements.
        if (content && content->isDictionary()) elements.push_back(content);
        if (content && content->isArray())
            for (const PropertyList& e : content->asArray()) elements.push_back(&e);
        for (const PropertyList* e : elements) {
            auto element = readElement(*e);
            // One element that cannot be read refuses the whole object.
            if (!element) return std::nullopt;
            out.elements.push_back(std::move(*element));
        }
        return out;
    }

private:
    // Returns an empty Object result, so object() can return the call itself. The methods with
    // another result type call it for its message and then return their own none.
    std::optional<Object> refuse(const std::string& why) {
        VQMessageCenter::addMessage("The data object cannot be read: " + why);
        return std::nullopt;
    }
    // Cuts line ends and blanks off the end, so that a checksum file holding the sum and a line
    // break still compares equal.
    static std::string text(const Bytes& bytes) {
        std::string s(bytes.begin(), bytes.end());
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
        return s;
    }
    // The comparison is exact: a sum written in another letter case than sha256Hex gives counts as
    // a mismatch.
    static bool matches(const Bytes& bytes, const std::string& sum) {
        return platform::Digest::sha256Hex(bytes.data(), bytes.size()) == sum;
    }
    // A property list file checked against the checksum that names it.
    std::optional<PropertyList> checked(const std::string& relative, const PropertyList* sum) {
        auto bytes = fetch_(relative);
        // The bytes are hashed before they are parsed. A file without a listed checksum is refused
        // just like one with a wrong checksum.
        if (!bytes || !sum || !sum->isString() || !matches(*bytes, sum->asString())) {
            refuse(relative + " is missing or does not match its checksum");
            return std::nullopt;
        }
        auto value = platform::PropertyListCodec::fromData(*bytes);
        if (!value || !value->isDictionary()) {
            refuse(relative + " is no dictionary");
            return std::nullopt;
        }
        return value;
    }

    // The element's entry in the version gives the checksum of checksums.plist, and that list
    // gives the checksums of DataElement.plist and of each column file. A change to any of them
    // thus shows against the level above.
    std::optional<Element> readElement(const PropertyList& content) {
        // The folder name comes from the package and becomes part of a path, so it must be a
        // single component.
        auto folder = plain(content.get("Data"));
        if (!folder) {
            refuse("an element names no folder of the package");
            return std::nullopt;
        }
        auto checksums = checked(*folder + "/checksums.plist", content.get("SHA256"));
        if (!checksums) return std::nullopt;
        auto element = checked(*folder + "/DataElement.plist", checksums->get("DataElement.plist"));
        if (!element) return std::nullopt;
        Element out;
        // Identity and description may be missing and then stay empty; the structure below may
        // not.
        if (const PropertyList* uuid = element->get("UUID"); uuid && uuid->isString()) out.uuid = uuid->asString();
        if (const PropertyList* d = element->get("Description"); d && d->isString()) out.description = d->asString();
        const PropertyList* structure = element->get("Structure");
        if (!structure || !structure->isArray()) {
            refuse("an element has no structure");
            return std::nullopt;
        }
        // An empty structure is accepted and gives an element without columns.
        for (const PropertyList& entry : structure->asArray()) {
            auto column = readColumn(*folder, entry, *checksums);
            if (!column) return std::nullopt;
            out.columns.push_back(std::move(*column));
        }
        return out;
    }

    // Turns one entry of the element's structure into a column. The entry says how many rows to
    // expect, and a data file that disagrees is refused, not cut or padded.
    std::optional<Column> readColumn(const std::string& folder, const PropertyList& entry, const PropertyList& sums) {
        auto file = plain(entry.get("File"));
        const PropertyList* rows = entry.get("Rows");
        const PropertyList* type = entry.get("Type");
        // File, row count and type are required, and a negative count is refused here because it
        // is turned into an unsigned one below. The name is not required.
        if (!file || !rows || !rows->isInteger() || rows->asInteger() < 0 || !type || !type->isString()) {
            refuse("a column entry is damaged");
            return std::nullopt;
        }
        // checked() does not fit here, because it accepts only dictionaries, while a column file
        // holds raw numbers or a list.
        auto bytes = fetch_(folder + "/" + *file);
        const PropertyList* sum = sums.get(*file);
        if (!bytes || !sum || !sum->isString() || !matches(*bytes, sum->asString())) {
            refuse(*file + " is missing or does not match its checksum");
            return std::nullopt;
        }
        Column column;
        if (const PropertyList* name = entry.get("Name"); name && name->isString()) column.name = name->asString();
        column.type = type->asString();
        const auto count = uint64_t(rows->asInteger());
        if (column.type == "Binary") {
            if (bytes->size() != count * 8) {
                refuse(*file + " does not hold " + std::to_string(count) + " numbers");
                return std::nullopt;
            }
            std::vector<double> values(count);
            for (uint64_t i = 0; i < count; ++i) {
                // The file holds little-endian doubles. Each is copied into an integer first, so
                // that its bytes can be swapped on a big-endian machine before they are taken as a
                // double.
                uint64_t bits;
                std::memcpy(&bits, bytes->data() + i * 8, 8);
                if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap64(bits);
                values[i] = std::bit_cast<double>(bits);
            }
            column.data = std::move(values);
            return column;
        }
        auto list = platform::PropertyListCodec::fromData(*bytes);
        // A type that is neither "Binary" nor "String" ends here too, with the same message as a
        // list of the wrong length.
        if (column.type != "String" || !list || !list->isArray() || list->size() != count) {
            refuse(*file + " is no list of " + std::to_string(count) + " texts");
            return std::nullopt;
        }
        std::vector<std::string> texts;
        texts.reserve(count);
        for (const PropertyList& t : list->asArray()) {
            if (!t.isString()) {
                refuse(*file + " holds something else than texts");
                return std::nullopt;
            }
            texts.push_back(t.asString());
        }
        column.data = std::move(texts);
        return column;
    }

    // Only a reference: the function has to outlive the reader. read() keeps to this by using the
    // reader within a single call.
    const Fetch& fetch_;
};

}  // namespace

Fetch fetchFromFolder(const std::string& package) {
    // The path is captured by value, so the returned function does not depend on the caller's
    // string.
    return [package](const std::string& relative) -> std::optional<Bytes> {
        // The name is tested against the package folder and the size limit before the file is
        // opened.
        if (platform::FolderMember::problem(package, relative, kLargestFile)) return std::nullopt;
        std::ifstream in(fs::path(package) / relative, std::ios::binary);
        if (!in) return std::nullopt;
        // The extra parentheses keep this from being parsed as the declaration of a function.
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes;
    };
}

std::optional<Object> read(const Fetch& fetch) { return Reader(fetch).object(); }

}  // namespace KRDataObjectPackage
