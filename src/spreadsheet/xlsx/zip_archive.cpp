/*
 * Reads a zip package held in memory through libzip, and builds a new one. The ZipReader
 * constructor checks the whole directory before a part can be asked for; open then passes the
 * entry's sizes through checkedEntry, and ZipPart compares the bytes it delivers with the declared
 * size. Readers made by reopen share the bytes and one budget of uncompressed size. ZipWriter
 * collects parts, compresses them into a memory buffer in finish and feeds that to a sink in
 * pieces. The code after a failRead or failWrite call relies on it not returning.
 */
#include "spreadsheet/xlsx/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

// Closes the archive without writing. As a member already built, it also does so when the
// ZipReader constructor leaves by an exception.
struct ZipReader::Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

namespace {

// A part name must stay inside the package: no absolute path, no "..", no
// drive or backslash that an extracting tool could turn into one.
bool staysInPackage(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find(':') != std::string_view::npos)
        return false;
    // Compares whole path segments, so "a/../b" is refused while "a..b" passes.
    std::size_t start = 0;
    while (start <= name.size()) {
        auto end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string zipProblem(zip_error_t& error) {
    // Copies the message before zip_error_fini releases it, so the error is used up by this call.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipReader::ZipReader(std::string_view bytes, std::string file, ZipLimits limits)
    : bytes_(bytes),
      archive_(std::make_unique<Archive>()),
      file_(std::move(file)),
      limits_(limits),
      totalRead_(std::make_shared<ReadBudget>(limits.maxTotalSize)) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 means libzip neither copies nor frees the bytes, so they must outlive this reader, its
    // reopened copies and their parts.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) failRead(file_, "", "cannot read the package: " + zipProblem(error));
    archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_->zip) {
        // Only a successful open hands the source to the archive; after a failure it is still ours
        // to free.
        zip_source_free(source);
        if (zip_error_code_zip(&error) == ZIP_ER_EXISTS)
            failRead(file_, "",
                     "the package holds two entries of the same name, so readers could disagree "
                     "on which is the part");
        failRead(file_, "", "not a zip package, or truncated (" + zipProblem(error) + ")");
    }
    zip_error_fini(&error);
    zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
    // The sign is tested first, since -1 as an unsigned number would be huge. Nothing is reserved
    // for the names until the count has passed.
    if (count < 0 || std::uint64_t(count) > limits_.maxEntries)
        failRead(file_, "",
                 "the package has " + std::to_string(count) + " entries, more than the " +
                     std::to_string(limits_.maxEntries) + " allowed");
    names_.reserve(std::size_t(count));
    // Each entry adds exactly one name or fails, so a position in `names_` is also the entry's
    // index in the archive, which indexOf relies on.
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_->zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name) failRead(file_, "", "an entry of the package has no name");
        if (!staysInPackage(name)) failRead(file_, name, "the entry's path leaves the package");
        names_.emplace_back(name);
    }
    // Part names are case-insensitive: two that differ only in case would let
    // another reader take the copy this one ignores.
    std::unordered_map<std::string, const std::string*> seen;
    // `names_` no longer changes here, so the pointers kept in `seen` stay valid. "xl/Book.xml"
    // and "xl/book.xml" both give the key "xl/book.xml", and the second is refused with both
    // spellings in the message.
    for (const auto& name : names_) {
        std::string key = name;
        // std::tolower is undefined for negative values, which a plain char above 0x7F may be.
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        auto [it, added] = seen.emplace(std::move(key), &name);
        if (!added)
            failRead(file_, name,
                     "the package holds another entry of this name (\"" + *it->second +
                         "\"), so readers could disagree on which is the part");
    }
}

// Copying `totalRead_` shares the budget, so reopening a package does not give it a fresh
// allowance.
ZipReader::ZipReader(const ZipReader& other, std::unique_ptr<Archive> archive)
    : bytes_(other.bytes_),
      archive_(std::move(archive)),
      file_(other.file_),
      limits_(other.limits_),
      names_(other.names_),
      totalRead_(other.totalRead_) {}

// Defined here, where Archive is a complete type, as the unique_ptr needs to delete it.
ZipReader::~ZipReader() = default;

