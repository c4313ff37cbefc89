#include "base/FileText.h"

#include "base/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cpn {

namespace {

// As many links as the system itself follows in one path.
constexpr int kMaxLinkHops = 40;
constexpr size_t kReadChunkBytes = size_t(1) << 16;

bool isRegularFile(const struct stat& status)
{
    return S_ISREG(status.st_mode);
}

// Reads to the end of the file; a file that grows past maxBytes meanwhile is refused as well.
bool readAll(int fd, std::string& content, size_t maxBytes)
{
    char buffer[kReadChunkBytes];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || size_t(got) > maxBytes - content.size())
            return false;
        if (got == 0)
            return true;
        content.append(buffer, size_t(got));
    }
}

// The path that a save replaces: the end of a chain of links, which need not exist yet.
bool saveTarget(const std::string& path, std::filesystem::path& target)
{
    std::filesystem::path current = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            target = current;
            return true;
        }
        std::error_code ec;
        const std::filesystem::path link = std::filesystem::read_symlink(current, ec);
        if (ec)
            return false;
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return false;
}

// Creates a new file beside path whose name no other writer uses; returns its descriptor or -1.
int createTemporaryBeside(const std::filesystem::path& path, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folder = path.parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ".clatterpine-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        temporary = (folder / name).string();
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

// Looked at before it is opened, so that no device is opened at all, and again once open, since the path may
// have changed in between; opening never waits for a FIFO's writer.
bool readFileText(const std::string& path, std::string& text, size_t maxBytes)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !isRegularFile(status))
        return false;
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || !isRegularFile(status) || uint64_t(status.st_size) > maxBytes)
        return false;
    std::string content;
    content.reserve(size_t(status.st_size));
    if (!readAll(file.fd, content, maxBytes))
        return false;
    text = std::move(content);
    return true;
}

bool appendFileText(const std::string& path, std::string_view text)
{
    struct stat status;
    if (stat(path.c_str(), &status) == 0 ? !isRegularFile(status) : errno != ENOENT)
        return false;
    const Descriptor file(
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    return file.fd >= 0 && fstat(file.fd, &status) == 0 && isRegularFile(status) && writeAll(file.fd, text);
}

bool replaceFileText(const std::string& path, std::string_view text)
{
    std::filesystem::path target;
    if (!saveTarget(path, target))
        return false;
    struct stat old;
    const bool replacing = stat(target.c_str(), &old) == 0;
    if (replacing && !isRegularFile(old))
        return false;
    std::string temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0)
        return false;
    const bool written
        = (!replacing || fchmod(fd, old.st_mode & 0777) == 0) && writeAll(fd, text) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), target.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace cpn
