// Opens one file of the attack corpus in an engine that already holds a
// changed workbook, and prints what happened: "refused: TEXT", or "read" and
// what saving it again gave. Exits 3 when the open workbook changed.
// Usage: attack_check FILE SCRATCH_FOLDER

#include <iostream>
#include <string>

#include "platform/excel/error.h"
#include "platform/excel/excel.h"
#include "spreadsheet/application.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: attack_check FILE SCRATCH_FOLDER\n";
        return 2;
    }
    auto app = spreadsheet::Application::create();
    auto kept = app->workbooks()->add();
    kept->worksheets()->item(1)->range("A1")->setValue(42.0);
    const std::string keptName = kept->name();
    try {
        auto book = app->workbooks()->open(argv[1]);
        std::cout << "read";
        try {
            const std::string copy = std::string(argv[2]) + "/again.xlsx";
            book->saveAs(copy);
            book->close();
            app->workbooks()->open(copy)->close();
            std::cout << ", saved and read again\n";
        } catch (const excel::Error& e) {
            std::cout << ", save refused: " << e.detail() << '\n';
            book->close();
        }
    } catch (const excel::Error& e) {
        std::cout << "refused: " << e.detail() << '\n';
    }
    const bool unchanged =
        app->workbooks()->count() == 1 && app->activeWorkbook()->name() == keptName &&
        !kept->saved() && kept->worksheets()->item(1)->range("A1")->value() == excel::Variant(42.0);
    if (!unchanged) std::cout << "the workbook already open changed\n";
    return unchanged ? 0 : 3;
}
