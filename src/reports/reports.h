#pragma once

namespace ui {
class Dialog;
}

namespace vellumax {

class Addin;

// What the reports keep while the add-in is loaded.
struct ReportState {
    // The summary report type chosen last: preselected when the dialog opens.
    int lastSelected = 0;
};

// The dialog that extracts the text a tree shows (resource 31690), run modally.
void runExtractTextDialog(Addin& addin);
// Copies curTree, to the depth it is expanded, into the first sheet of a new workbook.
void extractDisplayedText(Addin& addin);

// The dialog that generates a summary report (resource 18673), run modally.
void runSummaryReportDialog(Addin& addin);

// The dialog that makes an index sheet (resource 31691), run modally.
void runIndexSheetDialog(Addin& addin);
// The 1-based position of the last worksheet named "_Interactive Index Sheet" in the workbook
// chosen in the dialog, 0 when there is none; sets the dialog's detection text to match.
int findIndexSheet(Addin& addin, ui::Dialog& dialog);

}  // namespace vellumax
