/*
 * Builds the ribbon once, in the constructor, as nested widgets: a page per tab, a frame per
 * group, a tool button per button. The texts and ids are copied into the widgets, and a click
 * comes out as the pressed signal with the button's id. Each button's icon comes from ribbonIcon,
 * which picks a hand-drawn picture, a style icon or a lettered tile by the image name.
 */
#include "app/ribbon_bar.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "spreadsheet/custom_ui.h"

namespace app {
namespace {

constexpr int kIconSize = 32;

QString qtText(const std::string& text) { return QString::fromStdString(text); }

QIcon drawnTile(const std::string& label) {
    QPixmap pixmap(kIconSize, kIconSize);
    // A new pixmap has undefined content, so it is cleared before drawing; this also leaves the
    // corners around the rounded tile transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(60, 110, 170));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, kIconSize - 4, kIconSize - 4), 5, 5);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(kIconSize / 2);
    painter.setFont(font);
    // Only the first letter is drawn, in upper case: "sort" gives "S". An empty label leaves a
    // plain tile.
    painter.drawText(pixmap.rect(), Qt::AlignCenter, qtText(label).left(1).toUpper());
    return QIcon(pixmap);
}

// A yellow star, for the favorites.
QIcon drawnStar() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart, alternate between the tips at radius 14 and the notches at
        // radius 6. The first lies at 90 degrees, and since y grows downwards the sine is
        // subtracted: 17 - 14 puts the top tip at (16, 3).
        const double radius = i % 2 == 0 ? 14.0 : 6.0;
        const double angle = M_PI / 2 + i * M_PI / 5;
        star << QPointF(16 + radius * std::cos(angle), 17 - radius * std::sin(angle));
    }
    painter.setPen(QPen(QColor(170, 120, 0), 1.5));
    painter.setBrush(QColor(250, 200, 40));
    painter.drawPolygon(star);
    return QIcon(pixmap);
}

// A window with its pane folded away, for hiding and showing the pane.
QIcon drawnHiddenPane() {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(50, 50, 50), 1.5));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(3, 5, 26, 22));
    // The strip starts 0.75 inside the frame, half the width of the 1.5 pen, so that it meets the
    // outline without painting over it: 3 + 0.75 on the left, and 3.75 + 24.5 = 28.25 = 29 - 0.75
    // on the right.
    painter.fillRect(QRectF(3.75, 5.75, 24.5, 4), QColor(60, 110, 170));
    painter.fillRect(QRectF(21, 10, 7, 16), QColor(200, 200, 200));
    return QIcon(pixmap);
}

}  // namespace

QIcon ribbonIcon(const std::string& imageName, const std::string& label) {
    // What each picture of the add-in's tab shows, in the toolkit's own icons.
    static const std::map<std::string, QStyle::StandardPixmap> kIcons{
        {"HeaderFooterHeaderGallery", QStyle::SP_FileDialogDetailedView},
        {"OutlineHideDetail", QStyle::SP_FileDialogContentsView},
        {"ViewFullScreenView", QStyle::SP_DirHomeIcon},
        {"HeaderFooterSheetNameInsert", QStyle::SP_FileDialogListView},
        {"HeaderFooterCurrentTimeInsert", QStyle::SP_BrowserReload},
        {"ListSynchronize", QStyle::SP_ArrowForward},
        {"AdvancedFileProperties", QStyle::SP_FileDialogInfoView},
        {"FileProperties", QStyle::SP_MessageBoxQuestion},
    };
    // The two drawn pictures are handled before the table, which has no entry for them; a name
    // found in neither place falls back to the tile, so a button always gets an icon request
    // answered from its label.
    if (imageName == "FunctionsRecentlyUsedtInsertGallery") return drawnStar();
    if (imageName == "WindowHide") return drawnHiddenPane();
    auto found = kIcons.find(imageName);
    if (found == kIcons.end()) return drawnTile(label);
    // The icon belongs to the application's current style, so a QApplication must exist by the
    // time this is called.
    return QApplication::style()->standardIcon(found->second);
}

RibbonBar::RibbonBar(const std::vector<spreadsheet::RibbonTab>& tabs, QWidget* parent)
    : QTabWidget(parent) {
    setObjectName("ribbon");
    setDocumentMode(true);
    for (const auto& tab : tabs) {
        auto* page = new QWidget(this);
        page->setObjectName(qtText(tab.id));
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(2);
        for (const auto& group : tab.groups) {
            auto* box = new QFrame(page);
            box->setObjectName(qtText(group.id));
            box->setFrameShape(QFrame::StyledPanel);
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(3, 2, 3, 1);
            column->setSpacing(0);
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(1);
            for (const auto& button : group.buttons) {
                auto* tool = new QToolButton(box);
                // The ids become object names, by which a tab's page, a group's frame or a button
                // can be found with findChild.
                tool->setObjectName(qtText(button.id));
                tool->setText(qtText(button.label));
                tool->setIcon(ribbonIcon(button.imageMso, button.label));
                // Only the exact size "large" gives a 32 pixel icon with the text beneath; any
                // other value, an empty one included, gives a 16 pixel icon with the text beside
                // it.
                const bool large = button.size == "large";
                tool->setIconSize(large ? QSize(kIconSize, kIconSize) : QSize(16, 16));
                tool->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon
                                               : Qt::ToolButtonTextBesideIcon);
                tool->setAutoRaise(true);
                // The id is captured as a copy, because the loop's button may be gone by the time
                // of the click.
                connect(tool, &QToolButton::clicked, this,
                        [this, id = qtText(button.id)] { emit pressed(id); });
                buttons->addWidget(tool);
            }
            // The button row was made without a parent; adding it here hands it to the column's
            // layout, which then owns it.
            column->addLayout(buttons);
            auto* label = new QLabel(qtText(group.label), box);
            label->setAlignment(Qt::AlignCenter);
            column->addWidget(label);
            row->addWidget(box);
        }
        // The stretch takes up the spare width, so the groups stay together at the left instead of
        // spreading over the page.
        row->addStretch(1);
        addTab(page, qtText(tab.label));
    }
}

}  // namespace app
