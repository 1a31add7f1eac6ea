#include "platform/VersionInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace trev {
namespace {

// The marker, each byte exclusive-or 0x5A.
constexpr unsigned char kEncodedMarker[] = {0x25, 0x0E, 0x28, 0x3F, 0x2C, 0x0C, 0x3F, 0x28,
                                            0x29, 0x33, 0x35, 0x34, 0x13, 0x34, 0x3C, 0x35, 0x58};
constexpr std::size_t kMaxBlock = 64 * 1024;
// The read window: a block and its marker always fit in it whole.
constexpr std::size_t kWindow = 4 * kMaxBlock;

// The block's lines, when `text` (what follows a marker, at most kMaxBlock
// bytes) is a block.
bool ParseBlock(std::string_view text, std::map<std::string, std::string>& values) {
    if (text.empty() || text[0] != '\n') return false;
    const std::size_t end = text.find('\0');
    if (end == std::string_view::npos && text.size() >= kMaxBlock) return false;
    const std::string_view body = text.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    std::map<std::string, std::string> found;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t eol = body.find('\n', start);
        if (eol == std::string_view::npos) eol = body.size();
        const std::string_view line = body.substr(start, eol - start);
        start = eol + 1;
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0) return false;
        found.emplace(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
    }
    values = std::move(found);
    return true;
}

struct Fichier {
    int fd;
    ~Fichier() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string VersionBlockMarker() {
    std::string marker;
    const volatile unsigned char* p = kEncodedMarker;
    for (std::size_t i = 0; i < sizeof kEncodedMarker; ++i) marker += static_cast<char>(p[i] ^ 0x5A);
    return marker;
}

// The file is read once from its start through one window of fixed size:
// the part after the last place a marker could begin is moved to the
// window's front before the next read, and a marker found is moved there
// first when the window does not hold its whole block.
bool ReadVersionBlock(const std::string& fileName, std::map<std::string, std::string>& values) {
    values.clear();
    // Not blocked by a pipe or a device named instead of a file: only a regular
    // file is read.
    const Fichier f{::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (f.fd < 0) return false;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    const std::string marker = VersionBlockMarker();
    std::vector<char> window(kWindow);
    std::size_t size = 0;  // bytes held in the window
    bool eof = false;
    auto readMore = [&] {
        while (!eof && size < window.size()) {
            const ssize_t n = ::read(f.fd, window.data() + size, window.size() - size);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw std::system_error(errno, std::generic_category(), fileName);
            }
            if (n == 0) eof = true;
            size += static_cast<std::size_t>(n);
        }
    };
    auto keepFrom = [&](std::size_t from) {
        std::memmove(window.data(), window.data() + from, size - from);
        size -= from;
    };
    readMore();
    std::size_t searchFrom = 0;
    while (true) {
        const std::string_view held(window.data(), size);
        const std::size_t at = held.find(marker, searchFrom);
        if (at != std::string_view::npos) {
            const std::size_t blockStart = at + marker.size();
            if (!eof && size < blockStart + kMaxBlock) {
                // Make sure the whole block is at hand.
                keepFrom(at);
                readMore();
                searchFrom = 0;
                continue;
            }
            if (ParseBlock(std::string_view(window.data(), size).substr(blockStart, kMaxBlock), values)) return true;
            searchFrom = at + 1;
            continue;
        }
        if (eof) return false;
        // Keep only what a marker cut by the window's end needs.
        keepFrom(size >= marker.size() ? size - (marker.size() - 1) : 0);
        readMore();
        searchFrom = 0;
    }
}

}  // namespace trev
