/*
 * Reads a whole file up to a size limit, and replaces a file by renaming a finished temporary over
 * it, so that a failed write leaves the old content in place. Both functions return false on
 * failure, and a failed read leaves the caller's text unchanged.
 */
#include "model/FileText.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace cpn {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Creates a new file beside path whose name no other writer uses; returns its descriptor or -1.
int createTemporaryBeside(const std::string& path, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    // The same folder keeps the later rename within one file system.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The process id separates processes, the atomic counter the threads of one.
        const std::string name = ".clatterpine-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
        temporary = (folder / name).string();
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL makes open fail on a name already taken; only that failure is worth another name.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // write may take only part of the text, so the loop goes on with the rest.
        text.remove_prefix(size_t(written));
    }
    return true;
}

} // namespace

bool readFileText(const std::string& path, std::string& text, size_t maxBytes)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    std::string content;
    char buffer[1 << 16];
    while (const size_t got = std::fread(buffer, 1, sizeof buffer, file.get())) {
        // content never exceeds maxBytes, so the subtraction cannot wrap. With a limit of 100,000
        // and 65,536 bytes read, 34,464 more still fit.
        if (got > maxBytes - content.size())
            return false;
        content.append(buffer, got);
    }
    // fread also returns 0 on an error, which must not pass for the end of the file.
    if (std::ferror(file.get()))
        return false;
    text = std::move(content);
    return true;
}

bool replaceFileText(const std::string& path, std::string_view text)
{
    std::string temporary;
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0)
        return false;
    // Synced before the rename, so that path does not come to name data still unwritten.
    const bool written = writeAll(fd, text) && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace cpn
