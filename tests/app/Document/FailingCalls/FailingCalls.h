#pragma once
// System calls of this test program made to fail on purpose, as a full disk,
// a failing disk, a folder the user may not write or a process out of file
// descriptors would make them fail: from the n-th call of one kind on, every
// call of that kind on a path inside one folder fails with the errno given,
// without doing anything. Calls elsewhere, and all calls while nothing is
// armed, go through unchanged.
//
// The calls are the C library's own entry points, defined here in the test
// program so that they come before the library's for the program's code and
// for the libraries it loads; what the C library calls inside itself is not
// seen (hence the stream calls of their own).
#include <string>

namespace failing_calls {

enum class Kind {
    // Making a file or folder, or opening one for writing: open, openat,
    // creat, mkostemp, mkstemp, mkdtemp, mkdir, fopen, fdopen.
    Create,
    // Writing bytes: write, pwrite, fwrite, fflush, fclose, sendfile,
    // copy_file_range.
    Write,
    // Syncing to the disk: fsync, fdatasync.
    Sync,
    // Putting in place: rename, renameat, renameat2, link.
    Rename,
};

// Every call of `kind` inside `folder`, from the `from`-th (counted from 1)
// on, fails with `errorNumber`. A `from` past every call counts them only.
void arm(Kind kind, int errorNumber, int from, const std::string& folder);
void disarm();
// The calls of the armed kind inside the folder since arm().
int callsSeen();

}  // namespace failing_calls
