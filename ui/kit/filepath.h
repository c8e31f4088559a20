#pragma once

#include <QString>

#include <filesystem>

// The path of a file named by a QString, for the standard library's file functions. It is built
// from UTF-16: on Windows a path made from a std::string reads it in the system's 8-bit code page,
// which would lose every letter of a name outside that code page.
inline std::filesystem::path FilePath(const QString& name)
{
    return std::filesystem::path(name.toStdU16String());
}
