/*
 * Translates between a chart part's XML and the model's chart. Reading derives one chart type
 * number from the plot elements, then takes the series from the cached or literal points in the
 * file, without looking at the cells they refer to. Writing goes the other way for a smaller set
 * of types: seriesXml builds the series with literal points, plotXml wraps them in a plot element
 * with its axes, and writeChart adds title, data table and legend. The type numbers and the layout
 * of titles and points must agree in both directions for a written chart to read back the same.
 */
#include "spreadsheet/xlsx/chart_part.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>

#include "spreadsheet/xlsx/cell_writer.h"
#include "spreadsheet/xlsx/drawing_look.h"
#include "spreadsheet/xlsx/namespaces.h"
#include "spreadsheet/xlsx/numbers.h"
#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

namespace {

// The fallback stands in for a missing element, not for an element that lacks its val attribute.
std::string_view val(const pugi::xml_node& plot, std::string_view element,
                     std::string_view fallback) {
    auto node = child(plot, element);
    return node ? attrText(node, "val") : fallback;
}

// 0 for clustered or standard, 1 for stacked, 2 for 100% stacked.
int stacking(const pugi::xml_node& plot) {
    std::string_view grouping = val(plot, "grouping", "clustered");
    if (grouping == "stacked") return 1;
    if (grouping == "percentStacked") return 2;
    return 0;
}

// Whether every series draws no marker, or no line.
bool allSeries(const pugi::xml_node& plot, bool (*test)(const pugi::xml_node&)) {
    // A plot without series answers false, so it counts as having markers and lines.
    bool any = false, all = true;
    forEach(plot, "ser", [&](const pugi::xml_node& ser) {
        any = true;
        if (!test(ser)) all = false;
    });
    return any && all;
}

bool noMarker(const pugi::xml_node& ser) {
    return attrText(child(child(ser, "marker"), "symbol"), "val") == "none";
}

// A series without an outline element counts as having a line; it takes an explicit noFill to say
// otherwise.
bool noLine(const pugi::xml_node& ser) {
    return static_cast<bool>(child(child(child(ser, "spPr"), "ln"), "noFill"));
}

// One series pulled out is enough, unlike the tests made through allSeries. An explosion of 0 is
// the same as none.
bool exploded(const pugi::xml_node& plot) {
    bool any = false;
    forEach(plot, "ser", [&](const pugi::xml_node& ser) {
        if (auto e = child(ser, "explosion"); e && attrText(e, "val") != "0") any = true;
    });
    return any;
}

// Direction and shape choose a base number, and stacking adds 0, 1 or 2. Flat stacked horizontal
// bars give 57 + 1 = 58, and fully stacked cylinder columns give 92 + 2 = 94.
int barType(const pugi::xml_node& plot, bool threeD) {
    bool bar = val(plot, "barDir", "col") == "bar";
    int stack = stacking(plot);
    // stacking returns 0 for both "standard" and "clustered", but 3D charts have a number of their
    // own for "standard", so it is tested apart. For cylinders, cones and pyramids that number is
    // the same in both directions.
    bool standard = val(plot, "grouping", "clustered") == "standard";
    std::string_view shape = val(plot, "shape", "box");
    if (!threeD) return (bar ? 57 : 51) + stack;
    if (shape == "cylinder") return standard ? 98 : (bar ? 95 : 92) + stack;
    if (shape == "cone" || shape == "pyramidToMax" || shape == "coneToMax")
        return standard ? 105 : (bar ? 102 : 99) + stack;
    if (shape == "pyramid") return standard ? 112 : (bar ? 109 : 106) + stack;
    if (standard) return bar ? -4099 : -4100;
    return (bar ? 60 : 54) + stack;
}

// A missing marker element counts as on, and markers are off when the plot says so or when no
// series draws one. The stacking picks the entry: stacked lines give 66 with markers and 63
// without.
int lineType(const pugi::xml_node& plot) {
    bool markers = val(plot, "marker", "1") != "0" && !allSeries(plot, noMarker);
    static constexpr int plain[] = {4, 63, 64}, marked[] = {65, 66, 67};
    return (markers ? marked : plain)[stacking(plot)];
}

int scatterType(const pugi::xml_node& plot) {
    // A missing scatterStyle counts as "marker", which means points without lines. Lines need both
    // a style that has them and at least one series that does not hide its own.
    bool lines = !allSeries(plot, noLine) && val(plot, "scatterStyle", "marker") != "marker";
    bool markers = !allSeries(plot, noMarker);
    bool smooth = val(plot, "scatterStyle", "") == "smooth" ||
                  val(plot, "scatterStyle", "") == "smoothMarker";
    // Has to come before the test for smoothing: a smooth style whose lines are all hidden is
    // still a plain scatter chart.
    if (!lines) return excel::chartType::xyScatter;
    if (smooth) return markers ? 72 : 73;
    return markers ? 74 : 75;
}

// Volume is recognized by a bar chart in the same plot area, while the series are counted in the
// stock plot alone. Four series with volume bars give 91, four without give 89, and three without
// give 88.
int stockType(const pugi::xml_node& plotArea, const pugi::xml_node& plot) {
    int series = 0;
    forEach(plot, "ser", [&](const pugi::xml_node&) { ++series; });
    bool volume = static_cast<bool>(child(plotArea, "barChart"));
    if (volume) return series >= 4 ? 91 : 90;
    return series >= 4 ? 89 : 88;
}

// The chart type of the first plot in the plot area.
int chartType(const pugi::xml_node& plotArea) {
    // Children that are no known plot, such as the layout or the axes, match nothing and are
    // passed over. The first recognized plot returns at once, so in a combined chart the later
    // plots do not affect the type.
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        std::string_view kind = localName(plot);
        if (kind == "barChart") {
            // The bars may come before the stock plot, so the loop moves on until it reaches that
            // one.
            if (child(plotArea, "stockChart")) continue;  // the volume bars of a stock chart
            return barType(plot, false);
        }
        if (kind == "bar3DChart") return barType(plot, true);
        if (kind == "lineChart") return lineType(plot);
        if (kind == "line3DChart") return -4101;
        if (kind == "pieChart") return exploded(plot) ? 69 : excel::chartType::pie;
        if (kind == "pie3DChart") return exploded(plot) ? 70 : -4102;
        if (kind == "ofPieChart") return val(plot, "ofPieType", "pie") == "bar" ? 71 : 68;
        if (kind == "doughnutChart") return exploded(plot) ? 80 : -4120;
        if (kind == "areaChart") {
            // Indexed by stacking, as in lineType: a stacked area is 76 and a fully stacked one
            // 77.
            static constexpr int types[] = {excel::chartType::area, 76, 77};
            return types[stacking(plot)];
        }
        if (kind == "area3DChart") {
            static constexpr int types[] = {-4098, 78, 79};
            return types[stacking(plot)];
        }
        if (kind == "scatterChart") return scatterType(plot);
        if (kind == "radarChart") {
            std::string_view style = val(plot, "radarStyle", "standard");
            if (style == "filled") return 82;
            // The marker style counts only if some series really draws markers; otherwise the
            // chart falls back to the standard radar number.
            return style == "marker" && !allSeries(plot, noMarker) ? 81 : -4151;
        }
        if (kind == "surfaceChart") return val(plot, "wireframe", "0") == "1" ? 86 : 85;
        if (kind == "surface3DChart") return val(plot, "wireframe", "0") == "1" ? 84 : 83;
        if (kind == "bubbleChart") return val(plot, "bubble3D", "0") == "1" ? 87 : 15;
        if (kind == "stockChart") return stockType(plotArea, plot);
    }
    return excel::chartType::columnClustered;
}

