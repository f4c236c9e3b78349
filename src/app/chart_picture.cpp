/*
 * Draws a chart of the model into a pixmap at once, without a window or event loop.
 * chartDrawingOf() reduces the type number to a kind with flags, and chartPicture() uses the kind
 * to pick one of four helpers that fill a temporary QChart with series and axes. Then it sets
 * title and legend, forces the layout and renders the scene. Types that are only approximated
 * carry a text that ends up as a caption on the picture. Pixmaps and charts need a running Qt GUI
 * application.
 */
#include "app/chart_picture.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "app/cell_look.h"

namespace app {
namespace {

namespace model = spreadsheet::model;

// A point past the end of the series, a NaN or an infinity counts as 0, so the ranges computed
// from these values stay finite.
double pointValue(const std::vector<double>& values, std::size_t i) {
    return i < values.size() && std::isfinite(values[i]) ? values[i] : 0.0;
}

// The longest series sets the number of categories, while the names come from the first series
// alone. With names A and B and a longest series of four values, the result is A, B, 3, 4.
QStringList categoriesOf(const model::Chart& chart) {
    QStringList categories;
    std::size_t points = 0;
    for (const auto& series : chart.series) points = std::max(points, series.values.size());
    const auto* named = chart.series.empty() ? nullptr : &chart.series.front().categories;
    for (std::size_t i = 0; i < points; ++i)
        categories << (named && i < named->size() ? QString::fromStdString((*named)[i])
                                                  : QString::number(i + 1));
    return categories;
}

// A drawing can be both stacked and percent, so percent is tested first; the other order would
// draw such a chart as plain stacked. The caller must hand the new series to a chart, which then
// owns it.
QAbstractBarSeries* barSeriesFor(const ChartDrawing& drawing) {
    if (drawing.kind == ChartKind::bar) {
        if (drawing.percent) return new QHorizontalPercentBarSeries;
        if (drawing.stacked) return new QHorizontalStackedBarSeries;
        return new QHorizontalBarSeries;
    }
    if (drawing.percent) return new QPercentBarSeries;
    if (drawing.stacked) return new QStackedBarSeries;
    return new QBarSeries;
}

// The model's series become bar sets within a single Qt series, which is what lets Qt place them
// side by side or stack them.
void addBars(QChart& view, const model::Chart& chart, const ChartDrawing& drawing) {
    QAbstractBarSeries* bars = barSeriesFor(drawing);
    for (const auto& series : chart.series) {
        auto* set = new QBarSet(QString::fromStdString(series.name));
        for (std::size_t i = 0; i < series.values.size(); ++i) *set << pointValue(series.values, i);
        if (series.color) set->setColor(qtColor(*series.color));
        bars->append(set);
    }
    // The series and the axes must belong to the chart before attachAxis() can join them.
    view.addSeries(bars);
    const QStringList names = categoriesOf(chart);
    auto* categories = new QBarCategoryAxis;
    categories->append(names);
    auto* values = new QValueAxis;
    // Horizontal bars swap the sides of the two axes: categories go to the left and values to the
    // bottom.
    const bool horizontal = drawing.kind == ChartKind::bar;
    view.addAxis(categories, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    view.addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    bars->attachAxis(categories);
    bars->attachAxis(values);
    // A chart without points has no range of its own to show.
    if (names.isEmpty()) values->setRange(0, 1);
    // Rounds the range that the axis took from the bars, so it has to follow attachAxis().
    values->applyNiceNumbers();
    values->setLabelFormat("%g");
}

// Serves line and area charts. Each series is its own Qt series, and all of them share one pair of
// axes.
void addLines(QChart& view, const model::Chart& chart, const ChartDrawing& drawing) {
    auto* categories = new QBarCategoryAxis;
    categories->append(categoriesOf(chart));
    auto* values = new QValueAxis;
    view.addAxis(categories, Qt::AlignBottom);
    view.addAxis(values, Qt::AlignLeft);
    // Starting both bounds at 0 keeps zero in view: values 5 and 8 give 0 to 8, and -5 and -2 give
    // -5 to 0.
    double low = 0, high = 0;
    for (const auto& series : chart.series) {
        auto* line = new QLineSeries;
        line->setName(QString::fromStdString(series.name));
        for (std::size_t i = 0; i < series.values.size(); ++i) {
            const double y = pointValue(series.values, i);
            // A category axis centres category i on the number i, so the zero-based index puts
            // each point over its label.
            line->append(double(i), y);
            low = std::min(low, y);
            high = std::max(high, y);
        }
        if (series.color) line->setColor(qtColor(*series.color));
        QAbstractSeries* shown = line;
        // For an area the line serves as the upper edge and only the area joins the chart, so name
        // and colour are set on the area as well.
        if (drawing.kind == ChartKind::area) {
            auto* area = new QAreaSeries(line);
            area->setName(line->name());
            if (series.color) area->setColor(qtColor(*series.color));
            shown = area;
        }
        view.addSeries(shown);
        shown->attachAxis(categories);
        shown->attachAxis(values);
    }
    // If every value is 0 the bounds coincide, and the range becomes 0 to 1 so that the axis has
    // some length.
    values->setRange(low, high > low ? high : low + 1);
    values->applyNiceNumbers();
    values->setLabelFormat("%g");
}

// A pie shows the first series only, and a chart without series is left empty.
void addPie(QChart& view, const model::Chart& chart, const ChartDrawing& drawing) {
    if (chart.series.empty()) return;
    const auto& first = chart.series.front();
    auto* pie = new QPieSeries;
    const QStringList categories = categoriesOf(chart);
    // A slice cannot be negative, so the size of the value counts: -30 and 70 take 30 and 70
    // percent of the circle.
    for (std::size_t i = 0; i < first.values.size(); ++i)
        pie->append(i < std::size_t(categories.size()) ? categories[int(i)] : QString(),
                    std::abs(pointValue(first.values, i)));
    if (drawing.kind == ChartKind::doughnut) pie->setHoleSize(0.45);
    view.addSeries(pie);
}

// Both axes carry numbers here, unlike in the other helpers, and the flag decides whether the
// points are joined.
void addScatter(QChart& view, const model::Chart& chart, bool lines) {
    auto* x = new QValueAxis;
    auto* y = new QValueAxis;
    view.addAxis(x, Qt::AlignBottom);
    view.addAxis(y, Qt::AlignLeft);
    // The bounds start at 0 to 1 and only widen, so a range is never empty, even without points. X
    // values 3 and 7 give 0 to 7.
    double lowX = 0, highX = 1, lowY = 0, highY = 1;
    for (const auto& series : chart.series) {
        QXYSeries* points = lines ? static_cast<QXYSeries*>(new QLineSeries)
                                  : static_cast<QXYSeries*>(new QScatterSeries);
        points->setName(QString::fromStdString(series.name));
        for (std::size_t i = 0; i < series.values.size(); ++i) {
            // A series without x values is placed at 1, 2, 3 and so on. One that has too few gets
            // 0 for the rest, through pointValue().
            const double px =
                series.xValues.empty() ? double(i + 1) : pointValue(series.xValues, i);
            const double py = pointValue(series.values, i);
            points->append(px, py);
            lowX = std::min(lowX, px), highX = std::max(highX, px);
            lowY = std::min(lowY, py), highY = std::max(highY, py);
        }
        if (series.color) points->setColor(qtColor(*series.color));
        view.addSeries(points);
        points->attachAxis(x);
        points->attachAxis(y);
    }
    x->setRange(lowX, highX);
    y->setRange(lowY, highY);
    x->applyNiceNumbers();
    y->applyNiceNumbers();
}

}  // namespace

// Many type numbers share one drawing. A text in the last member marks the drawing as a
// substitute, and chartPicture() prints it on the picture; an empty one means no caption.
ChartDrawing chartDrawingOf(int type) {
    using K = ChartKind;
    switch (type) {
        case 51:
        case 54:
        case 92:
        case 99:
        case 106:
        case -4100:
        case 98:
        case 105:
        case 112:
            return {K::column, false, false, {}};
        case 52:
        case 55:
        case 93:
        case 100:
        case 107:
            return {K::column, true, false, {}};
        case 53:
        case 56:
        case 94:
        case 101:
        case 108:
            return {K::column, true, true, {}};
        case 57:
        case 60:
        case 95:
        case 102:
        case 109:
            return {K::bar, false, false, {}};
        case 58:
        case 61:
        case 96:
        case 103:
        case 110:
            return {K::bar, true, false, {}};
        case 59:
        case 62:
        case 97:
        case 104:
        case 111:
            return {K::bar, true, true, {}};
        case 4:
        case 63:
        case 64:
        case 65:
        case 66:
        case 67:
        case -4101:
            return {K::line, false, false, {}};
        case 1:
        case 76:
        case 77:
        case -4098:
        case 78:
        case 79:
            return {K::area, false, false, {}};
        case 5:
        case 69:
        case -4102:
        case 70:
            return {K::pie, false, false, {}};
        case 68:
        case 71:
            return {K::pie, false, false, "pie of pie"};
        case -4120:
        case 80:
            return {K::doughnut, false, false, {}};
        case -4169:
        case 72:
        case 73:
        case 74:
        case 75:
            return {K::scatter, false, false, {}};
        case -4151:
        case 81:
        case 82:
            return {K::line, false, false, "radar"};
        case 83:
        case 84:
        case 85:
        case 86:
            return {K::area, false, false, "surface"};
        case 15:
        case 87:
            return {K::scatter, false, false, "bubble"};
        case 88:
        case 89:
        case 90:
        case 91:
            return {K::line, false, false, "stock"};
        // An unlisted number still gives a picture: 200 is drawn as columns with the caption
        // "chart of type 200, drawn as a column chart".
        default:
            return {K::column, false, false, "chart of type " + QString::number(type)};
    }
}

QPixmap chartPicture(const model::Chart& chart, QSize size) {
    // A pixmap with no width or height is null and cannot be painted on, so each side is at least
    // 1.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    picture.fill(Qt::white);
    const ChartDrawing drawing = chartDrawingOf(chart.chartType);
    QGraphicsScene scene;
    auto* view = new QChart;
    // The scene takes ownership of the chart and deletes it on return, along with the series and
    // axes the chart owns.
    scene.addItem(view);
    // An animated chart would be caught at the first step of its animation, since it is rendered
    // right away.
    view->setAnimationOptions(QChart::NoAnimation);
    view->setBackgroundRoundness(0);
    // The size must be set before the layout is activated below, because the layout divides up
    // this rectangle.
    view->setGeometry(0, 0, size.width(), size.height());
    switch (drawing.kind) {
        case ChartKind::column:
        case ChartKind::bar:
            addBars(*view, chart, drawing);
            break;
        case ChartKind::line:
        case ChartKind::area:
            addLines(*view, chart, drawing);
            break;
        case ChartKind::pie:
        case ChartKind::doughnut:
            addPie(*view, chart, drawing);
            break;
        case ChartKind::scatter:
            addScatter(*view, chart, chart.chartType != -4169);
            break;
    }
    // The application titles a chart of one series with the series' name.
    QString title = QString::fromStdString(chart.title);
    // The series name fills in only for an empty title: a title text is kept, and two or more
    // series leave it empty. Without hasTitle nothing is shown.
    if (chart.hasTitle && title.isEmpty() && chart.series.size() == 1)
        title = QString::fromStdString(chart.series.front().name);
    if (chart.hasTitle) view->setTitle(title);
    view->legend()->setVisible(chart.hasLegend);
    view->legend()->setAlignment(Qt::AlignRight);
    // The chart lays out its axes, labels and legend when the event loop
    // runs; a picture drawn at once needs that layout now.
    if (QGraphicsLayout* layout = view->layout()) layout->activate();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Source and target are the same rectangle, so one scene unit is one pixel and nothing is
    // scaled.
    scene.render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    // The caption is painted last, over the chart, in a strip near the bottom: at 300 by 200 it
    // starts at 6, 180 and measures 288 by 18. Bar and doughnut drawings never have a caption, so
    // the final choice below stands for column alone.
    if (!drawing.shownAs.isEmpty()) {
        painter.setPen(Qt::darkGray);
        painter.drawText(QRect(QPoint(6, size.height() - 20), QSize(size.width() - 12, 18)),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         drawing.shownAs + ", drawn as a " +
                             QString(drawing.kind == ChartKind::line      ? "line"
                                     : drawing.kind == ChartKind::area    ? "area"
                                     : drawing.kind == ChartKind::scatter ? "scatter"
                                     : drawing.kind == ChartKind::pie     ? "pie"
                                                                          : "column") +
                             " chart");
    }
    return picture;
}

}  // namespace app
