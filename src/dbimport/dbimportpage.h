#pragma once

#include "core/importformats.h"

#include <QWidget>

class AppContext;
class ImportGridModel;
class PageShell;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;

// The DB Import page (tab32): loads an export file of another vehicle
// program into a grid, tests it and adds its records to the vehicle picked
// on the Main page, keeping a log of every import of the run.
class DbImportPage : public QWidget {
    Q_OBJECT
public:
    DbImportPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    QRadioButton* sa1 = nullptr;
    QRadioButton* sa2 = nullptr;
    QRadioButton* sd1 = nullptr;
    QRadioButton* sd2 = nullptr;
    QRadioButton* sd3 = nullptr;
    QPushButton* btnPart1 = nullptr;
    QLineEdit* importdbpath = nullptr;
    QTableView* importdb = nullptr;
    QComboBox* srcdateformat = nullptr;
    QComboBox* srcseparatorformat = nullptr;
    QComboBox* srcdecimalformat = nullptr;
    // Indexed by the buttons' numbers: btnT[1] ... btnT[6].
    QPushButton* btnT[7] = {};
    QPushButton* btnI[7] = {};
    QPlainTextEdit* importlog = nullptr;
    QProgressBar* importprogress = nullptr;

public slots:
    void sa1Change();
    void sa2Change();
    void sd1Change();
    void sd2Change();
    void btnPart1Click();

private:
    QWidget* buildSource();
    QWidget* buildFormats();
    QWidget* buildSteps();
    void sourceChanged();
    void test(int button);
    void import(int button);
    // The kind of file the radio buttons select.
    ImportKind selectedKind() const;
    FormatSettings readingFormats() const;
    void setStepButtons(bool enabled);
    void appendLog(const QStringList& lines);
    QString logFile() const;

    AppContext& app_;
    PageShell& shell_;
    ImportGridModel* grid_ = nullptr;
};
