// What the engine changed in a loaded workbook is written in place; what it
// cannot write refuses the save instead of being lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "corpus_folder.h"
#include "platform/excel/error.h"
#include "spreadsheet/shape_anchor.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/source_package.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

// A workbook with one of each rule, written and read back, so that it is a
// loaded workbook with a package behind it.
std::shared_ptr<model::Workbook> loadedWorkbook() {
    model::Workbook book;
    // The sheet is constructed with the string table of the very book it is added to below.
    auto sheet = std::make_shared<model::Sheet>(book.strings);
    sheet->id = 1;
    sheet->name = "Data";
    sheet->cells.set(1, 1, 1.0);
    // The value is given along with the formula, since nothing is calculated here: A1 is 1, so
    // A1*2 is 2.
    sheet->cells.set(2, 1, 2.0, "=A1*2");
    auto validation = std::make_shared<model::Validation>();
    // A Rect is first row, first column, last row, last column, so this is A3:A4.
    validation->ranges = {Rect{3, 1, 4, 1}};
    validation->type = excel::validationType::list;
    // The list is written as plain text without an equals sign or quotes, and the tests expect it
    // back in this form.
    validation->formula1 = "a,b";
    sheet->validations.push_back(validation);
    auto format = std::make_shared<model::ConditionalFormat>();
    format->ranges = {Rect{1, 1, 2, 1}};
    auto rule = std::make_shared<model::FormatRule>();
    rule->op = excel::conditionOperator::greater;
    rule->formula1 = "=1";
    format->rules.push_back(rule);
    sheet->conditionalFormats.push_back(format);
    auto link = std::make_shared<model::Hyperlink>();
    link->range = Rect::cell(5, 1);
    link->address = "https://example.org/a";
    sheet->hyperlinks.push_back(link);
    auto comment = std::make_shared<model::Comment>();
    comment->cell = {1, 1};
    comment->author = "Ann";
    comment->text = "first";
    sheet->comments.push_back(comment);
    book.sheets.push_back(sheet);
    book.activeSheet = sheet;
    // The name is just a label for the package; no file is written.
    return readWorkbookBytes(writeWorkbookBytes(book, "Loaded.xlsx"), "Loaded.xlsx");
}

// The given book stays as it is, so a test can go on changing it and save it again.
std::shared_ptr<model::Workbook> saveAndReload(const model::Workbook& book) {
    return readWorkbookBytes(writeWorkbookBytes(book, "Loaded.xlsx"), "Loaded.xlsx");
}

TEST(WriterChangesTest, ChangedRulesLinksCommentsAndPrintAreasOfALoadedSheetAreWritten) {
    auto book = loadedWorkbook();
    // A reference into the loaded book, so the edits below reach the model that is saved, and the
    // same sheet is changed again further down.
    auto& sheet = *book->sheets[0];
    auto added = std::make_shared<model::Validation>();
    added->ranges = {Rect{6, 2, 6, 2}};
    added->type = excel::validationType::wholeNumber;
    added->op = excel::conditionOperator::greater;
    added->formula1 = "5";
    sheet.validations.push_back(added);
    // Edited through the pointer, with no call that reports a change, so the writer has to find
    // out by itself that the rule differs from the package.
    sheet.conditionalFormats[0]->rules[0]->formula1 = "=2";
    sheet.hyperlinks[0]->address = "https://example.org/b";
    sheet.printArea = "$A$1:$B$4";
    sheet.comments[0]->text = "edited";
    auto note = std::make_shared<model::Comment>();
    // Row 7, column 3, which is C7.
    note->cell = {7, 3};
    note->author = "Bo";
    // The new comment is given no shape here; the one checked after reloading must come from the
    // save and the read.
    note->text = "second";
    note->visible = true;
    sheet.comments.push_back(note);

    auto again = saveAndReload(*book);
    const auto& reread = *again->sheets[0];
    // The sizes are asserted before the elements are used, because a missing entry would make the
    // indexing invalid.
    ASSERT_EQ(reread.validations.size(), 2u);
    EXPECT_EQ(reread.validations[1]->formula1, "5");
    // The loaded validation keeps its place in front of the added one.
    EXPECT_EQ(reread.validations[0]->formula1, "a,b");
    EXPECT_EQ(reread.conditionalFormats.at(0)->rules.at(0)->formula1, "=2");
    ASSERT_EQ(reread.hyperlinks.size(), 1u);
    EXPECT_EQ(reread.hyperlinks[0]->address, "https://example.org/b");
    EXPECT_EQ(reread.printArea, "$A$1:$B$4");
    ASSERT_EQ(reread.comments.size(), 2u);
    EXPECT_EQ(reread.comments[0]->text, "edited");
    EXPECT_EQ(reread.comments[1]->author, "Bo");
    EXPECT_TRUE(reread.comments[1]->visible);
    ASSERT_TRUE(reread.comments[1]->shape) << "the new comment has its note";

    // Dropping them all leaves no trace of them either.
    sheet.validations.clear();
    sheet.conditionalFormats.clear();
    sheet.hyperlinks.clear();
    sheet.printArea.clear();
    sheet.comments.clear();
    // This saves the first loaded book again, not the reloaded one. Its source package still has
    // the old rules, links and comments, so a writer that just copied the parts would bring them
    // back.
    again = saveAndReload(*book);
    EXPECT_TRUE(again->sheets[0]->comments.empty());
    EXPECT_TRUE(again->sheets[0]->validations.empty());
    EXPECT_TRUE(again->sheets[0]->conditionalFormats.empty());
    EXPECT_TRUE(again->sheets[0]->hyperlinks.empty());
    // A print area is stored in the workbook as a defined name, so clearing it must remove that
    // name as well.
    EXPECT_TRUE(again->names.empty());
}

