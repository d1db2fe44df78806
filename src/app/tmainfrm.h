#pragma once

#include <QMainWindow>

// The main window. It holds the login panel, the ribbon, the left menu, the
// status bar and the module pages; it only switches pages, the pages do the work.
class Tmainfrm : public QMainWindow {
    Q_OBJECT
public:
    explicit Tmainfrm(QWidget* parent = nullptr);
};
