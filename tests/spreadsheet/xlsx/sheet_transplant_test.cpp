// Sheets copied and moved between loaded workbooks keep, once saved, what an
// independent reader (openpyxl, through openpyxl_sheets_dump.py) finds on
// them: cells with their styles, column widths, row heights, merged cells,
// comments, hyperlinks, validations, conditional formats, charts and tables;
// and the engine's own reader finds their shapes and pictures again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "corpus_folder.h"
#include "independent_reader.h"
#include "platform/excel/error.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"
#include "spreadsheet/password_hash.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

namespace fs = std::filesystem;
using independent::scratch;
using independent::skipReason;

// The workbook every sheet is copied into; it has tables of its own, so that
// copied tables must be renamed.
constexpr const char* destinationFile = "calamine_table-multiple.xlsx";

// The dump's lines by sheet title, the title taken off.
std::map<std::string, std::multiset<std::string>> bySheet(const std::string& text) {
    std::map<std::string, std::multiset<std::string>> sheets;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto tab = line.find('\t');
        if (tab != std::string::npos) sheets[line.substr(0, tab)].insert(line.substr(tab + 1));
    }
    return sheets;
}

std::map<std::string, std::multiset<std::string>> dumpSheets(const fs::path& file) {
    auto seen = independent::dump(file, "openpyxl_sheets_dump.py");
    EXPECT_EQ(seen.status, 0) << "the independent reader cannot read " << file;
    return bySheet(seen.text);
}

// The lines only one side has: "+" for what the copy has and the original
// lacks, "-" for the other way round.
std::string difference(const std::multiset<std::string>& copy,
                       const std::multiset<std::string>& original) {
    std::vector<std::string> added, dropped;
    std::set_difference(copy.begin(), copy.end(), original.begin(), original.end(),
                        std::back_inserter(added));
    std::set_difference(original.begin(), original.end(), copy.begin(), copy.end(),
                        std::back_inserter(dropped));
    std::string out;
    for (const auto& line : added) out += "+" + line + "\n";
    for (const auto& line : dropped) out += "-" + line + "\n";
    return out;
}

// Shape names and types of a sheet as the engine's reader finds them, with
// the kind of each picture (its part takes a new name in a copy).
std::string shapesOf(const model::Sheet& sheet) {
    std::string out;
    for (const auto& shape : sheet.shapes)
        out += shape->name + "/" + std::to_string(shape->type) + "/" +
               fs::path(shape->pictureFile).extension().string() + ";";
    return out + std::to_string(sheet.chartObjects.size()) + " charts";
}

class SheetTransplantCorpusTest : public testing::TestWithParam<std::string> {};