// Text typed into the title lies in paragraphs, which become lines. A title taken from a cell has
// just the cached text of that cell. The flag, rather than a test for empty text, keeps the line
// break after an empty first paragraph.
std::string titleText(const pugi::xml_node& title) {
    auto tx = child(title, "tx");
    if (auto rich = child(tx, "rich")) {
        std::string text;
        bool first = true;
        forEach(rich, "p", [&](const pugi::xml_node& p) {
            if (!first) text += '\n';
            first = false;
            text += textOf(p);
        });
        return text;
    }
    if (auto ref = child(tx, "strRef")) return textOf(child(ref, "strCache"), "v");
    return {};
}

// The points of a cache (numCache, strCache) by their index.
template <class T, class Convert>
std::vector<T> cachedPoints(const pugi::xml_node& cache, T missing, Convert convert) {
    std::vector<T> points;
    // The count bounds the list; a hostile count is cut to what a sheet can hold.
    const auto count = std::size_t(
        std::clamp(integer(attrText(child(cache, "ptCount"), "val")), 0, spreadsheet::maxRows));
    points.assign(count, missing);
    // Points are placed by their idx, not by their order. With a count of 4 and points 0 and 2,
    // entries 1 and 3 keep the missing value. An index outside the count is ignored, and a
    // repeated one overwrites the earlier point.
    forEach(cache, "pt", [&](const pugi::xml_node& pt) {
        const int index = integer(attrText(pt, "idx"), -1);
        if (index < 0 || std::size_t(index) >= count) return;
        points[std::size_t(index)] = convert(child(pt, "v").text().get());
    });
    return points;
}

