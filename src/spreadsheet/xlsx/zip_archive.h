#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/xlsx/read_budget.h"

// The zip container of a package, read from memory with limits that keep a
// hostile file (a zip bomb, a path leaving the package) from costing more than
// a sane workbook would, and written to memory.
namespace spreadsheet::xlsx {

struct ZipLimits {
    std::size_t maxEntries = 20000;
    std::uint64_t maxEntrySize = 512ull << 20;  // uncompressed bytes of one part
    std::uint64_t maxTotalSize = 1ull << 30;    // uncompressed bytes of all parts read
    // Compression ratio allowed for parts above ratioFloor bytes; XML written
    // by real applications stays far below it.
    std::uint64_t maxRatio = 1000;
    std::uint64_t ratioFloor = 1ull << 20;
};

// A part being read piece by piece, with the checks of ZipReader::read.
class ZipPart {
public:
    ZipPart(ZipPart&& other) noexcept;
    ZipPart& operator=(ZipPart&&) = delete;
    ~ZipPart();
    // Fills up to `size` bytes and returns how many; 0 at the end. Throws when
    // the part is damaged or its size differs from its entry.
    std::size_t read(char* data, std::size_t size);

private:
    friend class ZipReader;
    struct File;
    ZipPart(File* part, const std::string& file, std::string name, std::uint64_t size);

    File* part_;
    const std::string& file_;
    std::string name_;
    std::uint64_t declared_ = 0;
    std::uint64_t filled_ = 0;
};

class ZipReader {
public:
    // Opens an archive held in `bytes` (which must outlive the reader); `file`
    // names it in errors. Throws when it is not a zip or names a path outside
    // the package.
    ZipReader(std::string_view bytes, std::string file, ZipLimits limits = {});
    ~ZipReader();
    // Another reader of the same package, for another thread; it shares the
    // budget of uncompressed bytes with this one.
    std::unique_ptr<ZipReader> reopen() const;
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Part names as stored, without a leading "/".
    const std::vector<std::string>& names() const { return names_; }
    bool has(std::string_view name) const;
    // The uncompressed bytes of a part; throws when it is missing, damaged or
    // beyond the limits.
    std::string read(std::string_view name);
    // The same part to be read piece by piece.
    ZipPart open(std::string_view name);
    const std::string& file() const { return file_; }

private:
    struct Archive;
    ZipReader(const ZipReader& other, std::unique_ptr<Archive> archive);
    std::int64_t indexOf(std::string_view name) const;
    // Checks the part's entry against the limits and takes its size from the
    // budget; returns its index and size.
    std::pair<std::uint64_t, std::uint64_t> checkedEntry(std::string_view name);

    std::string_view bytes_;
    std::unique_ptr<Archive> archive_;
    std::string file_;
    ZipLimits limits_;
    std::vector<std::string> names_;
    std::shared_ptr<ReadBudget> totalRead_;
};

// Collects parts and produces the archive bytes.
class ZipWriter {
public:
    void add(std::string name, std::string data);
    // The archive; `file` names it in errors.
    std::string finish(std::string_view file);
    // The archive handed to `sink` a megabyte at a time, so that it is never
    // held twice; false as soon as the sink refuses a piece.
    bool finish(std::string_view file, const std::function<bool(std::string_view)>& sink);

private:
    std::vector<std::pair<std::string, std::string>> parts_;
};

}  // namespace spreadsheet::xlsx
