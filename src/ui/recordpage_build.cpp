// A record page built from its declaration and its form table.
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "ui/formtable.h"
#include "ui/listfilters.h"
#include "ui/spreadsheetexport.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraprow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// Lays out a record page in code: a wrapping button bar on top, the form below it, then a grid if
// the declaration names one. Which buttons and filter radios appear depends on decl_, and each
// takes its object name from there. buildPage drives the sequence and calls attachForm last, once
// the widgets exist.
QWidget* RecordPage::buildButtonBar(const std::function<void(QWidget* bar, WrapRow* row)>& extras) {
    auto* bar = new QWidget(this);
    auto* row = new WrapRow(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // An empty name means the page has no such button, so nothing is created.
    const auto add = [&](const QString& name, const char* caption) {
        if (name.isEmpty())
            return;
        auto* b = new QPushButton(QString::fromLatin1(caption), bar);
        b->setObjectName(name);
        row->addWidget(b);
    };
    add(decl_.buttons->newButton, "New");
    add(decl_.buttons->saveButton, "Save");
    // With last set, the order becomes New, Save, Cancel, Refresh, Delete.
    if (!decl_.deleteButton.last)
        add(decl_.buttons->deleteButton, "Delete");
    add(decl_.buttons->cancelButton, "Cancel");
    add(decl_.buttons->refreshButton, "Refresh");
    if (decl_.deleteButton.last)
        add(decl_.buttons->deleteButton, "Delete");

    const QStringList radios = filterRadioNames();
    if (!radios.isEmpty()) {
        row->addSpacing(12);
        const char* const active[] = {"All", "Active", "Inactive"};
        const char* const closed[] = {"All", "Closed", "Open"};
        // The filter is read only when there are radio names. With flag CLOSED the second radio
        // reads "Closed", otherwise "Active".
        const char* const* captions =
            decl_.filter->flag == QLatin1String("CLOSED") ? closed : active;
        // There are three captions, so a fourth name would get no radio.
        for (qsizetype i = 0; i < radios.size() && i < 3; ++i) {
            auto* radio = new QRadioButton(QString::fromLatin1(captions[i]), bar);
            radio->setObjectName(radios[i]);
            // Radios sharing a parent exclude each other in Qt, so one that extras parents to the
            // bar joins this group.
            radio->setChecked(i == 0);
            row->addWidget(radio);
        }
    }

    if (extras)
        extras(bar, row);
    row->addSpacing(12);
    add(decl_.exportButton, "Export");
    add(decl_.firstButton, "First");
    add(decl_.lastButton, "Last");
    row->addStretch();
    add(decl_.homeButton, "Main");
    // The bar's buttons take their usual width when there is room and give
    // way down to their caption's width on a small screen.
    pagelayout::keepCaptionWidths(bar);
    return bar;
}

QWidget* RecordPage::buildPage(const form::Form& form,
                               const std::function<void(QWidget* body)>& addToForm) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(buildButtonBar());
    QWidget* body = form::build(form, this, app_.formats, app_.texts);
    if (addToForm)
        addToForm(body);
    pagelayout::addForm(column, body);
    if (!decl_.grid.isEmpty()) {
        // The temporary byte array lives until the full statement ends, so the pointer stays valid
        // during the call.
        auto* grid = named(new GridView(this), decl_.grid.toLatin1().constData());
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        pagelayout::addGrid(column, grid);
    }
    attachForm(form);
    return body;
}

void RecordPage::attachForm(const form::Form& form) {
    // A declared list wins; a derived one is stored in decl_, so a later call keeps it.
    if (decl_.keyControls.isEmpty())
        decl_.keyControls = form::keyControls(form);
    attach(form::bindings(form));
}