// A data source's (cat, val, xVal, yVal, tx) cache, of numbers or of texts.
pugi::xml_node cacheOf(const pugi::xml_node& source, std::string_view kind) {
    // References are tried before literal points. One that holds no usable cache does not end the
    // search, and for categories of several levels the first level is taken. The result may be an
    // empty node.
    for (std::string_view reference : {"numRef", "strRef", "multiLvlStrRef"}) {
        auto ref = child(source, reference);
        if (!ref) continue;
        if (auto cache = child(ref, kind)) return cache;
        if (auto multi = child(ref, "multiLvlStrCache")) return child(multi, "lvl");
    }
    return child(source, kind == "numCache" ? "numLit" : "strLit");
}

// NaN marks a point that is absent or not a number, so the values keep their positions; seriesXml
// leaves such points out again when writing.
std::vector<double> numbersOf(const pugi::xml_node& source) {
    auto cache = cacheOf(source, "numCache");
    return cachedPoints<double>(
        cache, std::numeric_limits<double>::quiet_NaN(),
        [](const char* text) { return number(text, std::numeric_limits<double>::quiet_NaN()); });
}

std::vector<std::string> textsOf(const pugi::xml_node& source) {
    auto cache = cacheOf(source, "strCache");
    // Categories that refer to numbers hold a numCache or numLit, which the search for texts does
    // not find.
    if (!cache) {
        // Numeric categories show as their numbers.
        std::vector<std::string> texts;
        for (double value : numbersOf(source)) {
            std::ostringstream out;
            // The stream's default format drops needless decimals, so the category 2020.0 reads
            // "2020".
            out << value;
            texts.push_back(out.str());
        }
        return texts;
    }
    return cachedPoints<std::string>(cache, {}, [](const char* text) { return std::string(text); });
}

void readSeries(model::Chart& chart, const pugi::xml_node& plotArea,
                const std::vector<model::Rgb>& theme) {
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        // Plot elements are told from axes and layout by the end of their name, which also covers
        // the 3D kinds such as "bar3DChart".
        if (!std::string_view(localName(plot)).ends_with("Chart")) continue;
        forEach(plot, "ser", [&](const pugi::xml_node& ser) {
            model::ChartSeries series;
            auto name = child(ser, "tx");
            // A name given directly in the element comes first, then the cached text of the cell
            // it refers to.
            series.name = child(name, "v") ? std::string(child(name, "v").text().get())
                                           : textOf(cacheOf(name, "strCache"), "v");
            series.categories = textsOf(child(ser, "cat"));
            series.values = numbersOf(child(ser, "val"));
            // Scatter and bubble charts name their data xVal and yVal in place of cat and val, so
            // the values read above are replaced.
            if (auto x = child(ser, "xVal")) {
                series.xValues = numbersOf(x);
                series.values = numbersOf(child(ser, "yVal"));
            }
            series.color = drawingColor(child(child(ser, "spPr"), "solidFill"), theme);
            chart.series.push_back(std::move(series));
        });
        // The first plot decides the chart's type; its series are the ones shown.
        if (!chart.series.empty()) return;
    }
}

