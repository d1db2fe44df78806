#pragma once

#include <QStyle>

class QPainter;
class QStyleOption;

// Drawings of `style` kept as pictures and laid down again while what they
// show is the same: the platform's smoothed frames and tall fills are
// costly, and a window redraws them whenever anything beside them changes.
// Each returns false, drawing nothing, where a kept picture would not look
// the same (a painter turned, scaled, faded or blending otherwise, a screen
// of another pixel ratio, a pattern or gradient of the palette).

// A line edit's panel as `style` draws it, from a picture kept per size,
// state and palette: the platform's rounded, smoothed frame is costly to
// draw, and a form redraws each of its fields whenever one of them changes
// colour or text.
bool drawKeptLineEditPanel(const QStyle* style, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget);

// A scroll bar as `style` draws it, which covers its whole place: its tall
// fills would otherwise be shared out among threads on every paint of a
// list beside it.
bool drawKeptScrollBar(const QStyle* style, const QStyleOptionComplex* option, QPainter* painter,
                       const QWidget* widget);

// A list's column or row title (its panel and its text) as `style` draws
// it, which covers its whole place: a list shown anew or a row selected
// redraws every title of its header.
bool drawKeptHeader(const QStyle* style, const QStyleOption* option, QPainter* painter,
                    const QWidget* widget);
