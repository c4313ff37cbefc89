#pragma once

#include <string_view>

namespace cpn {

// Owns an open file descriptor (or -1) and closes it.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd(other.fd) { other.fd = -1; }
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    int fd;
};

// Writes all of bytes, going on after short writes and interruptions.
bool writeAll(int fd, std::string_view bytes);

} // namespace cpn