// A title without text of its own shows the name of the chart's only series
// (counted over every plot); with several series or none it has no text.
std::string automaticTitle(const model::Chart& chart, const pugi::xml_node& plotArea) {
    int count = 0;
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling())
        forEach(plot, "ser", [&](const pugi::xml_node&) { ++count; });
    // The test of chart.series guards front(): the count covers all children of the plot area,
    // whereas readSeries takes series just from those it accepts as plots.
    return count == 1 && chart.series.size() == 1 ? chart.series.front().name : std::string();
}

}  // namespace

model::Chart readChart(ReadContext& ctx, std::string_view part) {
    model::Chart chart;
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    auto space = doc.document_element();
    auto body = child(space, "chart");
    auto plotArea = child(body, "plotArea");
    chart.hasLegend = static_cast<bool>(child(body, "legend"));
    chart.chartType = chartType(plotArea);
    // Must run before the title is handled, because automaticTitle takes its text from
    // chart.series.
    readSeries(chart, plotArea, ctx.themeColors);
    if (auto title = child(body, "title")) {
        chart.hasTitle = true;
        // What makes a title automatic is the missing tx element, which is also how writeChart
        // marks one.
        chart.titleIsAutomatic = !child(title, "tx");
        chart.title = chart.titleIsAutomatic ? automaticTitle(chart, plotArea) : titleText(title);
    }
    chart.hasDataTable = static_cast<bool>(child(plotArea, "dTable"));
    // The pivot source is a child of the root element, beside the chart and not inside it.
    chart.hasPivotFields = static_cast<bool>(child(space, "pivotSource"));
    return chart;
}

namespace {

// The points of a series as literal values: a chart made through the model has no cell
// ranges behind it, only the values it shows. A point without a value is left out.
std::string literalPoints(const char* kind, std::size_t count,
                          const std::function<std::optional<std::string>(std::size_t)>& point) {
    // The count includes the points left out, so that positions survive. The values 1, NaN, 3 give
    // a ptCount of 3 and points with idx 0 and 2, which cachedPoints turns back into the same
    // three. The text from `point` goes in unchanged, so it must already be escaped.
    std::string out =
        std::string("<c:") + kind + "><c:ptCount val=\"" + std::to_string(count) + "\"/>";
    for (std::size_t i = 0; i < count; ++i)
        if (auto value = point(i))
            out += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + *value + "</c:v></c:pt>";
    return out + "</c:" + kind + ">";
}

// The parts of a series follow the schema's order: index, name, categories, values. Name and
// categories are left out when empty, while the values element is written even with no points.
std::string seriesXml(const model::Chart& chart) {
    std::string out;
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
        const model::ChartSeries& series = chart.series[i];
        const std::string index = std::to_string(i);
        out += "<c:ser><c:idx val=\"" + index + "\"/><c:order val=\"" + index + "\"/>";
        if (!series.name.empty())
            out += "<c:tx><c:v>" + escaped(series.name, false) + "</c:v></c:tx>";
        if (!series.categories.empty())
            out += "<c:cat>" +
                   literalPoints("strLit", series.categories.size(),
                                 [&](std::size_t k) -> std::optional<std::string> {
                                     // An empty category still yields a point, unlike a value that
                                     // is not finite.
                                     return escaped(series.categories[k], false);
                                 }) +
                   "</c:cat>";
        out += "<c:val>" +
               literalPoints("numLit", series.values.size(),
                             [&](std::size_t k) -> std::optional<std::string> {
                                 // Infinity and NaN have no place in a numeric cache, so such a
                                 // point becomes a gap.
                                 if (!std::isfinite(series.values[k])) return std::nullopt;
                                 std::string number;
                                 appendNumber(number, series.values[k]);
                                 return number;
                             }) +
               "</c:val></c:ser>";
    }
    return out;
}

