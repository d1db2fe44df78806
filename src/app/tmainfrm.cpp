#include "app/tmainfrm.h"

Tmainfrm::Tmainfrm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("mainfrm"));
    setWindowTitle(QStringLiteral("Rodavo"));
    resize(1280, 1024);
}
