// The fix's file operations through the standard library: POSIX systems
// name files by their bytes, and a path's length is the system's own limit.

#include "FixRun.h"
#include "WholeFile.h"

#include <fstream>
#include <system_error>

namespace check {
namespace fs = std::filesystem;
namespace {

// An empty Change means success, so a cleared error code has to become nullopt and not an empty
// message.
FixFiles::Change Failure(const std::error_code& error) {
    return error ? FixFiles::Change(error.message()) : std::nullopt;
}

} // namespace

FixFiles SystemFixFiles() {
    FixFiles files = FixFilesOfEverySystem();
    files.exists = [](const fs::path& path) {
        std::error_code error;
        // symlink_status looks at the link itself, so a link that leads nowhere still counts as
        // there.
        return fs::exists(fs::symlink_status(path, error));
    };
    files.is_folder = [](const fs::path& path) {
        std::error_code error;
        // A link to a folder is no folder here, so Removed takes the link away and never walks
        // into its target.
        return fs::is_directory(fs::symlink_status(path, error));
    };
    files.rename = [exists = files.exists](const fs::path& from, const fs::path& to) {
        // When both paths are one file, as after a change of letter case where case is ignored,
        // the rename goes on; if equivalent fails it gives false, and the rename is refused.
        std::error_code error;
        // rename() replaces what is at `to`; a player's rename never does.
        if (exists(to) && !fs::equivalent(from, to, error)) {
            return FixFiles::Change(to.filename().string() + " is there already");
        }
        fs::rename(from, to, error);
        return Failure(error);
    };
    files.copy = [](const fs::path& from, const fs::path& to) {
        std::error_code error;
        // With no options an existing target is an error and is not overwritten.
        fs::copy_file(from, to, fs::copy_options::none, error);
        return Failure(error);
    };
    files.make_folder = [](const fs::path& folder) {
        std::error_code error;
        // create_directory gives false without an error for a folder already there; reporting that
        // keeps Backup::open from reusing an old backup.
        if (!fs::create_directory(folder, error) && !error) {
            return FixFiles::Change("it is there already");
        }
        return Failure(error);
    };
    files.remove = [](const fs::path& path) {
        std::error_code error;
        fs::remove(path, error);
        return Failure(error);
    };
    files.read = [](const fs::path& path, std::string& bytes) {
        const tools::whole_file read = tools::read_whole_file(path);
        if (!read) {
            return FixFiles::Change(read.error);
        }
        bytes.assign(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        return FixFiles::Change();
    };
    files.write = [](const fs::path& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the stream, so a late write error shows in the test below.
        out.close();
        return out ? std::nullopt : FixFiles::Change("it cannot be written");
    };
    return files;
}

} // namespace check