// The plot element of a chart type with its series; empty for types the writer does not make.
std::string plotXml(int chartType, const std::string& series) {
    // Stacked bars need an overlap of 100 to stand on top of one another; with the default they
    // would be set side by side. The schema wants the overlap after the series and before the axis
    // ids.
    auto bar = [&series](const char* direction, const char* grouping) {
        std::string out = std::string("<c:barChart><c:barDir val=\"") + direction +
                          "\"/><c:grouping val=\"" + grouping + "\"/><c:varyColors val=\"0\"/>" +
                          series;
        if (std::string_view(grouping) != "clustered") out += "<c:overlap val=\"100\"/>";
        return out + "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>";
    };
    // The ids 1 and 2 tie three things together: the plot's axId entries, the axes themselves, and
    // the crossAx by which each axis names the other. A change to one must be made in all.
    auto axes = std::string(
        "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"b\"/><c:crossAx val=\"2\"/></c:catAx>"
        "<c:valAx><c:axId val=\"2\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:delete val=\"0\"/><c:axPos val=\"l\"/><c:crossAx val=\"1\"/></c:valAx>");
    // The bar cases are the numbers barType gives for flat charts, for instance 57 + 2 = 59 for
    // fully stacked horizontal bars, so a written chart reads back with its type.
    switch (chartType) {
        case 51:
            return bar("col", "clustered") + axes;
        case 52:
            return bar("col", "stacked") + axes;
        case 53:
            return bar("col", "percentStacked") + axes;
        case 57:
            return bar("bar", "clustered") + axes;
        case 58:
            return bar("bar", "stacked") + axes;
        case 59:
            return bar("bar", "percentStacked") + axes;
        case 4:
        case 65:
            // lineType reads this marker element: "0" leads back to 4, and "1" to 65 as the series
            // written here do not switch their markers off.
            return std::string(
                       "<c:lineChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>") +
                   series + "<c:marker val=\"" + (chartType == 65 ? "1" : "0") +
                   "\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>" + axes;
        case 1:
            return "<c:areaChart><c:grouping val=\"standard\"/><c:varyColors val=\"0\"/>" + series +
                   "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:areaChart>" + axes;
        case 5:
            // A pie has no axes, so none are added. Varying colors give the slices of its series
            // different colors.
            return "<c:pieChart><c:varyColors val=\"1\"/>" + series +
                   "<c:firstSliceAng val=\"0\"/></c:pieChart>";
        // The empty string is the signal that writeChart turns into nullopt.
        default:
            return {};
    }
}

}  // namespace

std::optional<std::string> writeChart(const model::Chart& chart) {
    // Built first so that an unsupported type ends the call before anything else is put together.
    std::string plot = plotXml(chart.chartType, seriesXml(chart));
    if (plot.empty()) return std::nullopt;
    std::string out = std::string(xmlDeclaration) + "<c:chartSpace xmlns:c=\"" +
                      std::string(ns::chart) + "\" xmlns:a=\"" + std::string(ns::drawing) +
                      "\" xmlns:r=\"" + std::string(ns::relationships) + "\"><c:chart>";
    // The order of the elements from here on is fixed by the schema: title, autoTitleDeleted,
    // plotArea, legend, plotVisOnly. An automatic title is written without text, and the program
    // that shows the chart fills it in.
    if (chart.hasTitle && chart.titleIsAutomatic)
        out += "<c:title><c:overlay val=\"0\"/></c:title>";
    else if (chart.hasTitle)
        out += "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>" + escaped(chart.title, false) +
               "</a:t></a:r></a:p></c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
    // Without a title this must be "1", or a chart with a single series could be shown with that
    // series' name as its title.
    out += "<c:autoTitleDeleted val=\"" + std::string(chart.hasTitle ? "0" : "1") + "\"/>";
    out += "<c:plotArea><c:layout/>" + plot;
    // The data table belongs inside the plot area, after the axes that end the plot text.
    if (chart.hasDataTable)
        out +=
            "<c:dTable><c:showHorzBorder val=\"1\"/><c:showVertBorder val=\"1\"/>"
            "<c:showOutline val=\"1\"/><c:showKeys val=\"1\"/></c:dTable>";
    out += "</c:plotArea>";
    if (chart.hasLegend)
        out += "<c:legend><c:legendPos val=\"r\"/><c:overlay val=\"0\"/></c:legend>";
    return out + "<c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

}  // namespace spreadsheet::xlsx
