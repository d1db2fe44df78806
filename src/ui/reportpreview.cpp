#include "ui/reportpreview.h"

#include "base/dialogs.h"
#include "base/guarded.h"
#include "ui/reportrender.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

void previewReport(const report::Template& layout, const report::Values& values, Dialogs& dialogs,
                   ErrorReport& errors, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frReport1"));
    dialog.setWindowTitle(layout.name);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) { report::print(*target, layout, values); });
    QToolBar* bar = dialog.findChild<QToolBar*>();
    QAction* save = bar ? bar->addAction(QStringLiteral("Save as PDF"))
                        : new QAction(QStringLiteral("Save as PDF"), &dialog);
    save->setObjectName(QStringLiteral("actSavePdf"));
    QObject::connect(save, &QAction::triggered, &dialog, [&] {
        Dialogs::FileChoice choice;
        choice.caption = QStringLiteral("Save as PDF");
        choice.filter = QStringLiteral("PDF|*.pdf");
        choice.fileName = layout.name + QStringLiteral(".pdf");
        choice.defaultExt = QStringLiteral("pdf");
        const std::optional<QString> path = dialogs.saveFile(choice);
        if (path)
            guarded(errors, "actSavePdfClick", [&] { report::savePdf(*path, layout, values); });
    });
    dialogs.modal(dialog);
}
