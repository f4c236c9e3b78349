#include "spreadsheet/xlsx/zip_archive.h"

#include <zip.h>

#include <algorithm>
#include <unordered_map>

#include "spreadsheet/xlsx/read_error.h"

namespace spreadsheet::xlsx {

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
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

ZipReader::ZipReader(std::string_view bytes, std::string file, ZipLimits limits)
    : archive_(std::make_unique<Archive>()), file_(std::move(file)), limits_(limits) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) failRead(file_, "", "cannot read the package: " + zipProblem(error));
    archive_->zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive_->zip) {
        zip_source_free(source);
        if (zip_error_code_zip(&error) == ZIP_ER_EXISTS)
            failRead(file_, "",
                     "the package holds two entries of the same name, so readers could disagree "
                     "on which is the part");
        failRead(file_, "", "not a zip package, or truncated (" + zipProblem(error) + ")");
    }
    zip_error_fini(&error);
    zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
    if (count < 0 || std::uint64_t(count) > limits_.maxEntries)
        failRead(file_, "",
                 "the package has " + std::to_string(count) + " entries, more than the " +
                     std::to_string(limits_.maxEntries) + " allowed");
    names_.reserve(std::size_t(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_->zip, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name) failRead(file_, "", "an entry of the package has no name");
        if (!staysInPackage(name)) failRead(file_, name, "the entry's path leaves the package");
        names_.emplace_back(name);
    }
    // Part names are case-insensitive: two that differ only in case would let
    // another reader take the copy this one ignores.
    std::unordered_map<std::string, const std::string*> seen;
    for (const auto& name : names_) {
        std::string key = name;
        for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
        auto [it, added] = seen.emplace(std::move(key), &name);
        if (!added)
            failRead(file_, name,
                     "the package holds another entry of this name (\"" + *it->second +
                         "\"), so readers could disagree on which is the part");
    }
}

ZipReader::~ZipReader() = default;

std::int64_t ZipReader::indexOf(std::string_view name) const {
    // Part names are case-insensitive in a package; writers differ in case.
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const auto& n = names_[i];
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

std::string ZipReader::read(std::string_view name) {
    std::int64_t index = indexOf(name);
    if (index < 0) failRead(file_, name, "the part is missing");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_->zip, zip_uint64_t(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
        failRead(file_, name, "the part's entry is damaged");
    if (stat.size > limits_.maxEntrySize)
        failRead(file_, name,
                 "the part's uncompressed size of " + std::to_string(stat.size) +
                     " bytes is beyond the limit of " + std::to_string(limits_.maxEntrySize));
    if (stat.size > limits_.ratioFloor &&
        stat.size / std::max<std::uint64_t>(stat.comp_size, 1) > limits_.maxRatio)
        failRead(file_, name, "the part's compression ratio is beyond sane limits (a zip bomb?)");
    if (totalRead_ + stat.size > limits_.maxTotalSize)
        failRead(file_, name,
                 "the package's uncompressed size is beyond the limit of " +
                     std::to_string(limits_.maxTotalSize) + " bytes");

    zip_file_t* part = zip_fopen_index(archive_->zip, zip_uint64_t(index), 0);
    if (!part)
        failRead(file_, name, std::string("cannot open the part: ") + zip_strerror(archive_->zip));
    // Read one byte more than declared: a stored size that lies is damage.
    std::string data(std::size_t(stat.size) + 1, '\0');
    std::size_t filled = 0;
    while (filled < data.size()) {
        zip_int64_t got = zip_fread(part, data.data() + filled, data.size() - filled);
        if (got < 0) {
            std::string problem = std::string("the part is damaged: ") + zip_file_strerror(part);
            zip_fclose(part);
            failRead(file_, name, problem);
        }
        if (got == 0) break;
        filled += std::size_t(got);
    }
    zip_fclose(part);
    if (filled != stat.size) failRead(file_, name, "the part's size differs from its entry");
    data.resize(filled);
    totalRead_ += filled;
    return data;
}

void ZipWriter::add(std::string name, std::string data) {
    parts_.emplace_back(std::move(name), std::move(data));
}

bool ZipWriter::finish(std::string_view file, const std::function<bool(std::string_view)>& sink) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) failWrite(file, "cannot make the package: " + zipProblem(error));
    zip_source_keep(target);
    zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_source_free(target);
        failWrite(file, "cannot make the package: " + zipProblem(error));
    }
    zip_error_fini(&error);
    auto abandon = [&](const std::string& problem) {
        zip_discard(zip);
        zip_source_free(target);
        failWrite(file, problem);
    };
    // A fixed stamp keeps saves of the same content byte-identical.
    constexpr time_t stamp = 315532800;  // 1980-01-01
    for (const auto& [name, data] : parts_) {
        zip_source_t* source = zip_source_buffer(zip, data.data(), data.size(), 0);
        zip_int64_t index = source ? zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (source) zip_source_free(source);
            abandon("cannot add " + name + ": " + zip_strerror(zip));
        }
        zip_file_set_mtime(zip, zip_uint64_t(index), stamp, 0);
    }
    if (zip_close(zip) != 0) abandon(std::string("cannot write the package: ") + zip_strerror(zip));
    parts_ = {};  // compressed now; only the archive is needed

    bool accepted = true;
    if (zip_source_open(target) != 0) {
        zip_source_free(target);
        failWrite(file, "cannot read back the package written");
    }
    std::string piece(std::size_t(1) << 20, '\0');
    for (;;) {
        zip_int64_t got = zip_source_read(target, piece.data(), piece.size());
        if (got < 0) {
            zip_source_close(target);
            zip_source_free(target);
            failWrite(file, "cannot read back the package written");
        }
        if (got == 0) break;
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
    if (bytes.empty()) failWrite(file, "cannot read back the package written");
    return bytes;
}

}  // namespace spreadsheet::xlsx
