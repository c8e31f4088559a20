#pragma once

// The conversions that lose something, as a table whose cases are the same on every system
// (test_textfile.cpp) or the system's own (posix/, windows/): the design takes a code page's
// conversion from the system, down to what replaces a character it cannot hold.

#include "codepage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Characters a code page cannot hold become "?", bytes it cannot read become U+FFFD (where the
// system has no character for them).
struct LossCase {
    const char* name;
    const char* codePage;
    std::u16string written;
    std::string writtenBytes;
    std::string read;
    std::u16string readText;
};

inline std::ostream& operator<<(std::ostream& out, const LossCase& c)
{
    return out << c.name;
}

class CodePageLoss : public testing::TestWithParam<LossCase> {
protected:
    void TearDown() override { SetCodePage("UTF-8"); }
};
