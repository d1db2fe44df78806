/*
 * Builds a modal print preview whose pages are drawn by report::print each time the dialog asks
 * for a repaint. The added PDF action asks for a path and hands the same layout and values to
 * report::savePdf, so preview, paper and file share one drawing routine.
 */
#include "ui/reportpreview.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "ui/reportrender.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

void previewReport(AppContext& app, const char* titleId, const report::Template& layout,
                   const report::Values& values, QWidget* parent) {
    const QString title = app.texts.text(titleId);
    const QString saveAsPdf = app.texts.text("preview_1");
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("frReport1"));
    dialog.setWindowTitle(title);
    // The lambdas refer to this function's parameters and locals, so they are valid only while it
    // runs; the dialog must be finished when modal() returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) { report::print(*target, layout, values); });
    QToolBar* bar = dialog.findChild<QToolBar*>();
    // If the dialog has no tool bar, the action still exists as the dialog's child and can be
    // found by name and triggered.
    QAction* save = bar ? bar->addAction(saveAsPdf) : new QAction(saveAsPdf, &dialog);
    save->setObjectName(QStringLiteral("actSavePdf"));
    QObject::connect(save, &QAction::triggered, &dialog, [&] {
        Dialogs::FileChoice choice;
        choice.caption = saveAsPdf;
        choice.filter = QStringLiteral("PDF|*.pdf");
        choice.fileName = title + QStringLiteral(".pdf");
        choice.defaultExt = QStringLiteral("pdf");
        const std::optional<QString> path = app.dialogs().saveFile(choice);
        if (!path)
            return;
        // As an export does: an existing file is replaced only when the user
        // says so.
        if (QFileInfo::exists(*path) &&
            app.dialogs().showMessage(app.texts, "preview_1", "msg_126",
                                      Dialogs::Kind::Confirmation,
                                      Dialogs::Yes | Dialogs::No) != Dialogs::Yes)
            return;
        // Qt does not support exceptions leaving a slot, so a failed write is handled here.
        guarded(app.report, "actSavePdfClick", [&] { report::savePdf(*path, layout, values); });
    });
    app.dialogs().modal(dialog);
}