TEST(WriterChangesTest, ChangesThatCannotBeWrittenRefuseTheSaveAndWriteNothing) {
    // The text in what is just for failure messages; change makes the one edit that has to be
    // refused.
    struct Case {
        const char* what;
        std::function<void(model::Sheet&)> change;
    };
    const Case cases[] = {
        {"form controls",
         [](model::Sheet& s) {
             auto control = std::make_shared<model::Shape>();
             control->type = excel::shapeType::formControl;
             s.shapes.push_back(control);
         }},
        {"filters", [](model::Sheet& s) { s.autoFilter = std::make_shared<model::AutoFilter>(); }},
    };
    // A real path is needed here, because the point is that no file appears.
    auto target = std::filesystem::temp_directory_path() / "vx_refused_save.xlsx";
    for (const auto& c : cases) {
        // Removed before each case, so that the check at the end speaks of this case's save.
        std::filesystem::remove(target);
        // A new workbook for each case, so that one refused change cannot be the reason for the
        // next refusal.
        auto book = loadedWorkbook();
        c.change(*book->sheets[0]);
        try {
            writeWorkbook(*book, target.string());
            ADD_FAILURE() << c.what << ": the save went through";
        } catch (const excel::Error& e) {
            EXPECT_EQ(e.code(), excel::ErrorCode::CannotSave) << c.what;
            EXPECT_NE(std::string(e.what()).find("vx_refused_save.xlsx"), std::string::npos)
                << e.what();
            // The message has to name the sheet as well as the file, so that a user can find what
            // is in the way.
            EXPECT_NE(std::string(e.what()).find("sheet \"Data\""), std::string::npos) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
    }
}

TEST(WriterChangesTest, ArrayFormulasAreWrittenOnceOnTheirRange) {
    model::Workbook book;
    auto sheet = std::make_shared<model::Sheet>(book.strings);
    sheet->id = 1;
    sheet->name = "Arrays";
    for (int row = 1; row <= 3; ++row) sheet->cells.set(row, 1, double(row));
    // Each cell of the array holds the whole formula and its own share of the result: 2, 4 and 6.
    for (int row = 1; row <= 3; ++row) sheet->cells.set(row, 2, double(row * 2), "=A1:A3*2");
    sheet->cells.set(4, 2, 14.0, "=SUM(A1:A3*B1:B3)");
    // The cells are set just like ordinary formulas; these ranges, B1:B3 and B4 alone, are what
    // marks them as arrays.
    sheet->formulaRanges = {{Rect{1, 2, 3, 2}, false}, {Rect::cell(4, 2), false}};
    book.sheets.push_back(sheet);
    book.activeSheet = sheet;

    std::string bytes = writeWorkbookBytes(book, "Arrays.xlsx");
    // The raw XML is searched because reading the workbook gives each cell of the range its
    // formula, which would hide a formula written three times.
    ZipReader zip(bytes, "Arrays.xlsx");
    std::string xml = zip.read("xl/worksheets/sheet1.xml");
    // The file format leaves out the equals sign that the model keeps at the front.
    EXPECT_NE(xml.find("<f t=\"array\" ref=\"B1:B3\">A1:A3*2</f>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<f t=\"array\" ref=\"B4\">SUM(A1:A3*B1:B3)</f>"), std::string::npos);
    // The first and the last occurrence are at the same place, so there is just one. The formula
    // of B4 does not disturb this: it goes on with B1 after the asterisk, not with 2.
    EXPECT_EQ(xml.find("A1:A3*2"), xml.rfind("A1:A3*2")) << "the formula is on one cell only";

    auto again = readWorkbookBytes(bytes, "Arrays.xlsx");
    const auto& cells = again->sheets[0]->cells;
    // B3 has no formula text of its own in the file, so it gets this one from the range B1:B3.
    EXPECT_EQ(cells.formula(*cells.find(3, 2)), "=A1:A3*2");
    EXPECT_EQ(cells.value(*cells.find(3, 2)), excel::Variant(6.0));
    ASSERT_EQ(again->sheets[0]->formulaRanges.size(), 2u);
    EXPECT_EQ(again->sheets[0]->formulaRanges[0].range, (Rect{1, 2, 3, 2}));
}

TEST(WriterChangesTest, DataTablesAndStyledRulesOfRealFilesSurviveASave) {
    struct Case {
        const char* file;
        const char* part;
        const char* kept;  // text of the original that the saved part must still hold
    };
    // The first file has a kind of formula the sheet must keep, the second has rules that refer to
    // differential styles by number.
    const Case cases[] = {
        {"closedxml_DataTableFormula-Excel-Input.xlsx", "xl/worksheets/sheet1.xml",
         "t=\"dataTable\""},
        {"poi_ConditionalFormattingSamples.xlsx", "xl/worksheets/sheet2.xml", "dxfId=\""},
    };
    for (const auto& c : cases) {
        auto path = corpusFolder() / c.file;
        if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
        auto book = readWorkbook(path.string());
        // The position of a sheet in the workbook need not match the number in its part name. The
        // loop looks up each sheet's part by its id until it meets the wanted one, so the part
        // must belong to a sheet of the file.
        std::size_t index = 0;
        while (book->source->sheets.at(book->sheets[index]->id).part != c.part) ++index;
        auto& sheet = *book->sheets[index];
        // A new rule makes the formats be rewritten; the old ones keep their styles.
        if (!sheet.conditionalFormats.empty()) {
            // A rule that is true for all cells, added behind the existing ones of the first
            // format.
            auto rule = std::make_shared<model::FormatRule>();
            rule->type = excel::formatConditionType::expression;
            rule->formula1 = "=TRUE";
            sheet.conditionalFormats[0]->rules.push_back(rule);
        }
        std::string bytes = writeWorkbookBytes(*book, c.file);
        ZipReader zip(bytes, c.file);
        // Checked in the saved part itself, as the text could be lost without changing the counts
        // compared below.
        EXPECT_NE(zip.read(c.part).find(c.kept), std::string::npos) << c.file;
        auto again = readWorkbookBytes(bytes, c.file);
        const auto& reread = *again->sheets[index];
        EXPECT_EQ(reread.cells.formulaCount(), sheet.cells.formulaCount()) << c.file;
        // The sheet already includes the added rule, so equal counts mean that the old rules and
        // the new one were all written.
        ASSERT_EQ(reread.conditionalFormats.size(), sheet.conditionalFormats.size()) << c.file;
        if (!sheet.conditionalFormats.empty()) {
            EXPECT_EQ(reread.conditionalFormats[0]->rules.size(),
                      sheet.conditionalFormats[0]->rules.size());
        }
    }
}

TEST(WriterChangesTest, CommentsOfANewSheetAreWrittenWithTheirAuthorsAndNotes) {
    // loadedWorkbook writes a workbook that was built by hand, without a package behind it, so
    // what it returns shows how comments of a new sheet are written.
    auto book = loadedWorkbook();
    const auto& sheet = *book->sheets[0];
    ASSERT_EQ(sheet.comments.size(), 1u);
    EXPECT_EQ(sheet.comments[0]->author, "Ann");
    EXPECT_EQ(sheet.comments[0]->text, "first");
    // The hand-built comment had no shape, so this one was created by the save and found again by
    // the reader.
    ASSERT_TRUE(sheet.comments[0]->shape) << "the note of the legacy drawing was read";
    EXPECT_EQ(sheet.comments[0]->shape->type, excel::shapeType::comment);
}

}  // namespace
}  // namespace spreadsheet::xlsx

