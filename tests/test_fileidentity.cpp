// What a look at a file's entry tells: the same file looked at twice is the same, and a file put
// in its place by a save is another, even with the same bytes and the same time of its last
// write (which is all a file share's times and sizes might tell apart).

#include "datatesttools.h"
#include "fileidentity.h"

#include <gtest/gtest.h>

namespace {

TEST(FileIdentity, MissingFileIsNone)
{
    TempDir dir;
    EXPECT_FALSE(IdentityOf(dir.path() / "List.txt").exists);
    EXPECT_EQ(IdentityOf(dir.path() / "List.txt"), FileIdentity());
}

TEST(FileIdentity, SameFileLooksTheSame)
{
    TempDir dir;
    const fs::path file = dir.path() / "List.txt";
    WriteBytes(file, "1\r\nQ\r\nA;B\r\n");
    const FileIdentity first = IdentityOf(file);
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first.size, 11u);
    EXPECT_EQ(IdentityOf(file), first);
}

TEST(FileIdentity, FileReplacedBySaveIsAnother)
{
    TempDir dir;
    const fs::path file = dir.path() / "List.txt";
    WriteBytes(file, "1\r\nQ\r\nA;B\r\n");
    const FileIdentity before = IdentityOf(file);
    const auto written = fs::last_write_time(file);
    // Another station's save: a new file beside the old one, renamed over it, here with the same
    // bytes and given the same time of last write.
    const fs::path saved = dir.path() / "List.txt.new";
    WriteBytes(saved, ReadBytes(file));
    fs::last_write_time(saved, written);
    fs::rename(saved, file);
    EXPECT_NE(IdentityOf(file), before);
}

TEST(FileIdentity, FileWrittenAgainIsAnother)
{
    TempDir dir;
    const fs::path file = dir.path() / "List.txt";
    WriteBytes(file, "1\r\nQ\r\nA;B\r\n");
    const FileIdentity before = IdentityOf(file);
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
    EXPECT_NE(IdentityOf(file), before);
}

} // namespace
