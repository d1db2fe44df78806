#pragma once

#include <QStyle>

class QPainter;
class QStyleOption;

// A line edit's panel as `style` draws it, from a picture kept per size,
// state and palette: the platform's rounded, smoothed frame is costly to
// draw, and a form redraws each of its fields whenever one of them changes
// colour or text. Returns false, drawing nothing, where a kept picture would
// not look the same (a painter turned, scaled, faded or blending otherwise,
// a screen of another pixel ratio, a panel of a pattern or gradient).
bool drawKeptLineEditPanel(const QStyle* style, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget);
