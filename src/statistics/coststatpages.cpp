/*
 * Builds four cost sub-pages in a tab widget and fills in their figures. The tables from
 * costFigureBoxes and costFigures drive both layout and display: a figure with a box becomes a
 * read-only edit, one without becomes a label on the result page, and each widget is stored under
 * its object name. MakeFullStat gathers the vehicle, switches and settings, computes the figures
 * and hands them to show, which finds the widgets by those names. The refresh buttons compute
 * nothing themselves but emit refreshRequested.
 */
#include "statistics/coststatpages.h"

#include "base/appcontext.h"
#include "base/fullstat.h"
#include "base/guarded.h"
#include "base/settingskeys.h"
#include "statistics/costswitches.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton* refreshButton(const char* name, QWidget* parent) {
    auto* b = new QPushButton(QStringLiteral("Refresh Data"), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The tab widget is the parent and deletes this object with itself. The application context and
// the controls are held by reference, so both must outlive it.
CostStatPages::CostStatPages(AppContext& app, SettingsControls& controls, QTabWidget& pages)
    : QObject(&pages), app_(app), controls_(controls) {
    // The two data sub-pages: group boxes of read-only fields.
    const auto dataPage = [&](const char* name, const QString& title, int sheet,
                              const char* button) {
        auto* page = new QWidget(&pages);
        page->setObjectName(QString::fromLatin1(name));
        auto* column = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        column->addLayout(grid);
        for (const CostFigureBox& g : costFigureBoxes()) {
            if (g.sheet != sheet)
                continue;
            auto* box = new QGroupBox(QString::fromLatin1(g.caption), page);
            auto* form = new QFormLayout(box);
            form->setContentsMargins(6, 2, 6, 2);
            form->setVerticalSpacing(2);
            for (const CostFigure& f : costFigures()) {
                // A figure finds its box by the caption text, so the captions in the two tables
                // must be identical. A figure whose box text matches no caption gets no widget,
                // and show then passes over it.
                if (!f.box || qstrcmp(f.box, g.caption) != 0)
                    continue;
                auto* edit = new QLineEdit(QStringLiteral("0"), box);
                edit->setObjectName(QString::fromLatin1(f.name));
                edit->setReadOnly(true);
                edit->setMinimumWidth(70);
                form->addRow(QString::fromLatin1(f.caption), edit);
                // The name is the key, so figure names must be unique: a second figure of the same
                // name would replace the first, whose field would then never be updated.
                edits_.insert(edit->objectName(), edit);
            }
            // Without the top alignment a short box would stretch to the height of its tallest
            // neighbour in the row.
            grid->addWidget(box, g.row, g.column, Qt::AlignTop);
        }
        column->addStretch(1);
        auto* refresh = refreshButton(button, page);
        column->addWidget(refresh, 0, Qt::AlignRight);
        pages.addTab(page, title);
        return refresh;
    };
    // The order of these calls sets the order of the tabs: both data pages, then the result, then
    // the settings. The number picks the boxes of that sheet.
    btnRefreshStat = dataPage("tsCostData1", QStringLiteral("Cost Data I."), 1, "btnRefreshStat");
    btnRefreshStat1 =
        dataPage("tsCostData2", QStringLiteral("Cost Data II."), 2, "btnRefreshStat1");

    // The analysis result: one label per figure, "0" before the first run.
    auto* result = new QWidget(&pages);
    result->setObjectName(QStringLiteral("tsCostResult"));
    auto* column = new QVBoxLayout(result);
    auto* form = new QFormLayout;
    column->addLayout(form);
    for (const CostFigure& f : costFigures()) {
        // Figures with a box already stand on one of the data pages.
        if (f.box)
            continue;
        auto* label = new QLabel(QStringLiteral("0"), result);
        label->setObjectName(QString::fromLatin1(f.name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(QString::fromLatin1(f.caption) + QLatin1Char(':'), label);
        labels_.insert(label->objectName(), label);
    }
    column->addStretch(1);
    btnRefreshStat2 = refreshButton("btnRefreshStat2", result);
    column->addWidget(btnRefreshStat2, 0, Qt::AlignRight);
    pages.addTab(result, QStringLiteral("Cost Analysis Result"));

    switches = new CostSwitchesPanel(controls, &pages);
    pages.addTab(switches, QStringLiteral("Settings"));

    // The three buttons share one signal, so a receiver cannot tell from it which page asked; one
    // run refreshes all the figures anyway.
    for (QPushButton* b : {btnRefreshStat, btnRefreshStat1, btnRefreshStat2})
        connect(b, &QPushButton::clicked, this, &CostStatPages::refreshRequested);
}

void CostStatPages::MakeFullStat(const QString& vehicle, const QString& coveredDistance) {
    guarded(app_.report, "MakeFullStat", [&] {
        // Switches and settings are read anew on each call, so a change to them takes effect with
        // the next run.
        const FullStatInput input{vehicle, costSwitches(controls_), coveredDistance,
                                  app_.ini.get(keys::DefaultDecimal),
                                  app_.ini.get(keys::CurrencyUnit)};
        // The leading colons select the free function; without them the name would resolve to this
        // member, which takes other arguments.
        show(::MakeFullStat(app_.db.connection(), input, app_.formats));
    });
}

void CostStatPages::show(const FullStat& figures) {
    for (const CostFigure& f : costFigures()) {
        const QString name = QString::fromLatin1(f.name);
        // A lookup of an unknown name gives a null pointer, so a figure without a widget is
        // skipped. The table entry holds a pointer to a FullStat member, which selects the text to
        // show.
        if (QLineEdit* e = edits_.value(name))
            e->setText(figures.*f.text);
        else if (QLabel* l = labels_.value(name))
            l->setText(figures.*f.text);
    }
    // Every call also renews the session's service cost total from s5, even when show is called
    // directly and not through MakeFullStat.
    app_.session.working.serviceCostTotal = figures.s5;
}

QString CostStatPages::shown(const QString& field) const {
    // Returns what is on screen rather than a stored result, so a known field gives "0" until
    // figures have been shown.
    if (const QLineEdit* e = edits_.value(field))
        return e->text();
    if (const QLabel* l = labels_.value(field))
        return l->text();
    return {};
}

// The figures are for display only, so the switches panel is the one part here with settings
// controls to refresh.
void CostStatPages::refreshControl(const ControlDef& control) {
    switches->refreshControl(control);
}
