// The array container in data storages, in its text form and as a plain text table.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Files/AtomicFile.h"
#include "shared/Inputs/VQNumberFormatter.h"
#include "shared/Support/Errors/VQMessageCenter.h"
#include "shared/Support/Misc/Container/VQDataStorage.h"
#include "shared/Support/TaskMonitor/VQProgressCPP.h"
#include "shared/Variables/0D/Array/VQArrayElementDispatch.h"
#include "shared/Variables/0D/Array/VQContainerArray.h"
#include "shared/Variables/VQContainerTextForm.h"

namespace {

// "%.16lg" of the value and the separator, appended to the buffer.
void appendValue(std::string& out, double value, char separator) {
    char buffer[40];
    char* end;
    if (std::isnan(value)) {
        const char* t = std::signbit(value) ? "-nan" : "nan";
        end = std::copy(t, t + std::strlen(t), buffer);
    } else {
        end = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::general, 16).ptr;
    }
    *end++ = separator;
    out.append(buffer, end);
}

bool writeAll(FILE* stream, const std::string& text) {
    return text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}


// Reads numbers as "%lg" reads them, from a block buffer, and gives back what
// it read past the last number when the stream can seek.
class NumberReader {
public:
    explicit NumberReader(FILE* stream) : stream_(stream), buffer_(1 << 20) {}
    ~NumberReader() {
        if (end_ > pos_) std::fseek(stream_, -static_cast<long>(end_ - pos_), SEEK_CUR);
    }
    bool next(double& value) {
        for (;;) {
            while (pos_ < end_ && isSpace(buffer_[pos_])) ++pos_;
            // A number never spans more than this; refill unless the stream ended.
            if (end_ - pos_ < 512 && !atEnd_) {
                refill();
                continue;
            }
            if (pos_ >= end_) return false;
            const char* first = buffer_.data() + pos_;
            if (*first == '+') ++first;
            const auto [ptr, ec] = std::from_chars(first, buffer_.data() + end_, value);
            if (ec == std::errc::result_out_of_range) {
                // As strtod does: an overflow is ±infinity, an underflow ±0.
                value = std::strtod(std::string(static_cast<const char*>(buffer_.data() + pos_), ptr).c_str(), nullptr);
            } else if (ec != std::errc()) {
                return false;
            }
            pos_ = static_cast<size_t>(ptr - buffer_.data());
            return true;
        }
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
    void refill() {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
        const size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, stream_);
        end_ += got;
        if (got == 0) atEnd_ = true;
    }
    FILE* stream_;
    std::vector<char> buffer_;
    size_t pos_ = 0, end_ = 0;
    bool atEnd_ = false;
};

}  // namespace

void VQContainerArray::saveIntoFile(VQDataStorage& storage, const std::string& name) const {
    VQContainer::saveIntoFile(storage, name);
    if (array_) storage.writeArray(*array_, name);
}

VQContainerArray::Ptr VQContainerArray::readArray(VQDataStorage& storage, const std::string& name) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    std::shared_ptr<VQArrayContainer> array = storage.readNativeArray(resolved);
    if (!array) array = storage.readDoubleArray(resolved);
    return createWithArray(std::move(array));
}

std::string VQContainerArray::descriptionForInFile(const std::string& name, VQDataStorage& storage) {
    const std::string resolved = storage.resolveNameAllowingRedirection(name);
    int64_t m = 0, n = 0, o = 0;
    if (!storage.getSizeOfVariable(resolved, m, n, o) || m == 0) return "Empty";
    std::string text = VQNumberFormatter::convertToLocalizedCount(m) + " x " + VQNumberFormatter::convertToLocalizedCount(n);
    if (o != 1) text += " x " + VQNumberFormatter::convertToLocalizedCount(o);
    return text;
}

void VQContainerArray::registerReader() {
    VQDataStorage::registerContainerReader("Array", [](VQDataStorage& s, const std::string& n) {
        return std::shared_ptr<VQContainer>(readArray(s, n));
    });
}