TEST_P(SheetTransplantCorpusTest, CopiedAndMovedSheetsKeepWhatTheIndependentReaderFinds) {
    if (auto reason = skipReason(); !reason.empty()) GTEST_SKIP() << reason;
    auto sourcePath = corpusFolder() / GetParam();
    auto destinationPath = corpusFolder() / destinationFile;
    if (!fs::exists(sourcePath) || !fs::exists(destinationPath))
        GTEST_SKIP() << "the corpus is absent";
    auto original = dumpSheets(sourcePath);
    auto originalBook = readWorkbook(sourcePath.string());

    auto app = Application::create();
    auto destination = app->workbooks()->open(destinationPath.string());
    auto source = app->workbooks()->open(sourcePath.string());
    auto fresh = app->workbooks()->add();
    const int count = source->sheets()->count();
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back(source->sheets()->item(i)->name());

    // Copies into the loaded destination, then moves into a new workbook of
    // every sheet but the last visible one, which must stay.
    std::map<std::string, std::string> copies, moves;
    for (const auto& name : names) {
        auto sheets = destination->sheets();
        source->sheets()->item(name)->copy(std::nullopt, sheets->item(sheets->count()));
        copies[destination->sheets()->item(destination->sheets()->count())->name()] = name;
    }
    // The engine shows the copies as it shows their originals.
    auto look = [](const model::Workbook& book, const model::Sheet& sheet, int row, int column) {
        auto index = sheet.styles.at(row, column);
        if (index >= book.cellStyles.size()) return std::string("default");
        const auto& style = book.cellStyles[index];
        return style.fontName + " " + std::to_string(style.fontSize) + " " +
               std::to_string(style.bold) + " " + std::to_string(style.fill.value_or(1u << 24));
    };
    const auto& from = static_cast<Workbook&>(*source).model();
    const auto& to = static_cast<Workbook&>(*destination).model();
    for (const auto& [title, name] : copies) {
        const auto& copy = *to.sheets[std::size_t(destination->sheets()->item(title)->index() - 1)];
        const auto& before = *from.sheets[std::size_t(source->sheets()->item(name)->index() - 1)];
        for (const auto& row : before.cells.rows())
            for (const auto& cell : row.cells)
                EXPECT_EQ(look(to, copy, int(row.row), int(cell.column)),
                          look(from, before, int(row.row), int(cell.column)))
                    << name << " " << row.row << "," << cell.column;
    }

    std::string kept;
    for (const auto& name : names) {
        auto sheet = source->sheets()->item(name);
        if (sheet->visible() == excel::visibility::visible && kept.empty()) {
            kept = name;
            continue;
        }
        auto sheets = fresh->sheets();
        sheet->move(std::nullopt, sheets->item(sheets->count()));
        moves[fresh->sheets()->item(fresh->sheets()->count())->name()] = name;
    }

    auto saved = [&](const excel::WorkbookPtr& wb, const std::string& name) {
        auto path = scratch(name + "_" + GetParam());
        wb->saveAs(path.string());
        return path;
    };
    auto destinationSaved = saved(destination, "copies");
    auto freshSaved = saved(fresh, "moves");
    auto sourceSaved = saved(source, "rest");

    auto check = [&](const fs::path& file, const std::map<std::string, std::string>& titles) {
        auto found = dumpSheets(file);
        auto book = readWorkbook(file.string());
        for (const auto& [title, from] : titles) {
            EXPECT_EQ(difference(found[title], original[from]), "")
                << from << " as " << title << " in " << file;
            for (const auto& sheet : book->sheets) {
                for (const auto& before : originalBook->sheets) {
                    if (sheet->name == title && before->name == from) {
                        EXPECT_EQ(shapesOf(*sheet), shapesOf(*before)) << from;
                    }
                }
            }
        }
        return book;
    };
    auto copied = check(destinationSaved, copies);
    check(freshSaved, moves);
    check(sourceSaved, {{kept, kept}});

    // Table names stay unique in the destination.
    std::set<std::string> tables;
    for (const auto& sheet : copied->sheets)
        for (const auto& table : sheet->listObjects)
            EXPECT_TRUE(tables.insert(table->name).second) << table->name;
    for (const auto& file : {destinationSaved, freshSaved, sourceSaved}) fs::remove(file);
}

excel::WorkbookPtr openCorpus(Application& app, const std::string& file) {
    return app.workbooks()->open((corpusFolder() / file).string());
}

// What the organizer does to a loaded workbook reads back after a save:
// hidden, protected (with a password), deleted, reordered and inserted sheets,
// a chart sheet's protection among them.
TEST(SheetTransplantTest, OrganizerChangesOfALoadedWorkbookSave) {
    const std::string file = "openpyxl_contains_chartsheets.xlsx";
    if (!fs::exists(corpusFolder() / file)) GTEST_SKIP() << "the corpus is absent";
    auto app = Application::create();
    auto wb = openCorpus(*app, file);
    auto sheets = wb->sheets();
    std::vector<std::string> names;
    for (int i = 1; i <= sheets->count(); ++i) names.push_back(sheets->item(i)->name());
    ASSERT_GE(names.size(), 3u);
    excel::ProtectArgs args;
    args.password = "pw";
    sheets->item(names[0])->protect(args);
    std::shared_ptr<excel::Chart> chart;
    for (const auto& name : names)
        if (!chart) chart = std::dynamic_pointer_cast<excel::Chart>(sheets->item(name));
    ASSERT_TRUE(chart);
    chart->protect(args);
    sheets->item(names[1])->setVisible(excel::visibility::hidden);
    sheets->item(names.back())->move(sheets->item(1));
    sheets->add(std::nullopt, sheets->item(sheets->count()), 2);
    app->setDisplayAlerts(false);
    sheets->item(names[2] == chart->name() ? names[1] : names[2])->remove();
    std::vector<std::string> expected;
    for (int i = 1; i <= sheets->count(); ++i) expected.push_back(sheets->item(i)->name());

    auto path = scratch("organizer_" + file);
    wb->saveAs(path.string());
    auto book = readWorkbook(path.string());
    fs::remove(path);
    std::vector<std::string> reread;
    for (const auto& sheet : book->sheets) reread.push_back(sheet->name);
    EXPECT_EQ(reread, expected);
    for (const auto& sheet : book->sheets) {
        if (sheet->name == names[0] || sheet->name == chart->name()) {
            EXPECT_TRUE(sheet->protection.contents) << sheet->name;
            EXPECT_TRUE(passwordMatches(sheet->protection.password, "pw")) << sheet->name;
        }
        if (sheet->name == names[1] && names[1] != names[2]) {
            EXPECT_EQ(sheet->visible, excel::visibility::hidden);
        }
    }
}

