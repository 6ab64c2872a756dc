/*
 * Replaces and reads whole files with POSIX calls. Write goes through a temporary file in a fixed
 * order: write, sync, close, rename, then sync of the folder, and a failed step ends it with a
 * reason taken from errno. Read gathers the file in blocks until the end.
 */
#include "engine/platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Reads errno, so it must run before another system call, such as close or unlink, can change it.
std::string Reason(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// "a.json" gives ".", "/a.json" gives "/" and "saves/a.json" gives "saves".
std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// One write may take only part of the data: if 6 of 10 bytes are taken, the next call starts 6
// bytes further with 4 left. A call interrupted by a signal is repeated from the same place.
bool WriteAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::string& path, const std::string& data, std::string* error) {
    const std::string tmp = path + ".tmp";
    // The reason arrives as finished text, so the unlink here cannot disturb the errno it was made
    // from.
    auto fail = [&](const std::string& why, bool removeTmp) {
        if (removeTmp) ::unlink(tmp.c_str());
        if (error) *error = why;
        return false;
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Reason("create temporary file"), false);
    if (!WriteAll(fd, data)) {
        std::string why = Reason("write temporary file");
        ::close(fd);
        return fail(why, true);
    }
    // The data must be on disk before the rename makes it the file.
    if (::fsync(fd) != 0) {
        std::string why = Reason("sync temporary file");
        ::close(fd);
        return fail(why, true);
    }
    if (::close(fd) != 0) return fail(Reason("close temporary file"), true);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(Reason("rename"), true);
    // The rename itself lives in the folder; sync it so the new name survives a power cut.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already used up the temporary name, so from here nothing is left to unlink.
    if (dir < 0) return fail(Reason("open folder"), false);
    const bool synced = ::fsync(dir) == 0;
    std::string why = synced ? std::string() : Reason("sync folder");
    ::close(dir);
    if (!synced) return fail(why, false);
    return true;
}

void AtomicFile::RemoveStale(const std::string& path) {
    ::unlink((path + ".tmp").c_str());
}

bool AtomicFile::Read(const std::string& path, std::string& data, std::string* error,
                      bool* missing) {
    data.clear();
    if (missing) *missing = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Taken from errno first, before the reason text is built.
        if (missing) *missing = errno == ENOENT;
        if (error) *error = Reason("open");
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = Reason("read");
            ::close(fd);
            return false;
        }
        // Zero bytes mean the end of the file; an empty file therefore succeeds with empty data.
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace engine
