/*
 * Finds a version block in a file and reads its Key=Value lines into a map. ReadVersionBlock
 * streams the file in 1 MiB chunks and looks for the marker that VersionBlockMarker rebuilds from
 * its encoded bytes. At each hit it hands up to kMaxBlock bytes after the marker to ParseBlock. A
 * hit whose text is no valid block makes the search go on from the next byte, so the first valid
 * block wins.
 */
#include "platform/VersionInfo.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

namespace trev {
namespace {

// The marker, each byte exclusive-or 0x5A.
constexpr unsigned char kEncodedMarker[] = {0x25, 0x0E, 0x28, 0x3F, 0x2C, 0x0C, 0x3F, 0x28,
                                            0x29, 0x33, 0x35, 0x34, 0x13, 0x34, 0x3C, 0x35, 0x58};
// A block, from the newline after the marker to its zero byte, must fit in 64 KiB unless the file
// ends first.
constexpr std::size_t kMaxBlock = 64 * 1024;
constexpr std::size_t kChunk = 1 << 20;

// The block's lines, when `text` (what follows a marker) is a block.
bool ParseBlock(const std::string& text, std::map<std::string, std::string>& values) {
    if (text.empty() || text[0] != '\n') return false;
    const std::size_t end = text.find('\0');
    // Without a zero byte, only a text cut short by the end of the file is taken whole; a full
    // window with no terminator is no block.
    if (end == std::string::npos && text.size() >= kMaxBlock) return false;
    const std::string body = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    std::map<std::string, std::string> found;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t eol = body.find('\n', start);
        if (eol == std::string::npos) eol = body.size();
        const std::string line = body.substr(start, eol - start);
        start = eol + 1;
        if (line.empty()) continue;
        const std::size_t eq = line.find('=');
        // One malformed line, with no '=' or with an empty key, rejects the whole block and leaves
        // values untouched. For a repeated key, emplace keeps the first value. Example:
        // "\nA=1\nB=x=y\0" gives A→1 and B→x=y.
        if (eq == std::string::npos || eq == 0) return false;
        found.emplace(line.substr(0, eq), line.substr(eq + 1));
    }
    values = std::move(found);
    return true;
}

}  // namespace

std::string VersionBlockMarker() {
    std::string marker;
    const volatile unsigned char* p = kEncodedMarker;
    for (std::size_t i = 0; i < sizeof kEncodedMarker; ++i) marker += static_cast<char>(p[i] ^ 0x5A);
    return marker;
}

bool ReadVersionBlock(const std::string& fileName, std::map<std::string, std::string>& values) {
    values.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return false;
    const std::string marker = VersionBlockMarker();
    std::string buf;
    std::size_t searchFrom = 0;
    bool eof = false;
    // Each chunk is read into memory of its own, never filled first: only
    // what the file holds is touched.
    const std::unique_ptr<char[]> chunk(new char[kChunk]);
    auto readMore = [&](std::size_t n) {
        in.read(chunk.get(), static_cast<std::streamsize>(std::min(n, kChunk)));
        buf.append(chunk.get(), static_cast<std::size_t>(in.gcount()));
        // A hard read error raises; a short read sets only failbit, which marks the end of the
        // file.
        if (in.bad()) throw std::system_error(errno ? errno : EIO, std::generic_category(), fileName);
        if (!in) eof = true;
    };
    while (true) {
        const std::size_t at = buf.find(marker, searchFrom);
        if (at != std::string::npos) {
            // Make sure the whole block is at hand.
            const std::size_t blockStart = at + marker.size();
            while (!eof && buf.size() < blockStart + kMaxBlock) readMore(kChunk);
            if (ParseBlock(buf.substr(blockStart, kMaxBlock), values)) return true;
            searchFrom = at + 1;
            continue;
        }
        if (eof) return false;
        // Keep only what a marker cut by the chunk boundary needs.
        if (buf.size() >= marker.size()) {
            const std::size_t keep = marker.size() - 1;
            buf.erase(0, buf.size() - keep);
        }
        searchFrom = 0;
        readMore(kChunk);
    }
}

}  // namespace trev
