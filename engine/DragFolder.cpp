#include "engine/DragFolder.h"

#include "base/Environment.h"
#include "base/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <mutex>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cpn {

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxFileNameBytes = 255;
constexpr int kMaxNameAttempts = 1000;
constexpr int kClipLifetimeHours = 24;
const std::string kPrefix = "Clatterpine ";
const std::string kExtension = ".mid";

// Numbers start at the system time, so a restarted host does not reuse the names of its earlier clips.
uint64_t takeClipNumber()
{
    static std::atomic<uint64_t> counter{uint64_t(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count())};
    return counter.fetch_add(1);
}

bool isUnsafeInFileName(unsigned char c)
{
    if (c < 0x20)
        return true;
    for (char bad : std::string_view("<>:\"/\\|?*"))
        if (c == static_cast<unsigned char>(bad))
            return true;
    return false;
}

bool isUtf8Continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Cuts to at most `limit` bytes without splitting a UTF-8 character.
void cutAtCharacter(std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return;
    size_t cut = limit;
    for (int back = 0; back < 3 && cut > 0 && isUtf8Continuation(static_cast<unsigned char>(text[cut])); ++back)
        --cut;
    if (isUtf8Continuation(static_cast<unsigned char>(text[cut])))
        cut = limit;
    text.resize(cut);
}

void trimTrailingDotsAndBlanks(std::string& text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
}

// Creates the file only when nothing is at the name yet, so another instance's clip is never overwritten.
enum class Created { Written, Exists, Failed };

