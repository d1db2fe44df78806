/*
 * Builds the page that shows the program's name, its icon and the versions of the program and of
 * SQLite. Everything happens in the constructor, which stacks the widgets from top to bottom; it
 * leaves the Home button unconnected and takes the shell argument without using it.
 */
#include "maker/aboutpage.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QVBoxLayout>

#include <sqlite3.h>

AboutPage::AboutPage(AppContext& app, PageShell& /*shell*/) : app_(app) {
    setObjectName(QStringLiteral("tab7"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnHome5 = new QPushButton(QStringLiteral("Main"), this);
    btnHome5->setObjectName(QStringLiteral("btnHome5"));
    top->addWidget(btnHome5);
    top->addStretch(1);
    column->addLayout(top);

    lblAppName = new QLabel(QStringLiteral("Rodavo - Vehicle and Fleet Management"), this);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    QFont title = lblAppName->font();
    title.setBold(true);
    // Relative to the label's own size, so the title follows the system font: 9 points become 17.
    title.setPointSize(title.pointSize() + 8);
    lblAppName->setFont(title);
    lblAppName->setAlignment(Qt::AlignCenter);
    column->addWidget(lblAppName);

    picAbout = new QLabel(this);
    picAbout->setObjectName(QStringLiteral("picAbout"));
    picAbout->setAlignment(Qt::AlignCenter);
    // Without an application icon the style's computer icon is used, so the picture is not left
    // blank.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_ComputerIcon)
                           : QApplication::windowIcon();
    picAbout->setPixmap(icon.pixmap(96, 96));
    column->addWidget(picAbout);

    // These two labels are created without text, and the constructor does not fill them.
    ver = new QLabel(this);
    ver->setObjectName(QStringLiteral("ver"));
    ver->setAlignment(Qt::AlignCenter);
    dbver = new QLabel(this);
    dbver->setObjectName(QStringLiteral("dbver"));
    dbver->setAlignment(Qt::AlignCenter);
    column->addWidget(ver);
    column->addWidget(dbver);

    releasenote = new QPlainTextEdit(this);
    releasenote->setObjectName(QStringLiteral("releasenote"));
    releasenote->setReadOnly(true);
    // Both values go into a single arg() call, which replaces the place markers in one pass.
    // sqlite3_libversion() reports the library in use at run time, which can differ from the
    // header compiled against.
    releasenote->setPlainText(
        QStringLiteral("Version %1\nDatabase: SQLite3 WAL (%2) ")
            .arg(QStringLiteral(RODAVO_VERSION), QString::fromLatin1(sqlite3_libversion())));
    QTextCursor all(releasenote->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    all.mergeBlockFormat(centred);
    releasenote->setMaximumHeight(120);
    column->addWidget(releasenote);
    column->addStretch(1);
}
