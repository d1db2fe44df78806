#pragma once

#include <QWidget>

class AppContext;
class PageShell;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The About page (tab7): the application's name, its picture, the version
// of the program and of the open database, and a short release note.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    AboutPage(AppContext& app, PageShell& shell);
    AppContext& app() const { return app_; }

    QPushButton* btnHome5 = nullptr;
    QLabel* lblAppName = nullptr;
    QLabel* picAbout = nullptr;
    QLabel* ver = nullptr;   // the program's version, set by the window
    QLabel* dbver = nullptr; // the database's version, set by the window
    QPlainTextEdit* releasenote = nullptr;

private:
    AppContext& app_;
};
