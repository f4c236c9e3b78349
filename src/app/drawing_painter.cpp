/*
 * Paints a sheet's floating drawings over its cells. paintDrawings walks the shapes in order, has
 * drawingRect turn each shown one's anchors or position into widget pixels, skips those outside
 * the area, and hands the rest to the painter for their kind. Decoded pictures and finished charts
 * come from the caller's DrawingCache, which has to live from one paint to the next to be of use.
 * Selection handles come last, above all drawings.
 */
#include "app/drawing_painter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <algorithm>
#include <cmath>
#include <functional>

#include "app/cell_look.h"
#include "app/chart_picture.h"
#include "platform/excel/constants.h"
#include "spreadsheet/sheet_geometry.h"

namespace app {
namespace {

namespace model = spreadsheet::model;

constexpr int kHandleSize = 7;
constexpr QColor kHandleFrame(90, 90, 90);

// Converts points, 72 to the inch, to pixels at 96 to the inch: 9 points give 12 pixels, and 10
// points give 13.33, rounded to 13.
int pixels(double points) { return int(std::lround(points * 4 / 3)); }

// The offsets are held within their cell, as the engine holds them.
QPoint anchorPoint(const model::CellAnchor& anchor, const SheetLayout& layout) {
    const auto& sheet = layout.sheet();
    // Anchors count columns and rows from 0, the layout and the geometry functions from 1.
    const int column = anchor.column + 1, row = anchor.row + 1;
    return {
        layout.columnX(column) + pixels(std::clamp(anchor.columnOffset, 0.0,
                                                   spreadsheet::columnWidthPoints(sheet, column))),
        layout.rowY(row) +
            pixels(std::clamp(anchor.rowOffset, 0.0, spreadsheet::rowHeightPoints(sheet, row)))};
}

// A regular polygon or star of the shape's box, from the top, clockwise.
QPolygonF polygon(const QRectF& box, int corners, double inner = 1) {
    QPolygonF points;
    const int steps = inner < 1 ? corners * 2 : corners;
    for (int i = 0; i < steps; ++i) {
        // Starts at the top; since y grows downwards, a growing angle runs clockwise.
        const double angle = -M_PI / 2 + 2 * M_PI * i / steps;
        const double radius = inner < 1 && i % 2 ? inner : 1;
        points << QPointF(box.center().x() + radius * box.width() / 2 * std::cos(angle),
                          box.center().y() + radius * box.height() / 2 * std::sin(angle));
    }
    return points;
}

QPainterPath outlineOf(const std::string& geometry, const QRectF& r) {
    QPainterPath path;
    const double w = r.width(), h = r.height();
    // Maps fractions of the box to its coordinates, so that (0, 0) is the top left corner and (1,
    // 1) the bottom right.
    const auto at = [&](double x, double y) { return QPointF(r.left() + x * w, r.top() + y * h); };
    if (geometry == "ellipse") {
        path.addEllipse(r);
    } else if (geometry == "roundRect") {
        path.addRoundedRect(r, std::min(w, h) / 6, std::min(w, h) / 6);
    } else if (geometry == "triangle") {
        path.addPolygon(QPolygonF{at(0.5, 0), at(1, 1), at(0, 1), at(0.5, 0)});
    } else if (geometry == "rtTriangle") {
        path.addPolygon(QPolygonF{at(0, 0), at(1, 1), at(0, 1), at(0, 0)});
    } else if (geometry == "diamond") {
        path.addPolygon(QPolygonF{at(0.5, 0), at(1, 0.5), at(0.5, 1), at(0, 0.5), at(0.5, 0)});
    } else if (geometry == "parallelogram") {
        path.addPolygon(QPolygonF{at(0.25, 0), at(1, 0), at(0.75, 1), at(0, 1), at(0.25, 0)});
    } else if (geometry == "trapezoid") {
        path.addPolygon(QPolygonF{at(0.2, 0), at(0.8, 0), at(1, 1), at(0, 1), at(0.2, 0)});
    } else if (geometry == "pentagon" || geometry == "hexagon" || geometry == "octagon") {
        path.addPolygon(polygon(r, geometry == "pentagon" ? 5 : geometry == "hexagon" ? 6 : 8));
        path.closeSubpath();
    } else if (geometry.starts_with("star")) {
        // The number after "star" gives the points: "star5" has five. A name without a number
        // reads as 0 and is raised to four.
        path.addPolygon(polygon(r, std::max(4, std::atoi(geometry.c_str() + 4)), 0.4));
        path.closeSubpath();
    } else if (geometry == "rightArrow" || geometry == "leftArrow") {
        QPolygonF arrow{at(0, 0.25), at(0.6, 0.25), at(0.6, 0),  at(1, 0.5),
                        at(0.6, 1),  at(0.6, 0.75), at(0, 0.75), at(0, 0.25)};
        // Mirrors the right arrow about the vertical centre line. In a box from 0 to 100 the tip
        // moves from 100 to 0 and the base of the head from 60 to 40.
        if (geometry == "leftArrow")
            for (QPointF& p : arrow) p.setX(2 * r.center().x() - p.x());
        path.addPolygon(arrow);
    } else if (geometry == "upArrow" || geometry == "downArrow") {
        QPolygonF arrow{at(0.25, 1), at(0.25, 0.4), at(0, 0.4),  at(0.5, 0),
                        at(1, 0.4),  at(0.75, 0.4), at(0.75, 1), at(0.25, 1)};
        if (geometry == "downArrow")
            for (QPointF& p : arrow) p.setY(2 * r.center().y() - p.y());
        path.addPolygon(arrow);
    } else if (geometry.find("allout") != std::string::npos) {
        // The name is searched without its first letter so that both "Callout" and "callout"
        // match. The tip of the tail, at 1.15, lies below the box: 15 pixels under one that is 100
        // high.
        path.addPolygon(QPolygonF{at(0, 0), at(1, 0), at(1, 0.8), at(0.45, 0.8), at(0.2, 1.15),
                                  at(0.25, 0.8), at(0, 0.8), at(0, 0)});
    } else {
        // Geometries not named above are drawn as their plain box.
        path.addRect(r);
    }
    return path;
}

void paintShape(QPainter& painter, const model::Shape& shape, const QRect& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool line = shape.type == excel::shapeType::line || shape.geometry == "line" ||
                      shape.geometry.find("Connector") != std::string::npos;
    // The width is converted from points to pixels and held at 1 or more, so a hairline stays
    // visible: 3 points give 4 pixels. A shape without a line colour gets no outline.
    QPen pen = shape.lineColor
                   ? QPen(qtColor(*shape.lineColor), std::max(1.0, shape.lineWidth * 4 / 3))
                   : QPen(Qt::NoPen);
    painter.setPen(pen);
    if (line) {
        painter.drawLine(box.topLeft(), box.bottomRight());
    } else {
        painter.setBrush(shape.fillColor ? QBrush(qtColor(*shape.fillColor)) : QBrush(Qt::NoBrush));
        // The inset of half a pixel puts the path on pixel centres, so a one-pixel outline at a
        // straight edge fills whole pixels instead of blurring over two.
        painter.drawPath(outlineOf(shape.geometry, QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
    if (!shape.text.empty()) {
        painter.setPen(qtColor(shape.textColor));
        painter.setFont(qtCellFont("Calibri", 11, false, false));
        const bool textBox = shape.type == excel::shapeType::textBox;
        painter.drawText(
            box.adjusted(5, 3, -5, -3),
            Qt::TextWordWrap | (textBox ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter),
            QString::fromStdString(shape.text));
    }
    painter.restore();
}

// A form control as the platform's own control of that kind.
void paintControl(QPainter& painter, const model::Shape& shape, const QRect& box) {
    QStyle* style = QApplication::style();
    // A control without text of its own shows its name.
    const QString text = QString::fromStdString(shape.text.empty() ? shape.name : shape.text);
    painter.save();
    painter.setFont(qtCellFont("Tahoma", 8, false, false));
    switch (shape.formControlType) {
        case excel::formControlType::button: {
            QStyleOptionButton option;
            option.rect = box;
            option.text = text;
            option.state = QStyle::State_Enabled | QStyle::State_Raised;
            style->drawControl(QStyle::CE_PushButton, &option, &painter);
            break;
        }
        case excel::formControlType::checkBox:
        case excel::formControlType::optionButton: {
            QStyleOptionButton option;
            option.rect = box;
            option.text = text;
            option.state = QStyle::State_Enabled | QStyle::State_Off;
            style->drawControl(shape.formControlType == excel::formControlType::checkBox
                                   ? QStyle::CE_CheckBox
                                   : QStyle::CE_RadioButton,
                               &option, &painter);
            break;
        }
        case excel::formControlType::dropDown: {
            QStyleOptionComboBox option;
            option.rect = box;
            option.state = QStyle::State_Enabled;
            style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter);
            break;
        }
        case excel::formControlType::scrollBar: {
            QStyleOptionSlider option;
            option.rect = box;
            // The longer side gives the direction; a square box counts as vertical.
            option.orientation = box.width() > box.height() ? Qt::Horizontal : Qt::Vertical;
            option.maximum = 100;
            option.pageStep = 10;
            // The style reads the direction from the state flags as well as from the orientation,
            // so the two have to agree.
            option.state = QStyle::State_Enabled |
                           (option.orientation == Qt::Horizontal ? QStyle::State_Horizontal
                                                                 : QStyle::State_None);
            style->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
            break;
        }
        case excel::formControlType::spinner: {
            QStyleOptionSpinBox option;
            option.rect = box;
            option.state = QStyle::State_Enabled;
            // Limits the spin box to its two arrows, as a spinner has no edit field.
            option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
            option.frame = false;
            style->drawComplexControl(QStyle::CC_SpinBox, &option, &painter);
            break;
        }
        case excel::formControlType::groupBox:
            painter.setPen(Qt::darkGray);
            // The frame starts 6 pixels down so that its top edge runs behind the caption. The
            // white patch then breaks that edge, and the caption is drawn on it with 2 pixels to
            // spare at either end, which is why the order is frame, patch, text.
            painter.drawRect(box.adjusted(0, 6, -1, -1));
            painter.fillRect(QRect(box.left() + 6, box.top(),
                                   painter.fontMetrics().horizontalAdvance(text) + 4, 12),
                             Qt::white);
            painter.setPen(Qt::black);
            painter.drawText(box.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
            break;
        case excel::formControlType::label:
            painter.setPen(Qt::black);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
            break;
        default:  // list and edit boxes: a sunken white field
            painter.fillRect(box, Qt::white);
            painter.setPen(Qt::darkGray);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            break;
    }
    painter.restore();
}

void paintPicture(QPainter& painter, const model::Shape& shape, const QRect& box,
                  DrawingCache& cache) {
    // The pixmap is null both for a shape without picture data and for data Qt cannot decode; the
    // two share the placeholder below.
    const QPixmap& picture = cache.picture(shape);
    if (!picture.isNull()) {
        painter.drawPixmap(box, picture);
        return;
    }
    // Formats the program cannot read (metafiles) show as their frame and name.
    painter.fillRect(box, QColor(245, 245, 245));
    painter.setPen(Qt::gray);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, QString::fromStdString(shape.name));
}

// Condenses the chart's type, title, flags and series into one number, by which
// DrawingCache::chart notices a change without keeping a copy of the data. The mixing depends on
// order, so swapped values normally give another number. A property that is to cause a redraw has
// to be mixed in here.
std::size_t signatureOf(const model::Chart& chart) {
    std::size_t seed = std::hash<int>{}(chart.chartType);
    const auto mix = [&seed](std::size_t value) {
        seed ^= value + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    };
    mix(std::hash<std::string>{}(chart.title));
    // Packs the two flags into a number from 0 to 3, a different one for each combination.
    mix(chart.hasTitle * 2 + chart.hasLegend);
    for (const auto& series : chart.series) {
        mix(std::hash<std::string>{}(series.name));
        for (double value : series.values) mix(std::hash<double>{}(value));
        for (const auto& category : series.categories) mix(std::hash<std::string>{}(category));
    }
    return seed;
}

}  // namespace

QRect drawingRect(const model::Shape& shape, const SheetLayout& layout) {
    // Placed by the cells where the shape follows them, so that frozen panes
    // and scrolling place it as they place its cells.
    const model::Box& box = shape.box;
    // A free-floating shape is measured from the corner of cell A1; the others start at their
    // anchor cell. With moveAndSize the second anchor sets the size too, so the shape grows with
    // its cells, while the rest keep the size of their box.
    const QPoint topLeft =
        shape.placement == model::Placement::freeFloating
            ? QPoint(layout.columnX(1) + pixels(box.left), layout.rowY(1) + pixels(box.top))
            : anchorPoint(shape.from, layout);
    if (shape.placement == model::Placement::moveAndSize)
        return QRect(topLeft, anchorPoint(shape.to, layout) - QPoint(1, 1));
    return QRect(topLeft, QSize(pixels(box.width), pixels(box.height)));
}

const QPixmap& DrawingCache::picture(const model::Shape& shape) {
    static const QPixmap none;
    if (!shape.pictureData) return none;
    Picture& entry = pictures_[shape.pictureData.get()];
    // The key is an address, which other data may occupy once the first is freed. The weak pointer
    // tells the two apart without keeping the bytes alive. Data that fails to decode leaves a null
    // pixmap and is not tried again.
    if (entry.data.lock() != shape.pictureData) {
        entry.data = shape.pictureData;
        entry.pixmap = QPixmap::fromImage(
            QImage::fromData(reinterpret_cast<const uchar*>(shape.pictureData->data()),
                             int(shape.pictureData->size())));
    }
    return entry.pixmap;
}

const QPixmap& DrawingCache::chart(const model::Chart& chart, QSize size) {
    // References into a std::map survive later insertions, so the returned pixmap stays valid
    // while other charts are added. A redraw of the same chart overwrites it in place.
    Chart& entry = charts_[&chart];
    const std::size_t signature = signatureOf(chart);
    if (entry.size != size || entry.signature != signature || entry.pixmap.isNull()) {
        entry.size = size;
        entry.signature = signature;
        entry.pixmap = chartPicture(chart, size);
        ++chartsDrawn_;
    }
    return entry.pixmap;
}

void paintSelectionHandles(QPainter& painter, const QRect& box) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kHandleFrame);
    painter.setBrush(Qt::white);
    for (int x : {box.left(), box.center().x(), box.right()})
        for (int y : {box.top(), box.center().y(), box.bottom()}) {
            // Three by three positions less the centre leave the eight handles.
            if (x == box.center().x() && y == box.center().y()) continue;
            painter.drawRect(
                QRect(x - kHandleSize / 2, y - kHandleSize / 2, kHandleSize, kHandleSize));
        }
    painter.restore();
}

void paintDrawings(QPainter& painter, const model::Sheet& sheet, const SheetLayout& layout,
                   const QRect& area, DrawingCache& cache) {
    // Links shapes to their charts for this one paint, so the loop can tell a chart by its shape.
    // Chart objects without a shape are not drawn.
    std::map<const model::Shape*, const model::Chart*> charts;
    for (const auto& object : sheet.chartObjects)
        if (object->shape) charts[object->shape.get()] = &object->chart;
    const auto selected = sheet.selectedShape.lock();
    painter.save();
    painter.setClipRect(area);
    QRect selectedBox;
    for (const auto& shape : sheet.shapes) {
        if (!shape->visible || shape->type == excel::shapeType::comment) continue;
        const QRect box = drawingRect(*shape, layout);
        if (box.isEmpty() || !box.intersects(area)) continue;
        // Kept for after the loop, so that later shapes cannot cover the handles. It stays null
        // when the selected shape is hidden or out of view.
        if (shape == selected) selectedBox = box;
        // The chart test comes first, so a shape that carries a chart is drawn as one whatever its
        // type says. The pixmap is made at the box's size and needs no scaling.
        if (auto chart = charts.find(shape.get()); chart != charts.end()) {
            painter.drawPixmap(box.topLeft(), cache.chart(*chart->second, box.size()));
            painter.setPen(QColor(190, 190, 190));
            painter.drawRect(box.adjusted(0, 0, -1, -1));
        } else if (shape->type == excel::shapeType::picture ||
                   shape->type == excel::shapeType::linkedPicture) {
            paintPicture(painter, *shape, box, cache);
        } else if (shape->type == excel::shapeType::formControl) {
            paintControl(painter, *shape, box);
        } else if (shape->type != excel::shapeType::group) {
            paintShape(painter, *shape, box);
        }
    }
    if (!selectedBox.isNull()) paintSelectionHandles(painter, selectedBox);
    painter.restore();
}

}  // namespace app