// Gives a reader with a libzip handle of its own over the same bytes, with the names copied
// instead of being read and checked again.
std::unique_ptr<ZipReader> ZipReader::reopen() const {
    // The package was checked when this reader opened it; the same bytes
    // open the same way.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
    if (!source) failRead(file_, "", "cannot read the package: " + zipProblem(error));
    auto archive = std::make_unique<Archive>();
    archive->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive->zip) {
        zip_source_free(source);
        failRead(file_, "", "not a zip package, or truncated (" + zipProblem(error) + ")");
    }
    zip_error_fini(&error);
    return std::unique_ptr<ZipReader>(new ZipReader(*this, std::move(archive)));
}

std::int64_t ZipReader::indexOf(std::string_view name) const {
    // Part names are case-insensitive in a package; writers differ in case.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const auto& n = names_[i];
        // The sizes must match first, since std::equal reads as many characters from `name` as `n`
        // has. At most one entry can match, because the constructor refuses names that differ only
        // in case.
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return std::int64_t(i);
    }
    return -1;
}

bool ZipReader::has(std::string_view name) const { return indexOf(name) >= 0; }

// Charges the declared size to the shared budget on each call, so opening a part twice counts
// twice. The budget comes last, so a part refused by an earlier check uses none of it.
std::pair<std::uint64_t, std::uint64_t> ZipReader::checkedEntry(std::string_view name) {
    std::int64_t index = indexOf(name);
    if (index < 0) failRead(file_, name, "the part is missing");
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Both sizes must be known, because the limits below are computed from them.
    if (zip_stat_index(archive_->zip, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
        failRead(file_, name, "the part's entry is damaged");
    if (stat.size > limits_.maxEntrySize)
        failRead(file_, name,
                 "the part's uncompressed size of " + std::to_string(stat.size) +
                     " bytes is beyond the limit of " + std::to_string(limits_.maxEntrySize));
    // Parts up to `ratioFloor` are exempt, since small repetitive ones compress very well. The max
    // avoids a division by zero, and the division rounds down: with a maxRatio of 100, 1009 bytes
    // stored in 10 give 100 and pass.
    if (stat.size > limits_.ratioFloor &&
        stat.size / std::max<std::uint64_t>(stat.comp_size, 1) > limits_.maxRatio)
        failRead(file_, name, "the part's compression ratio is beyond sane limits (a zip bomb?)");
    // A part that turns out to be shorter fails as damaged, so taking the
    // declared size is taking what is read.
    if (!totalRead_->take(stat.size))
        failRead(file_, name,
                 "the package's uncompressed size is beyond the limit of " +
                     std::to_string(limits_.maxTotalSize) + " bytes");
    return {std::uint64_t(index), stat.size};
}

struct ZipPart::File {
    zip_file_t* zip = nullptr;
};

ZipPart::ZipPart(File* part, const std::string& file, std::string name, std::uint64_t size)
    : part_(part), file_(file), name_(std::move(name)), declared_(size) {}

// Taking the pointer out of `other` leaves a single owner to close the part. `filled_` moves
// along, so the size check goes on from the same count.
ZipPart::ZipPart(ZipPart&& other) noexcept
    : part_(std::exchange(other.part_, nullptr)),
      file_(other.file_),
      name_(std::move(other.name_)),
      declared_(other.declared_),
      filled_(other.filled_) {}

ZipPart::~ZipPart() {
    // Null after a move, when another ZipPart closes the file.
    if (part_) {
        zip_fclose(part_->zip);
        delete part_;
    }
}

// Returns 0 only at the end of the part. `size` must not be 0, as the empty result would be taken
// for an early end.
std::size_t ZipPart::read(char* data, std::size_t size) {
    zip_int64_t got = zip_fread(part_->zip, data, size);
    if (got < 0)
        failRead(file_, name_,
                 std::string("the part is damaged: ") + zip_file_strerror(part_->zip));
    filled_ += std::uint64_t(got);
    // Excess shows at once, a shortfall only at the end, so a caller must read until 0 to have the
    // length checked. With 10 declared, reads of 6, 4 and 0 pass, while 6 then 5, or 6 then 0,
    // fail.
    if (filled_ > declared_ || (got == 0 && filled_ != declared_))
        failRead(file_, name_, "the part's size differs from its entry");
    return std::size_t(got);
}

// The part reads through this reader's archive, so it must not be used after the reader is gone.
ZipPart ZipReader::open(std::string_view name) {
    auto [index, size] = checkedEntry(name);
    zip_file_t* part = zip_fopen_index(archive_->zip, index, 0);
    if (!part)
        failRead(file_, name, std::string("cannot open the part: ") + zip_strerror(archive_->zip));
    return ZipPart(new ZipPart::File{part}, file_, std::string(name), size);
}

std::string ZipReader::read(std::string_view name) {
    ZipPart part = open(name);
    // Read one byte more than declared: a stored size that lies is damage.
    std::string data(std::size_t(part.declared_) + 1, '\0');
    // The spare byte also keeps the last request above zero: with 5 declared the buffer has 6, and
    // after 5 bytes one more is asked for, which gives the 0 that ends the loop.
    std::size_t filled = 0;
    while (std::size_t got = part.read(data.data() + filled, data.size() - filled)) filled += got;
    data.resize(filled);
    return data;
}

// Names are not compared here; a repeated one makes zip_file_add fail in finish.
void ZipWriter::add(std::string name, std::string data) {
    parts_.emplace_back(std::move(name), std::move(data));
}

bool ZipWriter::finish(std::string_view file, const std::function<bool(std::string_view)>& sink) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) failWrite(file, "cannot make the package: " + zipProblem(error));
    // The archive gives up its reference to the buffer when closed or discarded; this extra one
    // keeps the result readable afterwards, and has to be freed on the ways out below.
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(target);
        failWrite(file, "cannot make the package: " + zipProblem(error));
    }
    zip_error_fini(&error);
    // The message is complete before zip_discard runs, which matters because zip_strerror's text
    // belongs to the archive.
    auto abandon = [&](const std::string& problem) {
        zip_discard(zip);
        zip_source_free(target);
        failWrite(file, problem);
    };
    // A fixed stamp keeps saves of the same content byte-identical.
    constexpr time_t stamp = 315532800;  // 1980-01-01
    for (const auto& [name, data] : parts_) {
        // Refers to the part's data without copying it; libzip reads it only in zip_close, so
        // `parts_` must stay untouched until then.
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive takes over the source only when the add succeeds.
            if (source) zip_source_free(source);
            abandon("cannot add " + name + ": " + zip_strerror(zip));
        }
        zip_file_set_mtime(zip, zip_uint64_t(index), stamp, 0);
    }
    // Compression happens here. On failure the archive still exists and abandon discards it; on
    // success it is gone, so the code below frees only `target`.
    if (zip_close(zip) != 0) abandon(std::string("cannot write the package: ") + zip_strerror(zip));
    // Another finish would therefore need the parts added anew.
    parts_ = {};  // compressed now; only the archive is needed

    bool accepted = true;
    if (zip_source_open(target) != 0) {
        zip_source_free(target);
        failWrite(file, "cannot read back the package written");
    }
    // Pieces of at most 1 MiB. The buffer is reused, so the view a sink gets is valid only during
    // its call.
    std::string piece(std::size_t(1) << 20, '\0');
    for (;;) {
        zip_int64_t got = zip_source_read(target, piece.data(), piece.size());
        if (got < 0) {
            zip_source_close(target);
            zip_source_free(target);
            failWrite(file, "cannot read back the package written");
        }
        if (got == 0) break;
        // A sink that returns false stops the transfer; this is reported as the result and not as
        // a failure.
        if (!sink(std::string_view(piece.data(), std::size_t(got)))) {
            accepted = false;
            break;
        }
    }
    zip_source_close(target);
    zip_source_free(target);
    return accepted;
}

std::string ZipWriter::finish(std::string_view file) {
    std::string bytes;
    finish(file, [&](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    // Even a zip without entries has an end record, so zero bytes cannot be a package.
    if (bytes.empty()) failWrite(file, "cannot read back the package written");
    return bytes;
}

}  // namespace spreadsheet::xlsx
