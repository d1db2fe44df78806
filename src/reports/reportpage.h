#pragma once

#include "data/readonlyquery.h"
#include "ui/leavablepage.h"

#include <QWidget>

class AppContext;
class Dataset;
class DatasetModel;
class FieldBinder;
class PageShell;
class QChartView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class ResultModel;

// The Report page (tab33): the stored reports the user owns and the public
// ones, edited, run into a result grid, charted, the chart saved as a JPEG
// picture and the result exported. A report runs on the query-only
// connection and only when it reads rows; only its owner or an
// administrator saves or deletes it.
class ReportPage : public QWidget, public LeavablePage {
    Q_OBJECT
public:
    ReportPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    ~ReportPage() override;

    QTableView* DBGrid43 = nullptr;
    QLineEdit* dbrepname = nullptr;
    QPlainTextEdit* dbrepnote = nullptr;
    QPlainTextEdit* dbrepcode = nullptr;
    QLabel* dbrepcreator = nullptr;
    QPushButton* btnRunReport = nullptr;
    QPushButton* btnCreateGraph = nullptr;
    QPushButton* btnSaveJPG = nullptr;
    QPushButton* btnSaveReport = nullptr;
    QPushButton* btnDeleteReport = nullptr;
    QPushButton* btnCancelReport = nullptr;
    QPushButton* btnRefreshReport = nullptr;
    QRadioButton* chartbar = nullptr;
    QRadioButton* chartline = nullptr;
    QRadioButton* chartpie = nullptr;
    QCheckBox* showlegend = nullptr;
    QTableView* DBGrid44 = nullptr;
    QMenu* ReportResult = nullptr;
    QChartView* Chart2 = nullptr;

    // The list holds the user's own reports and the public ones.
    void LoadReportList();

    bool saveEnabled(const QString& saveButton) const override;
    void cancel(const QString& cancelButton) override;

public slots:
    void DBGrid43CellClick();
    void btnRunReportClick();
    void btnCreateGraphClick();
    void showlegendChange();
    void btnSaveJPGClick();
    void MenuItem3Click();
    void btnSaveReportClick();
    void btnDeleteReportClick();
    void btnCancelReportClick();
    void btnRefreshReportClick();

private:
    void build();
    void setRecordButtons(bool enabled);
    void showRecord();
    // The current report's owner may be changed by the logged-in user.
    bool ownerGranted(const char* textId);
    // The fenced connection a stored report runs on, for the logged-in user.
    Connection& fenced();

    AppContext& app_;
    Dataset& tblReport_;
    Dataset& statistics_;
    DatasetModel* listModel_ = nullptr;
    FieldBinder* binder_ = nullptr;
    ResultModel* result_ = nullptr;
    QueryOnlyConnection readOnly_;
    int listener_ = 0;
};
