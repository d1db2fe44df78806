#include "app/tmainfrm.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Rodavo"));
    Tmainfrm mainfrm;
    mainfrm.show();
    return QApplication::exec();
}
