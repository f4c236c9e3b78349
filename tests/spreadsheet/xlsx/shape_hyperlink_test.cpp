// Hyperlinks on shapes: a shape the engine added keeps its link on save, in
// a new drawing and in one read from the file, and links of real drawings to
// places in their workbook read as such.

#include <gtest/gtest.h>

#include <filesystem>

#include "corpus_folder.h"
#include "platform/excel/constants.h"
#include "spreadsheet/shape_anchor.h"
#include "spreadsheet/xlsx/reader.h"
#include "spreadsheet/xlsx/writer.h"
#include "spreadsheet/xlsx/zip_archive.h"

namespace spreadsheet::xlsx {
namespace {

std::shared_ptr<model::Shape> addShape(model::Sheet& sheet, const std::string& name, int type) {
    auto shape = std::make_shared<model::Shape>();
    shape->name = name;
    shape->type = type;
    if (type == excel::shapeType::picture)
        shape->pictureData = std::make_shared<const std::string>("\x89PNG\r\n\x1a\n");
    placeShape(sheet, *shape, {20, 30 + 40.0 * double(sheet.shapes.size()), 60, 20});
    sheet.shapes.push_back(shape);
    return shape;
}

void link(model::Sheet& sheet, const std::shared_ptr<model::Shape>& shape,
          const std::string& address, const std::string& subAddress, const std::string& tip) {
    auto hyperlink = std::make_shared<model::Hyperlink>();
    hyperlink->shape = shape;
    hyperlink->address = address;
    hyperlink->subAddress = subAddress;
    hyperlink->screenTip = tip;
    sheet.hyperlinks.push_back(hyperlink);
}

struct Link {
    std::string shape, address, subAddress, tip;
    friend bool operator==(const Link&, const Link&) = default;
};

std::vector<Link> shapeLinks(const model::Sheet& sheet) {
    std::vector<Link> links;
    for (const auto& l : sheet.hyperlinks)
        if (l->shape) links.push_back({l->shape->name, l->address, l->subAddress, l->screenTip});
    return links;
}

// A rectangle to a web page, a text box to a cell of the workbook, a
// picture to a mail address; the plain rectangle has none.
void addLinkedShapes(model::Sheet& sheet) {
    link(sheet, addShape(sheet, "Go web", excel::shapeType::autoShape), "https://example.org/a b",
         "", "Open \"the\" page");
    link(sheet, addShape(sheet, "Go inside", excel::shapeType::textBox), "", "'Bob''s'!B2", "");
    addShape(sheet, "Plain", excel::shapeType::autoShape);
    link(sheet, addShape(sheet, "Mail", excel::shapeType::picture), "mailto:a@example.org", "", "");
}

const std::vector<Link> added{{"Go web", "https://example.org/a b", "", "Open \"the\" page"},
                              {"Go inside", "", "'Bob''s'!B2", ""},
                              {"Mail", "mailto:a@example.org", "", ""}};

TEST(ShapeHyperlink, AddedShapesKeepTheirLinksOnSave) {
    model::Workbook book;
    auto sheet = std::make_shared<model::Sheet>(book.strings);
    sheet->id = 1;
    sheet->name = "Links";
    book.sheets.push_back(sheet);
    book.activeSheet = sheet;
    addLinkedShapes(*sheet);

    const std::string saved = writeWorkbookBytes(book, "links.xlsx");
    auto again = readWorkbookBytes(saved, "links.xlsx");
    EXPECT_EQ(shapeLinks(*again->sheets.at(0)), added);
    // Only the linked shapes have a click action, and places stay inside.
    ZipReader zip(saved, "links.xlsx");
    std::string drawing = zip.read("xl/drawings/drawing1.xml");
    std::size_t clicks = 0;
    for (auto at = drawing.find("<a:hlinkClick"); at != std::string::npos;
         at = drawing.find("<a:hlinkClick", at + 1))
        ++clicks;
    EXPECT_EQ(clicks, 3u);
    std::string rels = zip.read("xl/drawings/_rels/drawing1.xml.rels");
    EXPECT_NE(rels.find("Target=\"#'Bob''s'!B2\"/>"), std::string::npos) << rels;
    EXPECT_NE(rels.find("Target=\"https://example.org/a b\" TargetMode=\"External\""),
              std::string::npos)
        << rels;
}

TEST(ShapeHyperlink, ShapesAddedToAReadDrawingKeepTheirLinks) {
    const auto path = corpusFolder() / "poi_WithTextBox.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto book = readWorkbook(path.string());
    auto& sheet = *book->sheets.at(0);
    ASSERT_FALSE(sheet.shapes.empty());
    const auto before = shapeLinks(sheet);
    addLinkedShapes(sheet);
    auto again = readWorkbookBytes(writeWorkbookBytes(*book, path.filename().string()),
                                   path.filename().string());
    auto expected = before;
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(shapeLinks(*again->sheets.at(0)), expected);
}

// A real drawing's links to places in its workbook ("#Sheet!A1") are
// places, not parts of the package; its links to web pages stay addresses.
TEST(ShapeHyperlink, LinksOfReadDrawingsToPlacesAreSubAddresses) {
    const auto path = corpusFolder() / "poi_ConditionalFormattingSamples.xlsx";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is absent";
    auto book = readWorkbook(path.string());
    std::size_t places = 0, pages = 0;
    for (const auto& sheet : book->sheets)
        for (const auto& l : shapeLinks(*sheet)) {
            if (l.address.empty()) {
                EXPECT_NE(l.subAddress.find("!A1"), std::string::npos) << l.subAddress;
                ++places;
            } else {
                EXPECT_TRUE(l.address.starts_with("http")) << l.address;
                ++pages;
            }
        }
    EXPECT_EQ(places + pages, 49u);
    EXPECT_GT(places, 0u);
}

}  // namespace
}  // namespace spreadsheet::xlsx
