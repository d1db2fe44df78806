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

// The column titles of every titled grid (DBGridN over a DatasetModel) below
// `root`, by position, from the text table; a grid keeps them while its
// dataset is closed. The other columns of every grid over a DatasetModel take
// their field's title from the table (DatasetModel::setFieldTitles).
void placeGridTitles(QWidget& root, const TextTable& texts);
