// A whole file read for the tools, and everything at a name that is not one
// to read whole: a folder, a named pipe or a device that would block or never
// end, and a file larger than any the tools read, refused before reading.

#include "Row.h"
#include "ScratchFolder.h"
#include "WholeFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <source_location>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ReadingWholeFiles : public testing::Test {
protected:
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::binary) << text;
        return folder_ / name;
    }

    // A file of `size` bytes that takes no room on disk.
    fs::path sparse(const std::string& name, std::uintmax_t size) {
        const fs::path path = write(name, "");
        fs::resize_file(path, size);
        return path;
    }

    static void expect_refused(const fs::path& path, const std::string& error,
                               std::uintmax_t limit = tools::whole_file_limit,
                               std::source_location where = std::source_location::current()) {
        const Row row(where, "path ", path);
        const tools::whole_file file = tools::read_whole_file(path, tools::pipes::refused, limit);
        EXPECT_FALSE(file);
        EXPECT_EQ(file.error, error);
        EXPECT_TRUE(file.bytes.empty());
    }

    test_support::ScratchFolder scratch_{"whole-file"};
    fs::path folder_{scratch_.path()};
};

std::string text_of(const tools::whole_file& file) {
    return {reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()};
}

TEST_F(ReadingWholeFiles, AFileIsReadWhole) {
    for (const std::string& text :
         {std::string{}, std::string("[General]\r\nsIntroSequence=\r\n"), std::string("a\0b", 3)}) {
        const tools::whole_file file = tools::read_whole_file(write("file", text));
        ASSERT_TRUE(file) << file.error;
        EXPECT_EQ(text_of(file), text);
    }
    // Through a link, as a library folder on an SD card is.
    fs::create_symlink(write("target", "linked"), folder_ / "link");
    EXPECT_EQ(text_of(tools::read_whole_file(folder_ / "link")), "linked");
}

TEST_F(ReadingWholeFiles, WhatIsNotAFileIsRefusedWithoutOpeningIt) {
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder_ / "pipe", folder_ / "link to pipe");
    fs::create_directory(folder_ / "folder");
    expect_refused(folder_ / "missing", "no such file");
    expect_refused(folder_ / "folder", "is a directory");
    // With no writer, opening the pipe would wait for ever.
    expect_refused(folder_ / "pipe", "is a named pipe, not a file");
    expect_refused(folder_ / "link to pipe", "is a named pipe, not a file");
    // A socket cannot be opened at all; its name says what it is.
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (folder_ / "socket").string();
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    expect_refused(folder_ / "socket", "is a socket, not a file");
    ::close(listening);
    if (!fs::exists("/dev/zero")) {
        GTEST_SKIP() << "no /dev/zero on this machine";
    }
    expect_refused("/dev/zero", "is a device, not a file");
}

TEST_F(ReadingWholeFiles, AFileOverTheLimitIsRefusedAndOneAtItRead) {
    constexpr std::uintmax_t mb = 1 << 20;
    expect_refused(sparse("over", tools::whole_file_limit + 1),
                   "is larger than 256 MB, which no such file is");
    expect_refused(sparse("one over", mb + 1), "is larger than 1 MB, which no such file is", mb);
    const tools::whole_file at_limit =
        tools::read_whole_file(sparse("at", mb), tools::pipes::refused, mb);
    ASSERT_TRUE(at_limit) << at_limit.error;
    EXPECT_EQ(at_limit.bytes.size(), mb);
}

// Where a pipe is asked for, it is read to its end, and no further than the limit.
TEST_F(ReadingWholeFiles, APipeAskedForIsReadUpToTheLimit) {
    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [text, error] :
         {std::pair<std::string, std::string>{"sixteen bytes..!", ""},
          {"seventeen bytes..", "is larger than 16 bytes, which no such file is"}}) {
        SCOPED_TRACE(text);
        // Every byte written is read (one past the limit at most), so the
        // writer never meets a closed pipe.
        std::thread writer([&pipe, text = text] { std::ofstream(pipe, std::ios::binary) << text; });
        const tools::whole_file file = tools::read_whole_file(pipe, tools::pipes::read, 16);
        writer.join();
        EXPECT_EQ(file.error, error);
        EXPECT_EQ(text_of(file), error.empty() ? text : "");
    }
}

// A file whose size says nothing is read to its end all the same, and only
// up to the limit.
TEST_F(ReadingWholeFiles, AFileOfNoSizeIsReadToItsEnd) {
    const fs::path status = "/proc/self/status";
    std::error_code error;
    if (fs::file_size(status, error) != 0 || error) {
        GTEST_SKIP() << status << " is not a file of size 0 on this machine";
    }
    const tools::whole_file file = tools::read_whole_file(status);
    ASSERT_TRUE(file) << file.error;
    EXPECT_TRUE(text_of(file).starts_with("Name:")) << text_of(file);
    EXPECT_TRUE(text_of(file).ends_with("\n")) << text_of(file);
    expect_refused(status, "is larger than 16 bytes, which no such file is", 16);
}

} // namespace
