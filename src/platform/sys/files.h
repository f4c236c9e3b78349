#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sys {

// A planned failure of the file operations below, for tests of what a full disk or a refused
// write leaves behind: the failAt-th operation from now (an open, write, flush, close or rename,
// counted over every file) fails with `error`, once or, with fromThenOn, every time after.
struct FileFaults {
    int failAt = 0;
    bool fromThenOn = false;
    int error = 5;       // EIO
    int operations = 0;  // counted so far
};
// Puts the plan in force for this process until called with null; it must outlive its use.
void injectFileFaults(FileFaults* faults);

// A file replaced whole, for content too large to hold twice: the bytes go to a temporary file in
// the same folder, which commit() flushes to disk and renames over the path, keeping the old
// file's permissions. Until then, and after any failure, the path is unchanged, and a file that
// is not committed leaves no temporary behind. A symbolic link is written through; a read-only
// file or one that is no regular file is refused. Temporaries that killed writers left beside
// the file are removed.
class AtomicFile {
public:
    explicit AtomicFile(std::string path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends bytes; false once anything has failed.
    bool write(std::string_view bytes);
    // Replaces the file; false when it or anything before it failed.
    bool commit();
    // What failed first ("No space left on device"); empty while nothing has.
    const std::string& error() const { return error_; }

private:
    bool fail();
    void discard();

    std::string path_, tempPath_, error_;
    int fd_ = -1;
};

// Writes content byte for byte to a temporary file in the same folder, flushes it to disk and
// renames it over path. False on any failure; then path is unchanged and no temporary file is left.
bool writeFileAtomically(const std::string& path, std::string_view content);

// Appends content byte for byte, creating the file when missing. False on failure.
bool appendToFile(const std::string& path, std::string_view content);

// The file's bytes, at most maxBytes of them; nullopt when it cannot be read or is no regular
// file.
std::optional<std::string> readFile(const std::string& path,
                                    std::size_t maxBytes = std::string::npos);

// What the platform's text-mode write puts on disk: every "\n" becomes CR LF.
std::string toDiskText(std::string_view text);

// Reads a text file line by line with a bounded buffer, as the platform's text-mode fgets does:
// each call returns at most maxChars characters (UTF-8 characters, never split; an invalid byte
// counts as one). A longer line comes in pieces; the piece that ends a line ends with "\n". CR LF
// on disk reads as "\n", and a lone LF is accepted. The last line may lack its "\n".
class LineReader {
public:
    static std::optional<LineReader> open(const std::string& path);

    // The next piece, or nullopt at end of file (or on a read error). maxChars 0 is treated as 1.
    std::optional<std::string> next(std::size_t maxChars);

private:
    struct Closer {
        void operator()(std::FILE* file) const;
    };
    explicit LineReader(std::FILE* file) : file_(file) {}
    // The next byte with CR LF folded to LF, or EOF.
    int get();
    int peek();

    std::unique_ptr<std::FILE, Closer> file_;
    int pending_ = -2;  // a byte read ahead, or -2 for none
};

}  // namespace sys
