// Loading a worksheet of 2,000 drawing objects anchored to cells (text
// boxes moving and sizing with their cells, pictures moving with them) over
// 50,000 rows of their own heights and 200 columns of their own widths, and
// then asking every shape where it is through the object model, as the
// explorer does. Loading reads the anchors only; the places are computed
// from the rows and columns when asked.
//
// The workbook is written once into the temporary folder as a package.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "drawing_package.h"
#include "platform/excel/objects.h"
#include "spreadsheet/application.h"
#include "spreadsheet/workbook.h"
#include "spreadsheet/worksheet.h"
#include "spreadsheet/xlsx/reader.h"

namespace {

constexpr int kShapes = 2000;
constexpr int kRows = 50'000;
constexpr int kColumns = 200;
using bench::kMainNamespace;
using bench::kRelationshipsNamespace;

// Writes rows without cells, so the sheet contributes sizes only and the load is not swamped by
// cell values.
std::string worksheetPart() {
    std::string out = std::string("<worksheet xmlns=\"") + kMainNamespace + "\" xmlns:r=\"" +
                      kRelationshipsNamespace + "\"><cols>";
    // Each column has an element of its own, with widths cycling from 9 to 15: column 1 gets 10
    // and column 7 gets 9. Uneven sizes mean a position cannot be found by one multiplication.
    for (int c = 1; c <= kColumns; ++c)
        out += "<col min=\"" + std::to_string(c) + "\" max=\"" + std::to_string(c) + "\" width=\"" +
               std::to_string(9 + c % 7) + "\" customWidth=\"1\"/>";
    out += "</cols><sheetData>";
    // Heights cycle from 12 to 20 in the same way: row 1 gets 13, row 9 gets 12.
    for (int r = 1; r <= kRows; ++r)
        out += "<row r=\"" + std::to_string(r) + "\" ht=\"" + std::to_string(12 + r % 9) +
               "\" customHeight=\"1\"/>";
    return out + "</sheetData><drawing r:id=\"rId1\"/></worksheet>";
}

std::string drawingPart() {
    // Columns and rows count from 0. The offsets are in EMU, 12,700 to a point, so each corner
    // lies 1 point right and 2 points down inside its cell.
    const auto marker = [](const char* tag, int column, int row) {
        return std::string("<xdr:") + tag + "><xdr:col>" + std::to_string(column) +
               "</xdr:col><xdr:colOff>12700</xdr:colOff><xdr:row>" + std::to_string(row) +
               "</xdr:row><xdr:rowOff>25400</xdr:rowOff></xdr:" + tag + ">";
    };
    std::string anchors;
    for (int s = 0; s < kShapes; ++s) {
        // Taking 4 off the limits keeps the far marker, 2 columns and 3 rows on, within the sized
        // area. Shape index 100 starts at column 700 % 196 = 112 and row 2300.
        const int column = (s * 7) % (kColumns - 4), row = (s * 23) % (kRows - 4);
        // Every fourth shape is a picture, which makes 500 pictures and 1,500 text boxes.
        const bool picture = s % 4 == 0;
        // Pictures say oneCell, so they move but keep their size. Leaving editAs out means
        // twoCell, the format's default, by which a shape also resizes.
        anchors += std::string("<xdr:twoCellAnchor") + (picture ? " editAs=\"oneCell\"" : "") +
                   ">" + marker("from", column, row) + marker("to", column + 2, row + 3);
        const std::string name = "Shape " + std::to_string(s + 1);
        // This rectangle is the same for all shapes, so it cannot tell their places apart; those
        // have to come from the anchors.
        const std::string xfrm =
            "<a:xfrm><a:off x=\"100\" y=\"100\"/><a:ext cx=\"1270000\" cy=\"635000\"/></a:xfrm>";
        if (picture)
            anchors += "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"" + std::to_string(s + 2) +
                       "\" name=\"" + name +
                       "\"/><xdr:cNvPicPr/></xdr:nvPicPr><xdr:blipFill/>"
                       "<xdr:spPr>" +
                       xfrm + "</xdr:spPr></xdr:pic>";
        else
            anchors += "<xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"" + std::to_string(s + 2) +
                       "\" name=\"" + name +
                       "\"/><xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr>"
                       "<xdr:spPr>" +
                       xfrm + "</xdr:spPr></xdr:sp>";
        anchors += "<xdr:clientData/></xdr:twoCellAnchor>";
    }
    return bench::drawingPart(anchors);
}

// The file is found again by its fixed name, so an edit to the parts above needs the old file
// removed.
std::string generatedWorkbook() {
    auto path = std::filesystem::temp_directory_path() / "vellumax-bench-2000-anchors.xlsx";
    if (std::filesystem::exists(path)) return path.string();
    spreadsheet::xlsx::ZipWriter zip;
    // The pictures have an empty fill and name no image, so the drawing needs no relationships
    // part of its own.
    bench::addOneSheetWithDrawing(zip, "Shapes", worksheetPart(), drawingPart());
    std::ofstream(path, std::ios::binary) << zip.finish(path.string());
    return path.string();
}

// Measures reading the package into the model alone, without an application around it.
void BM_LoadTwoThousandAnchoredShapes(benchmark::State& state) {
    const std::string path = generatedWorkbook();
    std::size_t shapes = 0;
    for (auto _ : state) {
        // The model goes out of scope inside the loop, so letting go of it is part of the measured
        // time.
        auto book = spreadsheet::xlsx::readWorkbook(path);
        shapes = book->sheets.front()->shapes.size();
        benchmark::DoNotOptimize(book);
    }
    state.counters["shapes"] = double(shapes);
}
BENCHMARK(BM_LoadTwoThousandAnchoredShapes)->Unit(benchmark::kMillisecond);

// Opens the workbook once before the loop, so that only asking for the places is timed.
void BM_PlaceEveryShape(benchmark::State& state) {
    auto app = spreadsheet::Application::create();
    const std::string path = generatedWorkbook();
    auto book = app->openWorkbook(spreadsheet::xlsx::readWorkbook(path), path);
    auto shapes = book->worksheet(1)->shapes();
    double sum = 0;
    for (auto _ : state)
        for (int i = 1; i <= shapes->count(); ++i) {
            auto shape = shapes->item(i);
            // Asks for all four values and adds them up, so that each one has to be worked out;
            // the sum itself has no meaning.
            sum += shape->left() + shape->top() + shape->width() + shape->height();
        }
    benchmark::DoNotOptimize(sum);
    state.counters["shapes"] = double(shapes->count());
}
BENCHMARK(BM_PlaceEveryShape)->Unit(benchmark::kMillisecond);

}  // namespace