Created createExclusively(int folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? Created::Exists : Created::Failed;
    const bool written = writeAll(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const bool closed = close(fd) == 0;
    if (written && closed)
        return Created::Written;
    unlinkat(folder, name.c_str(), 0);
    return Created::Failed;
}

struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// Only the tests set it, standing in for a folder of another user's, which only root can make.
std::optional<FolderIdentity> gAnotherUsersFolder;

bool isThisUsers(const struct stat& status)
{
    if (gAnotherUsersFolder && gAnotherUsersFolder->device == status.st_dev
        && gAnotherUsersFolder->inode == status.st_ino)
        return false;
    return status.st_uid == geteuid();
}

// The folder `name` inside `parent`, made when missing, opened without following a link; -1 unless it is a
// folder of this user's that no one else may enter.
Descriptor openPrivateFolder(int parent, const std::string& name)
{
    if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST)
        return Descriptor(-1);
    Descriptor folder(openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status;
    if (folder.fd < 0 || fstat(folder.fd, &status) != 0 || !isThisUsers(status) || (status.st_mode & 077) != 0)
        return Descriptor(-1);
    return folder;
}

Descriptor openFolder(const fs::path& folder)
{
    return Descriptor(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The folder and the one above it, the private base, are each checked as they are opened from the folder above,
// so a link put in the place of either after an earlier check is refused, and whatever follows works inside
// the folder that was checked. What lies above the private base is made when missing and trusted.
Descriptor openPrivateChain(const fs::path& folder)
{
    const fs::path base = folder.parent_path();
    if (!folder.has_filename() || !base.has_filename())
        return Descriptor(-1);
    std::error_code ignored;
    if (base.has_parent_path())
        fs::create_directories(base.parent_path(), ignored);
    const Descriptor top = openFolder(base.parent_path());
    if (top.fd < 0)
        return Descriptor(-1);
    const Descriptor opened = openPrivateFolder(top.fd, base.filename());
    if (opened.fd < 0)
        return Descriptor(-1);
    return openPrivateFolder(opened.fd, folder.filename());
}

bool isBefore(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool isDotEntry(const char* name)
{
    return std::string_view(name) == "." || std::string_view(name) == "..";
}

// Works on its own copy of the descriptor, which the walk closes.
int cleanFolder(int folder, int hours)
{
    const int walked = fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* entries = walked >= 0 ? fdopendir(walked) : nullptr;
    if (!entries) {
        if (walked >= 0)
            close(walked);
        return 0;
    }
    struct timespec limit;
    clock_gettime(CLOCK_REALTIME, &limit);
    limit.tv_sec -= time_t(hours) * 3600;
    int removed = 0;
    while (const dirent* entry = readdir(entries)) {
        if (isDotEntry(entry->d_name) || fs::path(entry->d_name).extension() != kExtension)
            continue;
        struct stat status;
        if (fstatat(folder, entry->d_name, &status, 0) != 0 || !S_ISREG(status.st_mode)
            || !isBefore(status.st_mtim, limit))
            continue;
        if (unlinkat(folder, entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(entries);
    return removed;
}

fs::path temporaryFolder()
{
    std::error_code ec;
    fs::path temporary = fs::temp_directory_path(ec);
    return ec ? fs::path(".") : temporary;
}

std::string userFolderName()
{
    return "Clatterpine-" + std::to_string(geteuid());
}

// The user's runtime folder is the user's alone; the temporary folder is shared, so the user's own folder there
// carries the user's id.
fs::path usualPrivateBase()
{
    if (const std::string runtime = environment("XDG_RUNTIME_DIR"); !runtime.empty())
        return fs::path(runtime) / "Clatterpine";
    return temporaryFolder() / userFolderName();
}

// A name nobody can have taken beforehand; empty when none could be made.
fs::path makeFreshPrivateFolder()
{
    std::string name = (temporaryFolder() / (userFolderName() + "-XXXXXX")).string();
    return mkdtemp(name.data()) ? fs::path(name) : fs::path();
}

// Once someone else holds the usual folder, for instance another user who made it first in the shared
// temporary folder, a fresh one takes its place for the rest of the process.
fs::path privateBase()
{
    static std::mutex guard;
    static fs::path fresh;
    const std::lock_guard<std::mutex> locked(guard);
    if (!fresh.empty() && makePrivateFolder(fresh))
        return fresh;
    if (const fs::path usual = usualPrivateBase(); makePrivateFolder(usual))
        return usual;
    fresh = makeFreshPrivateFolder();
    return fresh;
}

} // namespace

bool makePrivateFolder(const fs::path& folder)
{
    if (!folder.has_filename())
        return false;
    const Descriptor parent = openFolder(folder.parent_path());
    return parent.fd >= 0 && openPrivateFolder(parent.fd, folder.filename()).fd >= 0;
}

fs::path dragFolder()
{
    const fs::path base = privateBase();
    return base.empty() ? fs::path() : base / "drag";
}

void countAsAnotherUsersFolder(const fs::path& folder)
{
    struct stat status;
    gAnotherUsersFolder.reset();
    if (lstat(folder.c_str(), &status) == 0)
        gAnotherUsersFolder = FolderIdentity{status.st_dev, status.st_ino};
}

std::string dragFileName(const std::string& name, uint64_t number)
{
    std::string cleaned = name;
    for (char& c : cleaned)
        if (isUnsafeInFileName(static_cast<unsigned char>(c)))
            c = '-';
    const std::string tail = std::to_string(number) + kExtension;
    cutAtCharacter(cleaned, kMaxFileNameBytes - kPrefix.size() - 1 - tail.size());
    trimTrailingDotsAndBlanks(cleaned);
    return kPrefix + cleaned + (cleaned.empty() ? "" : " ") + tail;
}

int cleanDragFolder(const fs::path& folder, int hours)
{
    const Descriptor opened = openFolder(folder);
    return opened.fd >= 0 ? cleanFolder(opened.fd, hours) : 0;
}

std::string writeDragFile(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    const Descriptor opened = openPrivateChain(folder);
    if (opened.fd < 0)
        return {};
    cleanFolder(opened.fd, kClipLifetimeHours);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const std::string file = dragFileName(name, takeClipNumber());
        switch (createExclusively(opened.fd, file, bytes)) {
        case Created::Written:
            return (folder / file).string();
        case Created::Failed:
            return {};
        case Created::Exists:
            break;
        }
    }
    return {};
}

} // namespace cpn
