#pragma once

namespace vellumax {

class Addin;

// The dialog that extracts the text a tree shows (resource 31690), run modally.
void runExtractTextDialog(Addin& addin);
// Copies curTree, to the depth it is expanded, into the first sheet of a new workbook.
void extractDisplayedText(Addin& addin);

}  // namespace vellumax
