#include "spreadsheet/xlsx/chart_part.h"

#include "spreadsheet/xlsx/xml.h"

namespace spreadsheet::xlsx {

namespace {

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

bool noLine(const pugi::xml_node& ser) {
    return static_cast<bool>(child(child(child(ser, "spPr"), "ln"), "noFill"));
}

bool exploded(const pugi::xml_node& plot) {
    bool any = false;
    forEach(plot, "ser", [&](const pugi::xml_node& ser) {
        if (auto e = child(ser, "explosion"); e && attrText(e, "val") != "0") any = true;
    });
    return any;
}

int barType(const pugi::xml_node& plot, bool threeD) {
    bool bar = val(plot, "barDir", "col") == "bar";
    int stack = stacking(plot);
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

int lineType(const pugi::xml_node& plot) {
    bool markers = val(plot, "marker", "1") != "0" && !allSeries(plot, noMarker);
    static constexpr int plain[] = {4, 63, 64}, marked[] = {65, 66, 67};
    return (markers ? marked : plain)[stacking(plot)];
}

int scatterType(const pugi::xml_node& plot) {
    bool lines = !allSeries(plot, noLine) && val(plot, "scatterStyle", "marker") != "marker";
    bool markers = !allSeries(plot, noMarker);
    bool smooth = val(plot, "scatterStyle", "") == "smooth" ||
                  val(plot, "scatterStyle", "") == "smoothMarker";
    if (!lines) return excel::chartType::xyScatter;
    if (smooth) return markers ? 72 : 73;
    return markers ? 74 : 75;
}

int stockType(const pugi::xml_node& plotArea, const pugi::xml_node& plot) {
    int series = 0;
    forEach(plot, "ser", [&](const pugi::xml_node&) { ++series; });
    bool volume = static_cast<bool>(child(plotArea, "barChart"));
    if (volume) return series >= 4 ? 91 : 90;
    return series >= 4 ? 89 : 88;
}

// The chart type of the first plot in the plot area.
int chartType(const pugi::xml_node& plotArea) {
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        std::string_view kind = localName(plot);
        if (kind == "barChart") {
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
            return style == "marker" && !allSeries(plot, noMarker) ? 81 : -4151;
        }
        if (kind == "surfaceChart") return val(plot, "wireframe", "0") == "1" ? 86 : 85;
        if (kind == "surface3DChart") return val(plot, "wireframe", "0") == "1" ? 84 : 83;
        if (kind == "bubbleChart") return val(plot, "bubble3D", "0") == "1" ? 87 : 15;
        if (kind == "stockChart") return stockType(plotArea, plot);
    }
    return excel::chartType::columnClustered;
}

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

}  // namespace

model::Chart readChart(ReadContext& ctx, std::string_view part) {
    model::Chart chart;
    std::string text = readPart(ctx, part);
    pugi::xml_document doc;
    parseXml(doc, text, ctx.file(), part);
    auto space = doc.document_element();
    auto body = child(space, "chart");
    if (auto title = child(body, "title")) {
        chart.hasTitle = true;
        chart.title = titleText(title);
    }
    chart.hasLegend = static_cast<bool>(child(body, "legend"));
    auto plotArea = child(body, "plotArea");
    chart.chartType = chartType(plotArea);
    chart.hasDataTable = static_cast<bool>(child(plotArea, "dTable"));
    chart.hasPivotFields = static_cast<bool>(child(space, "pivotSource"));
    return chart;
}

}  // namespace spreadsheet::xlsx
