#pragma once

struct DesignCaptions;
class TextTable;
class QWidget;

// Where the texts of a language land in the window's widgets.

// The design captions of the labels, buttons, check boxes, group titles,
// page tabs, list entries and grid column titles below `root`, except those
// below `skip` (the ribbon places its own). The first time a control's caption is translated its
// English text is kept on the control, so a switch back to English restores it; a text the program
// has put there since the last switch counts as its new English text and stays.
void placeDesignCaptions(QWidget& root, const QWidget& skip, const DesignCaptions& captions);

// The column titles of every grid over a DatasetModel below `root` in the
// table's current language: the titles each grid pairs with its fields
// (DatasetModel::setColumnTitles), and for its other columns their field's
// title (DatasetModel::setFieldTitles). A column fitted to a shorter title
// widens to show the new one whole.
void placeGridTitles(QWidget& root, const TextTable& texts);
