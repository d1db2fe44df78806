/*
 * Shows how far a backup has come, on a toolbar bar and three labels that the constructor creates
 * hidden. showBackup puts the bar back to 0 and reveals everything, each progress report rewrites
 * the bar and the labels, and hideBackup only hides them. Because showBackup does not touch the
 * label texts, they keep the previous backup's figures until the first new report arrives.
 */
#include "app/backupprogress.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "core/numberformat.h"
#include "data/backup.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QToolBar>

namespace {

QLabel* newLabel(const char* name, QLayout& layout) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->hide();
    layout.addWidget(label);
    return label;
}

} // namespace

BackupProgress::BackupProgress(QToolBar& toolbar, QLayout& labelsLayout, const TextTable& texts,
                               const FormatSettings& formats)
    : texts_(texts), formats_(formats), bar_(new QProgressBar) {
    bar_->setObjectName(QStringLiteral("DBprogress"));
    bar_->setRange(0, 100);
    bar_->setTextVisible(true);
    barAction_ = toolbar.addWidget(bar_);
    barAction_->setVisible(false);
    pageCount_ = newLabel("lbpagecount", labelsLayout);
    remaining_ = newLabel("lbremaining", labelsLayout);
    percent_ = newLabel("lbbackup", labelsLayout);
}

void BackupProgress::setShown(bool shown) {
    barAction_->setVisible(shown);
    pageCount_->setVisible(shown);
    remaining_->setVisible(shown);
    percent_->setVisible(shown);
}

void BackupProgress::showBackup() {
    bar_->setRange(0, 100);
    bar_->setValue(0);
    setShown(true);
}

void BackupProgress::hideBackup() {
    setShown(false);
}

void BackupProgress::OnBackupProgress(int remaining, int pageCount) {
    const int percent = remainingPercent(remaining, pageCount);
    const QString separator = QStringLiteral(": ");
    const QString integer = QStringLiteral("0");
    // The bar counts what is done while the computed percentage counts what is left, hence the
    // subtraction. With 25 percent remaining the bar stands at 75 and the last label reads "25 %".
    bar_->setValue(100 - percent);
    remaining_->setText(texts_.text("msg_250") + separator +
                        FormatFloat(integer, remaining, formats_));
    pageCount_->setText(texts_.text("msg_251") + separator +
                        FormatFloat(integer, pageCount, formats_));
    percent_->setText(texts_.text("msg_252") + separator + FormatFloat(integer, percent, formats_) +
                      QStringLiteral(" %"));
}
