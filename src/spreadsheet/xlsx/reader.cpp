#include "spreadsheet/xlsx/reader.h"

#include <filesystem>
#include <fstream>

#include "spreadsheet/xlsx/parallel_sheets.h"
#include "spreadsheet/xlsx/read_error.h"
#include "spreadsheet/xlsx/shared_strings.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/styles.h"
#include "spreadsheet/xlsx/workbook_part.h"

namespace spreadsheet::xlsx {

namespace {

// Packages beyond this are not workbooks this engine holds in memory.
constexpr std::uintmax_t maxFileSize = 1ull << 30;

std::string readFile(const std::filesystem::path& path, const std::string& name) {
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (error) failRead(name, "", "the file cannot be read (" + error.message() + ")");
    if (size > maxFileSize) failRead(name, "", "the file is larger than 1 GB");
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::size_t(size), '\0');
    if (!in.read(bytes.data(), std::streamsize(size)))
        failRead(name, "", "the file cannot be read");
    return bytes;
}

// Files that are no package of this kind say what they are, rather than
// failing on the first part they lack.
void refuseOtherFormats(std::string_view bytes, std::string_view file) {
    if (bytes.empty()) failRead(file, "", "the file is empty");
    if (bytes.substr(0, 8) == "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")
        failRead(file, "", "the file is an older binary workbook, which is not supported");
}

void refuseOtherPackages(ZipReader& zip) {
    if (zip.names().empty()) failRead(zip.file(), "", "the package is empty");
    if (zip.has("mimetype") &&
        zip.read("mimetype").rfind("application/vnd.oasis.opendocument.spreadsheet", 0) == 0)
        failRead(zip.file(), "", "the file is an OpenDocument spreadsheet, which is not supported");
}

std::string workbookPartOf(ZipReader& zip) {
    auto rels = readRelationships(zip, "");
    const auto* office = rels.byType("officeDocument");
    if (!office || office->external)
        failRead(zip.file(), "_rels/.rels", "the package names no workbook part");
    return office->target;
}

// Reads the package of `source`; `parallel` tells whether the sheets were
// being read on several threads when it failed.
std::shared_ptr<model::Workbook> readPackage(const std::shared_ptr<SourcePackage>& source,
                                             const ReadLimits& limits, unsigned threads,
                                             bool& parallel) {
    refuseOtherFormats(source->bytes, source->file);
    ZipReader zip(source->bytes, source->file, limits.zip);
    refuseOtherPackages(zip);

    auto book = std::make_shared<model::Workbook>();
    book->name = source->file;
    book->fullName = source->file;
    SharedStrings sharedStrings;
    std::vector<std::string> smartTagTypes;
    ReadBudgets budgets(limits);
    ReadContext ctx{zip, *book, sharedStrings, smartTagTypes, limits, budgets, {}, {}, nullptr};
    source->workbookPart = workbookPartOf(zip);
    auto workbook = readWorkbookPart(ctx, source->workbookPart, *source);
    if (threads == 0) threads = sheetThreads(book->sheets.size());
    // On several threads the shared strings are read beside the sheets.
    parallel = threads > 1 && book->sheets.size() > 1;
    // The theme and the styles come first: rich texts' runs have their colours.
    if (!workbook.themePart.empty()) ctx.themeColors = readThemeColors(ctx, workbook.themePart);
    if (!workbook.stylesPart.empty()) readStyles(ctx, workbook.stylesPart);
    std::string_view sharedStringsPart = workbook.sharedStringsPart;
    if (!parallel && !sharedStringsPart.empty()) {
        readSharedStrings(ctx, sharedStringsPart);
        sharedStringsPart = {};
    }
    readSheets(ctx, workbook.sheets, threads, sharedStringsPart);
    for (const auto& sheet : book->sheets) source->sheets[sheet->id].asRead = snapshotOf(*sheet);
    book->saved = true;
    book->source = source;
    return book;
}

}  // namespace

std::shared_ptr<model::Workbook> readWorkbookBytes(std::string bytes, std::string_view fileName,
                                                   const ReadLimits& limits, unsigned threads) {
    auto fresh = [&] {
        auto source = std::make_shared<SourcePackage>();
        source->file = fileName;
        source->bytes = std::move(bytes);
        return source;
    };
    auto source = fresh();
    bool parallel = false;
    try {
        return readPackage(source, limits, threads, parallel);
    } catch (const std::exception&) {
        if (!parallel) throw;
        // Threads find problems in no fixed order: read again on one thread
        // to name the first problem in part order, as it always is.
        bytes = std::move(source->bytes);
        source = fresh();
        return readPackage(source, limits, 1, parallel);
    }
}

std::shared_ptr<model::Workbook> readWorkbook(std::string_view path) {
    std::filesystem::path file(path);
    std::string name = file.filename().string();
    std::error_code error;
    auto absolute = std::filesystem::absolute(file, error);
    auto book = readWorkbookBytes(readFile(file, name), name);
    book->fullName = error ? std::string(path) : absolute.lexically_normal().string();
    return book;
}

}  // namespace spreadsheet::xlsx
