#include "platform/sys/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "platform/sys/paths.h"

namespace sys {

namespace {

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Flushes the folder entry so that the rename itself survives a crash; failure here is not fatal.
void syncFolder(const std::string& path) {
    std::string folder = folderPart(path);
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Creates a new, empty file next to path that no other writer can be using; -1 on failure.
int createTemporary(const std::string& path, std::string& tempPath) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(random());
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    fd_ = createTemporary(path_, tempPath_);
    if (fd_ < 0) fail();
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail() {
    if (error_.empty()) error_ = std::strerror(errno);
    discard();
    return false;
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool AtomicFile::write(std::string_view bytes) {
    if (fd_ < 0) return false;
    return writeAll(fd_, bytes) || fail();
}

bool AtomicFile::commit() {
    if (fd_ < 0) return false;
    // A file that is replaced keeps its permissions.
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
    if (::fsync(fd_) != 0) return fail();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return fail();
    if (::rename(tempPath_.c_str(), path_.c_str()) != 0) return fail();
    tempPath_.clear();
    syncFolder(path_);
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    return file.write(content) && file.commit();
}

bool appendToFile(const std::string& path, std::string_view content) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, content);
    return ::close(fd) == 0 && ok;
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    bool failed = false;
    while (bytes.size() < maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        bytes.append(buffer, got);
        if (got < want) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

std::string toDiskText(std::string_view text) {
    std::string disk;
    disk.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') disk += '\r';
        disk += c;
    }
    return disk;
}

void LineReader::Closer::operator()(std::FILE* file) const { std::fclose(file); }

std::optional<LineReader> LineReader::open(const std::string& path) {
    if (directoryExists(path)) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    return LineReader(file);
}

int LineReader::peek() {
    if (pending_ == -2) pending_ = std::getc(file_.get());
    return pending_;
}

int LineReader::get() {
    int c = peek();
    pending_ = -2;
    if (c == '\r' && peek() == '\n') {
        pending_ = -2;
        c = '\n';
    }
    return c;
}

std::optional<std::string> LineReader::next(std::size_t maxChars) {
    if (maxChars == 0) maxChars = 1;
    std::string piece;
    std::size_t chars = 0;
    while (chars < maxChars) {
        const int c = get();
        if (c == EOF) break;
        piece += static_cast<char>(c);
        if (c == '\n') return piece;
        const auto lead = static_cast<unsigned char>(c);
        // The continuation bytes of a well-formed UTF-8 character belong to the same character.
        const std::size_t continuations = lead >= 0xF0 && lead <= 0xF4   ? 3
                                          : lead >= 0xE0 && lead <= 0xEF ? 2
                                          : lead >= 0xC2 && lead <= 0xDF ? 1
                                                                         : 0;
        for (std::size_t i = 0; i < continuations; ++i) {
            const int next = peek();
            if (next == EOF || (next & 0xC0) != 0x80) break;
            piece += static_cast<char>(get());
        }
        ++chars;
    }
    if (piece.empty()) return std::nullopt;
    return piece;
}

}  // namespace sys
