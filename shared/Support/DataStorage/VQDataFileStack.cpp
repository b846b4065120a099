/*
 * Presents the data files of one folder as a single file by passing each question and read on to
 * its members. Opening lists the folder, sorts the names and opens the members in that order, and
 * the order then decides which member answers when several hold the same name. Questions are
 * settled by the first holder alone, whereas reads go on to the next holder if the first gives no
 * value. The member list can also be rebuilt from a saved structure, without listing the folder.
 */
#include "shared/Support/DataStorage/VQDataFileStack.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "shared/Support/Misc/Container/VQContainerIncludes.h"
#include "shared/Support/Errors/VQMessageCenter.h"

namespace fs = std::filesystem;

VQDataFileStack::Ptr VQDataFileStack::initWithName(const std::string& path) {
    return std::make_shared<VQDataFileStack>(path);
}

bool VQDataFileStack::readInContentOfFile(VQProgress* progress) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing: the loop just ends,
    // with the names found so far.
    for (fs::directory_iterator it(fileName_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string ext = it->path().extension().string();
        std::error_code typeError;
        // The comparison is case-sensitive, so "A.MAT" is passed over. Folders with a matching
        // extension are left out too.
        if ((ext == ".mat" || ext == ".qxbin" || ext == ".qxascii") && !it->is_directory(typeError))
            names.push_back(it->path().filename().string());
    }
    // The folder's listing order is not defined: members follow their names' byte order.
    std::sort(names.begin(), names.end());
    // Members and length are reset first, so a second call replaces the earlier result instead of
    // adding to it.
    dataFiles_.clear();
    currentLengthOfFile_ = 0;
    for (const auto& name : names) {
        auto member = VQDataFile::openFileName((fs::path(fileName_) / name).string(), progress);
        // A member that does not open is skipped without failing the stack, and its bytes are not
        // part of the length.
        if (!member) continue;
        currentLengthOfFile_ += member->fileSizeInBytes();
        dataFiles_.push_back(std::move(member));
    }
    return true;
}

// Restores the members in their saved order, which keeps the precedence between them. Missing or
// mistyped parts are passed over: without "File" the path is empty, and a list item that gives no
// file is dropped.
VQDataFileStack::Ptr VQDataFileStack::initWithStructure(const VQDictionary& structure) {
    const VQValue* fileValue = structure.find("File");
    const std::string* path = fileValue ? VQAsString(*fileValue) : nullptr;
    auto stack = initWithName(path ? *path : std::string());
    if (const VQValue* length = structure.find("Length"))
        if (const VQNumber* n = VQAsNumber(*length)) stack->currentLengthOfFile_ = n->uint64Value();
    if (const VQValue* content = structure.find("Content"))
        if (auto list = std::get_if<std::shared_ptr<VQList>>(content); list && *list)
            for (const auto& item : (*list)->items)
                if (auto member = VQAsDictionary(item))
                    if (auto file = VQDataFile::createFromStructure(*member)) stack->dataFiles_.push_back(file);
    return stack;
}

std::shared_ptr<VQDictionary> VQDataFileStack::structure() {
    auto d = VQDictionary::create();
    d->set("Type", dataFileType());
    auto content = std::make_shared<VQList>();
    // A member that gives no structure is left out, so it will be absent from a stack rebuilt from
    // this dictionary.
    for (const auto& f : dataFiles_)
        if (auto s = f->structure()) content->items.push_back(s);
    d->set("Content", content);
    d->set("File", fileName_);
    d->set("Length", VQNumber::unsignedInteger(currentLengthOfFile_));
    return d;
}

// The members are searched in order and the first holder wins; an empty name is never looked up.
std::shared_ptr<VQDataFile> VQDataFileStack::fileWithVariable(const std::string& name) {
    if (name.empty()) return nullptr;
    for (const auto& f : dataFiles_)
        if (f->contains(name)) return f;
    return nullptr;
}

// A name held by two members appears twice here, while variablesWithPrefix gives it once.
std::vector<std::string> VQDataFileStack::theContent() {
    std::vector<std::string> names;
    for (const auto& f : dataFiles_)
        for (auto& name : f->variablesNames()) names.push_back(std::move(name));
    return names;
}

