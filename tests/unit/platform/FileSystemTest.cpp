#include "platform/FileSystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "TempDir.h"

using test_support::TempDir;

namespace {

const platform::FileSystem& fs = platform::RealFileSystem();

std::vector<std::pair<std::string, bool>> Sorted(const std::vector<platform::DirEntry>& entries) {
    std::vector<std::pair<std::string, bool>> result;
    for (const auto& e : entries) result.emplace_back(e.name, e.isDirectory);
    std::sort(result.begin(), result.end());
    return result;
}

}  // namespace

TEST(FileSystemTest, ListsFilesAndFoldersWithoutDotEntries) {
    TempDir dir;
    std::ofstream(dir / "a.dwg") << "x";
    std::ofstream(dir / "名 字.dxf") << "y";
    ASSERT_TRUE(fs.CreateDirectory(dir / "sub"));
    ASSERT_EQ(symlink((dir / "sub").c_str(), (dir / "link").c_str()), 0);

    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(fs.ListDirectory(dir.Path(), entries));
    const std::vector<std::pair<std::string, bool>> expected = {
        {"a.dwg", false}, {"link", true}, {"sub", true}, {"名 字.dxf", false}};
    EXPECT_EQ(Sorted(entries), expected);

    entries.clear();
    ASSERT_TRUE(fs.ListDirectory(dir / "sub/", entries)) << "a trailing slash is fine";
    EXPECT_TRUE(entries.empty());
}

TEST(FileSystemTest, MissingFolderCannotBeListed) {
    std::vector<platform::DirEntry> entries;
    EXPECT_FALSE(fs.ListDirectory("/nonexistent/quillon", entries));
}

TEST(FileSystemTest, CreatesOnlyTheLastLevelAndRemovesOnlyEmptyFolders) {
    TempDir dir;
    EXPECT_FALSE(fs.CreateDirectory(dir / "a/b")) << "parent missing";
    EXPECT_TRUE(fs.CreateDirectory(dir / "a"));
    EXPECT_FALSE(fs.CreateDirectory(dir / "a")) << "already there";
    EXPECT_TRUE(fs.IsDirectory(dir / "a"));
    EXPECT_TRUE(fs.CreateDirectory(dir / "a/b"));
    EXPECT_FALSE(fs.RemoveDirectory(dir / "a")) << "not empty";
    EXPECT_TRUE(fs.RemoveDirectory(dir / "a/b"));
    EXPECT_TRUE(fs.RemoveDirectory(dir / "a"));
    EXPECT_FALSE(fs.Exists(dir / "a"));
}

TEST(FileSystemTest, FilesHaveSizesAndCanBeDeleted) {
    TempDir dir;
    std::ofstream(dir / "f.bin", std::ios::binary) << std::string(1234, 'z');
    unsigned long long size = 0;
    ASSERT_TRUE(fs.FileSize(dir / "f.bin", size));
    EXPECT_EQ(size, 1234u);
    EXPECT_TRUE(fs.Exists(dir / "f.bin"));
    EXPECT_FALSE(fs.IsDirectory(dir / "f.bin"));
    EXPECT_FALSE(fs.FileSize(dir.Path(), size)) << "a folder is not a file";
    EXPECT_TRUE(fs.DeleteFile(dir / "f.bin"));
    EXPECT_FALSE(fs.DeleteFile(dir / "f.bin"));
    EXPECT_FALSE(fs.FileSize(dir / "f.bin", size));
    EXPECT_FALSE(fs.Exists(""));
}

// What the companion installer asks of a path before it reads or runs it.
TEST(FileSystemTest, TellsWhatAPathNamesAndWhetherItRuns) {
    TempDir dir;
    std::ofstream(dir / "entry.desktop") << "x";
    std::ofstream(dir / "tool") << "#!/bin/sh\n";
    ASSERT_TRUE(fs.CreateDirectory(dir / "folder"));
    ASSERT_TRUE(platform::MakeOwnerOnlyProgram(dir / "tool"));
    struct Case {
        const char* what;
        std::string path;
        platform::PathKind kind;
        bool runs;
    };
    const Case cases[] = {
        {"nothing", dir / "none", platform::PathKind::Missing, false},
        {"a folder on the way missing", dir / "none/entry.desktop", platform::PathKind::Missing, false},
        {"no path", "", platform::PathKind::Missing, false},
        {"a plain file", dir / "entry.desktop", platform::PathKind::File, false},
        {"a program", dir / "tool", platform::PathKind::File, true},
        {"a folder", dir / "folder", platform::PathKind::Other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::KindOfPath(c.path), c.kind);
        EXPECT_EQ(platform::IsExecutableFile(c.path), c.runs);
    }
}

TEST(FileSystemTest, RenameReplacesTheTargetInOneStep) {
    TempDir dir;
    std::ofstream(dir / "setup.part") << "new";
    std::ofstream(dir / "setup") << "old";
    ASSERT_TRUE(platform::RenameFile(dir / "setup.part", dir / "setup"));
    std::ifstream in(dir / "setup");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "new");
    EXPECT_FALSE(fs.Exists(dir / "setup.part"));
    EXPECT_FALSE(platform::RenameFile(dir / "setup.part", dir / "setup"));
}
