#include "engine/DragFolder.h"

#include "model/Environment.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string_view>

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

// Creates the file only when nothing is at the path yet, so another instance's clip is never overwritten.
enum class Created { Written, Exists, Failed };

Created createExclusively(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return errno == EEXIST ? Created::Exists : Created::Failed;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (written && closed)
        return Created::Written;
    std::error_code ec;
    fs::remove(path, ec);
    return Created::Failed;
}

// The user's runtime folder is the user's alone; the temporary folder is shared, so the user's own folder there
// carries the user's id.
fs::path privateBase()
{
    if (const std::string runtime = environment("XDG_RUNTIME_DIR"); !runtime.empty())
        return fs::path(runtime) / "Clatterpine";
    std::error_code ec;
    fs::path temporary = fs::temp_directory_path(ec);
    if (ec)
        temporary = ".";
    return temporary / ("Clatterpine-" + std::to_string(geteuid()));
}

} // namespace

bool makePrivateFolder(const fs::path& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status;
    return lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid()
        && (status.st_mode & 077) == 0;
}

fs::path dragFolder()
{
    const fs::path base = privateBase();
    return makePrivateFolder(base) ? base / "drag" : fs::path();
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
    const auto limit = fs::file_time_type::clock::now() - std::chrono::hours(hours);
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    int removed = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryEc;
        if (!it->is_regular_file(entryEc) || it->path().extension() != kExtension)
            continue;
        const auto written = fs::last_write_time(it->path(), entryEc);
        if (entryEc || written >= limit)
            continue;
        if (fs::remove(it->path(), entryEc))
            ++removed;
    }
    return removed;
}

std::string writeDragFile(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes)
{
    std::error_code ignored;
    if (folder.has_parent_path())
        fs::create_directories(folder.parent_path(), ignored);
    if (!makePrivateFolder(folder))
        return {};
    cleanDragFolder(folder, kClipLifetimeHours);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const fs::path path = folder / dragFileName(name, takeClipNumber());
        switch (createExclusively(path, bytes)) {
        case Created::Written:
            return path.string();
        case Created::Failed:
            return {};
        case Created::Exists:
            break;
        }
    }
    return {};
}

} // namespace cpn