bool VQContainerArray::appendAsText(FILE* stream, const std::shared_ptr<VQProgress>& progress) const {
    if (!stream) return false;
    const auto values = doubleNumbers();
    const int64_t total = values->length();
    const double* p = values->constDoublePointer();
    std::string text = std::to_string(values->m()) + " " + std::to_string(values->n()) + " " +
                       std::to_string(values->o()) + "\n";
    if (!writeAll(stream, text)) return false;
    // Written kTextBlock values at a time; with a progress object and more
    // than one block, each block is preceded by an abort check and a report.
    const bool inBlocks = progress && total > kTextBlock;
    text.reserve(static_cast<size_t>(kTextBlock) * 24);
    for (int64_t from = 0; from < total; from += kTextBlock) {
        if (inBlocks) {
            if (progress->userHasAborted()) return true;
            progress->updatePercentage(static_cast<float>(from) / static_cast<float>(total));
        }
        text.clear();
        const int64_t to = std::min(total, from + kTextBlock);
        for (int64_t k = from; k < to; ++k) appendValue(text, p[k], '\n');
        if (!writeAll(stream, text)) return false;
    }
    return true;
}

VQContainerArray::Ptr VQContainerArray::createFromTextFile(FILE* stream, const std::shared_ptr<VQProgress>& progress) {
    int m = 0, n = 0, o = 0;
    if (!stream || !VQScanInt(stream, m) || !VQScanInt(stream, n) || !VQScanInt(stream, o) || m <= 0 || n <= 0 ||
        o <= 0) {
        VQMessageCenter::addMessage("Internal error when reading an array from a text file.");
        return createEmpty();
    }
    // m·n fits in 64 bits; m·n·o only once m·n is known to be within the cap.
    const int64_t mn = static_cast<int64_t>(m) * n;
    const int64_t count = mn <= kTextCap ? mn * o : kTextCap + 1;
    if (count > kTextCap) {
        VQMessageCenter::addMessage(
            "Parsing text file: Exceeded an upper bound for array size (500MB), make sure format is correct.");
        return createEmpty();
    }
    // Every value takes at least one character and a separator (the last none):
    // a count the rest of a file cannot hold is refused before anything is allocated.
    const long left = VQBytesLeftInStream(stream);
    if (left >= 0 && count > (static_cast<int64_t>(left) + 1) / 2) return nullptr;
    std::vector<double> values;
    values.reserve(static_cast<size_t>(left >= 0 ? count : std::min<int64_t>(count, 1 << 20)));
    {
        NumberReader reader(stream);
        double v;
        while (static_cast<int64_t>(values.size()) < count) {
            const int64_t done = static_cast<int64_t>(values.size());
            if (progress && done % kTextBlock == 0 && count > kTextBlock) {
                if (progress->userHasAborted()) return nullptr;
                progress->updatePercentage(static_cast<float>(done) / static_cast<float>(count));
            }
            if (!reader.next(v)) return nullptr;
            values.push_back(v);
        }
    }
    auto array = VQDoubleArrayContainer::createArrayOfSizeMNO(static_cast<uint64_t>(m), static_cast<uint64_t>(n),
                                                              static_cast<uint64_t>(o));
    if (array->length() != count) return nullptr;
    std::memcpy(array->mutableDoublePointer(), values.data(), values.size() * sizeof(double));
    return createWithArray(array);
}

bool VQContainerArray::saveAsAsciiFile(const std::string& path) const {
    // The file is replaced whole: a failed save leaves the earlier one. A 3D
    // array cannot be a table; the file is then left empty.
    platform::AtomicFile file(path);
    if (!file.isOpen()) return false;
    const auto values = doubleNumbers();
    const bool table = values->o() <= 1;
    const double* p = values->constDoublePointer();
    const int64_t mm = values->m(), nn = values->n();
    std::string line;
    for (int64_t j = 0; table && values->o() > 0 && j < nn; ++j) {
        line.clear();
        for (int64_t i = 0; i < mm; ++i) appendValue(line, p[i + mm * j], ' ');
        line.push_back('\n');
        if (!file.write(line.data(), line.size())) return false;
    }
    return file.commit() && table;
}
