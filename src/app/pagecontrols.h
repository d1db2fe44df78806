#pragma once

#include "ui/pageregistry.h"

#include <QStringList>

#include <vector>

class QWidget;

// The names the module table and the page registrations give to controls
// of the window, checked once the window has built its pages: a switch's
// step, its New button, a Home handler's Save and Cancel buttons, a button
// a page answers, a shortcut or a left-menu button that names no control of
// the right kind, or more than one, is a fault of the program, one line each
// (empty: none).
QStringList pageControlProblems(const std::vector<PageRegistration>& pages, const QWidget& window);
// The same, thrown as one EInvalidOperation.
void checkPageControls(const std::vector<PageRegistration>& pages, const QWidget& window);
