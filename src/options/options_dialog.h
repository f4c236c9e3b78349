#pragma once

namespace ui {
class Dialog;
struct DrawListItem;
}  // namespace ui

namespace vellumax {

class Addin;

// The modal options dialog, opened on the page option 9008 names.
void showOptionsDialog(Addin& addin);

// Sets every connected check box from its option, and the version text.
void loadOptionPages(Addin& addin, ui::Dialog& dialog);
// Reads every connected check box into its option and applies the options to the pane.
void applyOptionPages(Addin& addin, ui::Dialog& dialog);
// Draws one item of the page list: the page's picture (selected, under the mouse or plain) with
// its label over it.
void drawPageListItem(const ui::DrawListItem& item);

}  // namespace vellumax
