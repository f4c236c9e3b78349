#pragma once

#include <QIcon>
#include <QTabWidget>
#include <vector>

namespace spreadsheet {
struct RibbonTab;
}

namespace app {

// The add-in's ribbon tabs as the application built them from its XML: per
// group a row of large buttons over the group's label.
class RibbonBar : public QTabWidget {
    Q_OBJECT
public:
    RibbonBar(const std::vector<spreadsheet::RibbonTab>& tabs, QWidget* parent);

signals:
    // The button with this id was pressed.
    void pressed(const QString& id);
};

// The picture of a button by the name its XML gives: one of the toolkit's own
// icons where one fits, else a drawn tile with the label's first letter.
QIcon ribbonIcon(const std::string& imageName, const std::string& label);

}  // namespace app
