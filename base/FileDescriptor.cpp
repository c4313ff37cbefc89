/*
 * Closes owned descriptors and repeats partial writes until all bytes are out.
 */
#include "base/FileDescriptor.h"

#include <cerrno>

#include <unistd.h>

namespace cpn {

Descriptor::~Descriptor()
{
    if (fd >= 0)
        close(fd);
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure too, since retrying could loop forever.
        if (written <= 0)
            return false;
        bytes.remove_prefix(size_t(written));
    }
    return true;
}

} // namespace cpn
