/*
 * Adds to a record page the list of expenses joined to the chosen incident and a context menu that
 * begins another one. The derived page passes its names and ids in an Incident and calls
 * buildIncidentPage() once; the cost list and the menu do not exist before that. Each change of
 * row then refreshes both, and joinedExpense() saves the incident before it hands over to the
 * Expense page.
 */
#include "costs/incidentpage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "ui/formtable.h"
#include "ui/widgets/pagelayout.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

IncidentPage::IncidentPage(AppContext& app, Declaration declaration, PageShell& shell,
                           Incident incident, QWidget* parent)
    : RecordPage(app, std::move(declaration), shell, parent), incident_(incident) {}

void IncidentPage::buildIncidentPage(const form::Form& form) {
    // Must run first: the mark label, the layout and the grid used below come from the form.
    buildPage(form);
    auto* mark = findChild<QLabel*>(QString::fromLatin1(incident_.mark));
    costs_ = new LinkedCostList(app_, shell_, *this, incident_.parent, incident_.costs, mark, this);
    if (auto* column = qobject_cast<QVBoxLayout*>(layout()))
        pagelayout::addPanel(column, costs_, 150);

    menu_ = new QMenu(this);
    menu_->setObjectName(QString::fromLatin1(incident_.menu));
    menuItem_ = menu_->addAction(QString::fromLatin1(incident_.menuCaption));
    menuItem_->setObjectName(QString::fromLatin1(incident_.menuItem));
    connect(menuItem_, &QAction::triggered, this, [this] {
        guardedRun(QString::fromLatin1(incident_.expenseHandler), [this] { joinedExpense(); });
    });
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The state is worked out again just before the menu shows, since CLOSED may have been
        // edited without a change of row. The position is relative to the grid's viewport, not to
        // the grid with its headers.
        menuPopup();
        menu_->popup(grid()->viewport()->mapToGlobal(at));
    });
    menuPopup();
}

void IncidentPage::menuPopup() {
    const Dataset& ds = dataset();
    // A row being inserted does not count, nor does one without an ID above 0, because a joined
    // expense needs the ID to refer to.
    const bool stored = ds.isOpen() && !ds.isEmpty() && ds.state() != Dataset::State::Insert &&
                        ds.value(u"ID").toInt64(0) > 0;
    menuItem_->setEnabled(stored && !ds.value(u"CLOSED").isTrue());
}

void IncidentPage::onRowSelected() {
    costs_->showParent();
    menuPopup();
}

void IncidentPage::selectRow() {
    RecordPage::selectRow();
    const Dataset& ds = dataset();
    // Without a stored row the cost list is refreshed from here, so that it does not go on showing
    // the expenses of the incident chosen before.
    if (!ds.isOpen() || ds.isEmpty() || ds.value(u"ID").toInt64(0) < 1)
        costs_->showParent();
    menuPopup();
}

void IncidentPage::joinedExpense() {
    // Checked again here, so that the action depends on the record as it is now and not on when
    // the menu was opened.
    menuPopup();
    if (!menuItem_->isEnabled())
        return;
    const Dataset& ds = dataset();
    // ID and name are taken before the save, so they belong to the incident the user chose even if
    // saving moves the current row. A table without a NAME column gives an empty name.
    const std::int64_t id = ds.value(u"ID").toInt64(0);
    const QString name = ds.columnIndex(u"NAME") >= 0 ? ds.value(u"NAME").toString() : QString();
    btnSaveClick();
    if (hasPendingEdits())
        return;
    const costorigin::JoinedExpense joined =
        costorigin::joinedExpense(incident_.module, id, name, app_.texts.text(incident_.wordId));
    shell_.openAndBegin({QStringLiteral("mbtn32"), QStringLiteral("tab10"),
                         costorigin::joinedValues(joined, app_.clock().today()),
                         QString::fromLatin1(incident_.expenseHandler)});
}
