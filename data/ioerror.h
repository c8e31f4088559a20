#pragma once

// The one kind of failure of the file steps: an input/output error carrying its code.

#include <stdexcept>
#include <string>

// An input/output error. what() is the message of its code: 2 "File not found",
// 3 "Invalid filename", 4 "Too many open files", 5 "File access denied",
// 100 "Read beyond end of file", 101 "Disk full", 106 "Invalid numeric input",
// any other "I/O error <code>" (32 for a sharing conflict, 112 for a full disk).
class IoError : public std::runtime_error {
public:
    explicit IoError(int code);
    int code() const { return code_; }
    static std::string messageFor(int code);
    static IoError fromErrno(int error); // maps an errno value to the codes above

private:
    int code_;
};
