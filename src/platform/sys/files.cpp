/*
 * Replaces, appends to and reads files through POSIX calls. AtomicFile gathers its bytes in a
 * temporary beside the target; commit() syncs, closes and renames it over the target, so the path
 * holds either the old content or the new. A failure, or destruction without a commit, removes the
 * temporary. readFile and LineReader both open through openRegularFile. The main steps of writing
 * ask faultStrikes first, so a planned error can be made to hit the nth operation.
 */
#include "platform/sys/files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/sys/paths.h"

namespace sys {

namespace {

// Borrowed from the caller of injectFileFaults, so the plan must stay alive until another pointer
// or null is set.
FileFaults* faults = nullptr;

// Whether the planned fault strikes this operation; errno is set when it does.
bool faultStrikes() {
    // With failAt 3, two operations pass and the third fails; fromThenOn makes the later ones fail
    // too.
    if (!faults || faults->failAt <= 0) return false;
    const int n = ++faults->operations;
    if (n == faults->failAt || (faults->fromThenOn && n > faults->failAt)) {
        errno = faults->error;
        return true;
    }
    return false;
}

int openFile(const char* path, int flags, mode_t mode) {
    return faultStrikes() ? -1 : ::open(path, flags, mode);
}

int closeFile(int fd) {
    if (faultStrikes()) {
        // The descriptor is really closed even when a failure is simulated, so none leaks; errno
        // is kept because close may change it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return ::close(fd);
}

bool writeAll(int fd, std::string_view content) {
    // Counts as one operation however many write calls the loop needs.
    if (faultStrikes()) return false;
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may accept only part of the data, so the loop goes on with the rest.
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

std::string temporaryPrefix(const std::string& path) { return path + ".tmp"; }

// Creates a new, empty file next to path that no other writer can be using; -1 on failure.
int createTemporary(const std::string& path, std::string& tempPath) {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath =
            temporaryPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(random());
        // O_EXCL refuses a name that exists. Only that case is worth another random name; other
        // errors return at once.
        const int fd = openFile(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Removes the temporaries of writes to path whose process is gone, as a crash or a kill during
// a save leaves them ("Book.xlsx.tmp4711-123").
void removeOrphanedTemporaries(const std::string& path) {
    const std::string prefix = fileNamePart(temporaryPrefix(path));
    std::string folder = folderPart(path);
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        const auto dash = rest.find('-');
        // Only names of the form prefix, digits, dash are considered. Empty digits would make stol
        // throw, and the limit of nine keeps the number in range.
        if (dash == 0 || dash == std::string_view::npos) continue;
        const std::string digits(rest.substr(0, dash));
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and only probes. ESRCH means that no such process exists; a live
        // process of another user gives EPERM, and its temporary stays.
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlink(entry.path().c_str());
    }
}

// Opens a regular file for reading; null for anything else (a folder, a pipe, a device), which
// counts as a file that cannot be opened. Opening does not wait for a pipe's writer.
std::FILE* openRegularFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    // Checks the opened descriptor, not the path, so the file tested is the one that is read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the stream owns the descriptor, and fclose closes both.
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

}  // namespace

void injectFileFaults(FileFaults* planned) { faults = planned; }

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
    // A link is written through: its target is replaced, and the link stays.
    std::error_code error;
    if (std::filesystem::is_symlink(path_, error)) {
        const auto target = std::filesystem::weakly_canonical(path_, error);
        if (!error) path_ = target.string();
    }
    struct stat old {};
    // A target that does not exist yet skips these checks. The permission bits are tested besides
    // access(), which grants root writing even without them.
    if (::stat(path_.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            error_ = "it is not a regular file";
            return;
        }
        // Read-only files are refused for every user, as the application does.
        if ((old.st_mode & 0222) == 0 || ::access(path_.c_str(), W_OK) != 0) {
            error_ = "the file is read-only";
            return;
        }
    }
    removeOrphanedTemporaries(path_);
    fd_ = createTemporary(path_, tempPath_);
    if (fd_ < 0) fail();
}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail() {
    // Keeps the first error, and reads errno before discard(), whose close and unlink may change
    // it.
    if (error_.empty()) error_ = std::strerror(errno);
    discard();
    return false;
}

// Can be called repeatedly. After a successful commit there is no descriptor or temporary name
// left, so the destructor removes nothing.
void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
    tempPath_.clear();
}

bool AtomicFile::write(std::string_view bytes) {
    // A failed write has already discarded the temporary, so later writes and commit() also return
    // false.
    if (fd_ < 0) return false;
    return writeAll(fd_, bytes) || fail();
}

bool AtomicFile::commit() {
    if (fd_ < 0) return false;
    // A file that is replaced keeps its permissions.
    struct stat old {};
    if (::stat(path_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & 07777);
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete content.
    if (faultStrikes() || ::fsync(fd_) != 0) return fail();
    const int fd = fd_;
    // Cleared before closing, so that discard() after a failed close does not close the same
    // number again, which may by then belong to another file.
    fd_ = -1;
    if (closeFile(fd) != 0) return fail();
    if (faultStrikes() || ::rename(tempPath_.c_str(), path_.c_str()) != 0) return fail();
    // The temporary is now the target, so its old name must not be unlinked later.
    tempPath_.clear();
    syncFolder(path_);
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view content) {
    AtomicFile file(path);
    return file.write(content) && file.commit();
}

bool appendToFile(const std::string& path, std::string_view content) {
    const int fd = openFile(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Writes straight into the file, so a failure may leave part of the content behind. The
    // descriptor is closed in either case, and an error from closing counts as well.
    const bool ok = writeAll(fd, content);
    return closeFile(fd) == 0 && ok;
}

std::optional<std::string> readFile(const std::string& path, std::size_t maxBytes) {
    std::FILE* file = openRegularFile(path);
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[8192];
    bool failed = false;
    while (bytes.size() < maxBytes) {
        // Never asks for more than the limit allows: with maxBytes 10000 it reads 8192 and then
        // 1808. A longer file is cut there without an error.
        const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        const std::size_t got = std::fread(buffer, 1, want, file);
        bytes.append(buffer, got);
        // A short read means the end of the file or an error; ferror tells them apart.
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
        // Expects lines ending in a bare '\n': "a\nb" becomes "a\r\nb".
        if (c == '\n') disk += '\r';
        disk += c;
    }
    return disk;
}

void LineReader::Closer::operator()(std::FILE* file) const { std::fclose(file); }

std::optional<LineReader> LineReader::open(const std::string& path) {
    std::FILE* file = openRegularFile(path);
    if (!file) return std::nullopt;
    return LineReader(file);
}

int LineReader::peek() {
    // -2 marks an empty slot, as getc returns 0 to 255 or EOF.
    if (pending_ == -2) pending_ = std::getc(file_.get());
    return pending_;
}

int LineReader::get() {
    int c = peek();
    pending_ = -2;
    // Joins "\r\n" into '\n'. After a lone '\r' the character peeked at stays pending for the next
    // call.
    if (c == '\r' && peek() == '\n') {
        pending_ = -2;
        c = '\n';
    }
    return c;
}

std::optional<std::string> LineReader::next(std::size_t maxChars) {
    // With 0 nothing would be read, and the empty result would look like the end of the file.
    if (maxChars == 0) maxChars = 1;
    std::string piece;
    std::size_t chars = 0;
    // Counts characters, not bytes, and a line too long comes in pieces: with maxChars 3, "abcd\n"
    // gives "abc" and then "d\n".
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
            // A byte that does not continue the character stays pending and is counted on its own.
            if (next == EOF || (next & 0xC0) != 0x80) break;
            piece += static_cast<char>(get());
        }
        ++chars;
    }
    // Nothing was read, so the file has ended; an empty line would have returned "\n".
    if (piece.empty()) return std::nullopt;
    return piece;
}

}  // namespace sys