std::string VQDataFileStack::description() {
    size_t count = 0;
    for (const auto& f : dataFiles_) count += f->variablesNames().size();
    const std::string base = "\"" + fs::path(fileName_).filename().string() + "\"";
    if (count == 0) return base + " with no entries";
    if (count == 1) return base + " with 1 entry (theContent for full listing)";
    return base + " with " + std::to_string(count) + " entries (theContent for full listing)";
}

// ---- questions ----

bool VQDataFileStack::containsInsideLock(const std::string& name) { return fileWithVariable(name) != nullptr; }

// Defines one yes-or-no question: it goes to the first holder only, and a name that no member
// holds gives false.
#define VQ_STACK_QUESTION(op)                            \
    bool VQDataFileStack::op(const std::string& name) {  \
        auto f = fileWithVariable(name);                 \
        return f && f->op(name);                         \
    }
VQ_STACK_QUESTION(isAString)
VQ_STACK_QUESTION(isAFloatArray)
VQ_STACK_QUESTION(isADoubleArray)
VQ_STACK_QUESTION(isAnIntArray)
VQ_STACK_QUESTION(isANumber)
#undef VQ_STACK_QUESTION

bool VQDataFileStack::getSizeOfVariable(const std::string& name, int64_t& m, int64_t& n, int64_t& o) {
    // When no member holds the name the result is false and m, n and o are left as they were.
    auto f = fileWithVariable(name);
    return f && f->getSizeOfVariable(name, m, n, o);
}

// The redirection is resolved by the member that holds the name. An unknown name comes back
// unchanged, so a caller has to ask contains to tell the two cases apart.
std::string VQDataFileStack::resolveNameAllowingRedirection(const std::string& name) {
    auto f = fileWithVariable(name);
    return f ? f->resolveNameAllowingRedirection(name) : name;
}

std::optional<std::vector<std::string>> VQDataFileStack::variablesWithPrefix(const std::string& prefix) {
    // The set sorts the names and drops repeats across members. The result is always a list, empty
    // when nothing matches, even if members answer with none.
    std::set<std::string> all;
    for (const auto& f : dataFiles_)
        if (auto names = f->variablesWithPrefix(prefix)) all.insert(names->begin(), names->end());
    return std::vector<std::string>(all.begin(), all.end());
}

// ---- reads ----

// Only members that hold the name are asked: a member whose format lacks a
// reader would otherwise answer every name with its empty base value.
template <class R, class F>
R VQDataFileStack::firstResult(const std::string& name, F read) {
    if (name.empty()) return R{};
    for (const auto& f : dataFiles_) {
        if (!f->contains(name)) continue;
        // The test asks whether there is a value, not what it is: an optional holding the number 0
        // or an empty text counts as a result and ends the search, while a null pointer or an
        // empty optional moves on to the next holder.
        if (R r = read(*f)) return r;
    }
    return R{};
}

// Defines one reader on top of firstResult. R is a macro argument, so a type with a comma outside
// parentheses would need an alias first.
#define VQ_STACK_READ(R, op)                                                                 \
    R VQDataFileStack::op(const std::string& name) {                                         \
        return firstResult<R>(name, [&name](VQDataFile& f) { return f.op(name); });         \
    }
VQ_STACK_READ(std::optional<VQNumber>, readNumber)
VQ_STACK_READ(std::shared_ptr<VQFloatArrayContainer>, readFloatArray)
VQ_STACK_READ(std::shared_ptr<VQDoubleArrayContainer>, readDoubleArray)
VQ_STACK_READ(std::shared_ptr<VQIntArrayContainer>, readIntArray)
VQ_STACK_READ(std::shared_ptr<VQShortArrayContainer>, readShortArray)
VQ_STACK_READ(std::shared_ptr<VQUShortArrayContainer>, readUShortArray)
VQ_STACK_READ(std::shared_ptr<VQCharacterArrayContainer>, readCharacterArray)
VQ_STACK_READ(std::shared_ptr<VQUCharArrayContainer>, readUCharArray)
VQ_STACK_READ(std::shared_ptr<VQArrayContainer>, readNativeArray)
VQ_STACK_READ(std::optional<std::string>, readRawString)
VQ_STACK_READ(std::optional<VQData>, readDataBlock)
#undef VQ_STACK_READ
