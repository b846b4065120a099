#pragma once
// A netCDF-4 (HDF5) file read in a child process of our own. The HDF5
// library beneath netCDF-4 can corrupt memory on a damaged file before any
// check of ours could see it coming, so such files are never opened in this
// process: a child opens the file, sends its dimensions, variables and
// attributes at once, and then answers reads of blocks of values. The child
// runs under an address-space limit and every answer under a time limit; a
// child that dies, overruns either or answers out of form is ended, and the
// file reads nothing more (`failure()` says why).
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/NetCDF/NetCDF.h"

namespace platform::NetCDF {

class IsolatedReader {
public:
    struct Limits {
        uint64_t addressBytes = uint64_t(2) << 30;  // beyond what this process already maps
        int seconds = 120;                          // for the opening and for each read
    };
    // The limits children start with from now on (tests narrow them).
    static void setLimits(const Limits& limits);
    static Limits limits();

    // The file opened by a new child; none, with the reason in `error`, when
    // the library refused it or the child stopped.
    static std::unique_ptr<IsolatedReader> open(const std::string& absolutePath, std::string* error);
    ~IsolatedReader();
    IsolatedReader(const IsolatedReader&) = delete;
    IsolatedReader& operator=(const IsolatedReader&) = delete;

    struct StoredAttribute {
        Attribute attribute;
        std::string text;             // char and byte attributes
        std::vector<double> numbers;  // the classic number types
    };
    const std::vector<Dimension>& dimensions() const { return dimensions_; }
    const std::vector<Variable>& variables() const { return variables_; }
    // The attributes of a variable, or of the file with File::kGlobal; none for an unknown id.
    const std::vector<StoredAttribute>* attributes(int variableId) const;

    bool read(int variableId, const std::vector<size_t>& start, const std::vector<size_t>& count, int type,
              void* into);
    // Why the child was ended; empty while it serves.
    const std::string& failure() const { return failure_; }

private:
    IsolatedReader() = default;
    bool receive(std::vector<uint8_t>& message, uint64_t largest);
    bool receiveInto(void* into, uint64_t bytes);
    void collect();
    void stop(const std::string& why);

    pid_t child_ = -1;
    int socket_ = -1;
    std::vector<Dimension> dimensions_;
    std::vector<Variable> variables_;
    std::vector<std::vector<StoredAttribute>> attributes_;  // global first, then by variable id
    std::string failure_;
};

}  // namespace platform::NetCDF
