#pragma once

// The one kind of failure of the file steps: an input/output error carrying its code.

#include <stdexcept>
#include <string>

// An input/output error. what() is the message of its code (see Code); any code without a name
// of its own is a system's error number and reads "I/O error <code>".
class IoError : public std::runtime_error {
public:
    // The codes the program raises or tells apart. The code stays a plain integer: a system's
    // error number without a name here is carried as it is.
    enum Code : int {
        FileNotFound = 2,          // "File not found"
        InvalidFilename = 3,       // "Invalid filename": the path cannot be found
        TooManyOpenFiles = 4,      // "Too many open files"
        AccessDenied = 5,          // "File access denied"
        InvalidHandle = 6,         // "I/O error 6"
        NotEnoughMemory = 8,       // "I/O error 8"
        NotSameDevice = 17,        // "I/O error 17": a rename across devices
        SharingViolation = 32,     // "I/O error 32": another process holds the file
        FileExists = 80,           // "I/O error 80"
        InvalidParameter = 87,     // "I/O error 87"
        ReadBeyondEndOfFile = 100, // "Read beyond end of file"
        DiskFull = 101,            // "Disk full" (never raised: a full disk is NoSpaceOnDisk)
        InvalidNumericInput = 106, // "Invalid numeric input"
        NoSpaceOnDisk = 112,       // "I/O error 112": the system's full disk
    };

    explicit IoError(int code);
    int code() const { return code_; }
    static std::string messageFor(int code);
    static IoError fromErrno(int error); // maps an errno value to the codes above

private:
    int code_;
};
