#pragma once

#include "base/databasebackup.h"

struct FormatSettings;
class QAction;
class QLabel;
class QLayout;
class QProgressBar;
class QToolBar;
class TextTable;

// The progress display of a running backup: the bar `DBprogress` on the main
// window's toolbar (0 to 100, its value shown as text) and the labels
// `lbpagecount`, `lbremaining` and `lbbackup` on the Administration page, all
// hidden while no backup runs. The bar shows the share already copied; the
// labels give the pages still to copy, the total and the share still to copy
// in percent. Texts come from the text table at the moment of each report,
// numbers through FormatFloat.
//
// The widgets belong to the toolbar and to the widget of `labelsLayout`; the
// display must not outlive them.
class BackupProgress final : public BackupDisplay {
public:
    BackupProgress(QToolBar& toolbar, QLayout& labelsLayout, const TextTable& texts,
                   const FormatSettings& formats);

    void showBackup() override;
    void OnBackupProgress(int remaining, int pageCount) override;
    void hideBackup() override;

    QProgressBar& DBprogress() const { return *bar_; }
    QLabel& lbpagecount() const { return *pageCount_; }
    QLabel& lbremaining() const { return *remaining_; }
    QLabel& lbbackup() const { return *percent_; }

private:
    void setShown(bool shown);

    const TextTable& texts_;
    const FormatSettings& formats_;
    QProgressBar* bar_;
    QAction* barAction_; // a toolbar shows and hides its widgets through their actions
    QLabel* pageCount_;
    QLabel* remaining_;
    QLabel* percent_;
};