// A deleted sheet takes its part, drawing and pictures with it; what other
// sheets use stays, and the file still reads.
TEST(SheetTransplantTest, ADeletedSheetLeavesNothingBehind) {
    const std::string file = "poi_WithDrawing.xlsx";
    if (!fs::exists(corpusFolder() / file)) GTEST_SKIP() << "the corpus is absent";
    auto app = Application::create();
    app->setDisplayAlerts(false);
    auto wb = openCorpus(*app, file);
    wb->sheets()->item(1)->remove();
    auto path = scratch("deleted_" + file);
    wb->saveAs(path.string());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZipReader zip(bytes, file);
    for (const auto& name : zip.names()) {
        EXPECT_FALSE(name.starts_with("xl/drawings/")) << name;
        EXPECT_FALSE(name.starts_with("xl/media/")) << name;
        EXPECT_NE(name, "xl/worksheets/sheet1.xml");
    }
    EXPECT_EQ(zip.read("[Content_Types].xml").find("drawing1.xml"), std::string::npos);
    if (skipReason().empty()) {
        EXPECT_EQ(dumpSheets(path).size(), 2u);
    }
    EXPECT_EQ(readWorkbook(path.string())->sheets.size(), 2u);
    fs::remove(path);
}

// Pivot tables lean on their workbook's caches and smart tags on its list of
// types: a copy within the workbook saves and keeps them; one into another
// workbook is refused by name, and the file is left alone.
TEST(SheetTransplantTest, WhatLeansOnItsWorkbookComesAlongOnlyWithinIt) {
    struct Case {
        const char* file;
        std::size_t (*count)(const model::Sheet&);
        const char* refusal;
    };
    const Case cases[] = {
        {"calamine_pivots.xlsx", [](const model::Sheet& s) { return s.pivotTables.size(); },
         "pivot tables"},
        {"sheetjs_smart_tags_2007.xlsx", [](const model::Sheet& s) { return s.smartTags.size(); },
         "smart tags"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (!fs::exists(corpusFolder() / c.file)) GTEST_SKIP() << "the corpus is absent";
        auto app = Application::create();
        auto wb = openCorpus(*app, c.file);
        std::string name;
        for (const auto& sheet : static_cast<Workbook&>(*wb).model().sheets)
            if (name.empty() && c.count(*sheet) > 0) name = sheet->name;
        ASSERT_FALSE(name.empty());
        auto sheets = wb->sheets();
        sheets->item(name)->copy(std::nullopt, sheets->item(sheets->count()));
        auto path = scratch(std::string("within_") + c.file);
        wb->saveAs(path.string());
        auto book = readWorkbook(path.string());
        fs::remove(path);
        EXPECT_GT(c.count(*book->sheets.back()), 0u);

        auto other = app->workbooks()->add();
        sheets->item(name)->copy(std::nullopt, other->sheets()->item(1));
        auto otherPath = scratch(std::string("other_") + c.file);
        try {
            other->saveAs(otherPath.string());
            ADD_FAILURE() << "the copy was saved";
        } catch (const excel::Error& error) {
            EXPECT_EQ(error.code(), excel::ErrorCode::CannotSave);
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
        }
        EXPECT_FALSE(fs::exists(otherPath));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, SheetTransplantCorpusTest,
    testing::Values("calamine_table-multiple.xlsx", "closedxml_AllShapes.xlsx",
                    "openpyxl_conditional-formatting.xlsx", "poi_DataValidations-49244.xlsx",
                    "openpyxl_contains_chartsheets.xlsx", "poi_WithDrawing.xlsx",
                    "calamine_pictures_in_cell_and_over_cell.xlsx", "libxlsxwriter_button04.xlsx",
                    "poi_customIndexedColors.xlsx", "poi_simple-monthly-budget.xlsx",
                    "sheetjs_comments_stress_test.xlsx", "sheetjs_hyperlink_stress_test_2011.xlsx",
                    "closedxml_SHA512PasswordProtection.xlsx"),
    [](const testing::TestParamInfo<std::string>& info) {
        std::string name;
        for (char ch : info.param) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

}  // namespace
}  // namespace spreadsheet::xlsx