namespace spreadsheet::xlsx {
namespace {

TEST(WriterChangesTest, ObjectsOfANewSheetComeBackAsBuilt) {
    model::Workbook book;
    auto sheet = std::make_shared<model::Sheet>(book.strings);
    sheet->id = 1;
    sheet->name = "Objects";
    sheet->cells.set(1, 1, std::string("Name"));
    sheet->cells.set(1, 2,
                     std::string("Name"));  // a duplicate header gets a column name of its own
    sheet->cells.set(2, 1, 1.0);
    auto table = std::make_shared<model::ListObject>();
    table->name = "People";
    // A1:B3, with the headers in row 1, one data row and the totals in row 3, which is why the
    // range is a row longer than the filled cells.
    table->range = Rect{1, 1, 3, 2};
    table->showTotals = true;
    sheet->listObjects.push_back(table);
    auto box = std::make_shared<model::Shape>();
    box->name = "Note box";
    box->type = excel::shapeType::textBox;
    // Left, top, width and height; the checks below expect 30 as the left edge and 50 as the
    // height.
    box->box = {30, 40, 120, 50};
    box->rotation = 15;
    box->hasTextFrame = true;
    // The line break must survive as a break within the same text.
    box->text = "two\nlines";
    sheet->shapes.push_back(box);
    // The flags depend on the type: a title only for 51, no legend only for 5, a data table only
    // for 58. Each flag is therefore on for some charts and off for others, so a fixed answer from
    // the reader would fail.
    for (int type : {51, 58, 4, 65, 5, 1}) {
        auto chart = std::make_shared<model::ChartObject>();
        chart->shape = std::make_shared<model::Shape>();
        chart->shape->type = excel::shapeType::chart;
        chart->shape->name = "Chart " + std::to_string(type);
        chart->chart.chartType = type;
        chart->chart.hasTitle = type == 51;
        chart->chart.title = "Sales";
        chart->chart.hasLegend = type != 5;
        chart->chart.hasDataTable = type == 58;
        // The sheet's shapes and the chart object hold the same shape, not two copies.
        sheet->shapes.push_back(chart->shape);
        sheet->chartObjects.push_back(chart);
    }
    auto tag = std::make_shared<model::SmartTag>();
    tag->name = "urn:example#place";
    // Row 2, column 1, which is A2.
    tag->cell = {2, 1};
    tag->properties = {{"kind", "city"}};
    sheet->smartTags.push_back(tag);
    book.sheets.push_back(sheet);
    book.activeSheet = sheet;

    auto again = readWorkbookBytes(writeWorkbookBytes(book, "Objects.xlsx"), "Objects.xlsx");
    const auto& reread = *again->sheets[0];
    ASSERT_EQ(reread.listObjects.size(), 1u);
    EXPECT_EQ(reread.listObjects[0]->name, "People");
    EXPECT_EQ(reread.listObjects[0]->range, table->range);
    EXPECT_TRUE(reread.listObjects[0]->showTotals);
    ASSERT_EQ(reread.chartObjects.size(), 6u);
    // Charts are compared by position, so they must also come back in the order they were added.
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& want = sheet->chartObjects[i]->chart;
        const auto& got = reread.chartObjects[i]->chart;
        EXPECT_EQ(got.chartType, want.chartType);
        EXPECT_EQ(got.hasTitle, want.hasTitle) << want.chartType;
        EXPECT_EQ(got.hasLegend, want.hasLegend) << want.chartType;
        EXPECT_EQ(got.hasDataTable, want.hasDataTable) << want.chartType;
    }
    // All charts were given this title text, but the first is the one whose title is switched on.
    EXPECT_EQ(reread.chartObjects[0]->chart.title, "Sales");
    // The box is searched by name because the list of shapes also takes in the shapes of the
    // charts.
    auto shape = std::find_if(reread.shapes.begin(), reread.shapes.end(),
                              [](const auto& s) { return s->name == "Note box"; });
    ASSERT_NE(shape, reread.shapes.end());
    EXPECT_EQ((*shape)->type, excel::shapeType::textBox);
    EXPECT_EQ((*shape)->text, "two\nlines");
    // The position is asked of shapeBox, which takes the sheet as well as the shape, instead of
    // being read from the shape's own box.
    EXPECT_DOUBLE_EQ(shapeBox(reread, **shape).left, 30);
    EXPECT_DOUBLE_EQ(shapeBox(reread, **shape).height, 50);
    EXPECT_DOUBLE_EQ((*shape)->rotation, 15);
    ASSERT_EQ(reread.smartTags.size(), 1u);
    EXPECT_EQ(reread.smartTags[0]->name, "urn:example#place");
    EXPECT_EQ(reread.smartTags[0]->properties, tag->properties);
}

}  // namespace
}  // namespace spreadsheet::xlsx
