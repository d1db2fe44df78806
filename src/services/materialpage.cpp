/*
 * Lists what the current vehicle consumed of one kind of item and exports that list. The page owns
 * a single query, and the grid's model and the export both work on it. Each of the three kind
 * buttons passes through list(), which opens that query again for its kind and the vehicle of the
 * moment. Closing the query empties the list without touching the grid or its model.
 */
#include "services/materialpage.h"

#include "base/appcontext.h"
#include "base/guarded.h"
#include "data/dataset.h"
#include "services/servicegrids.h"
#include "services/serviceparts.h"
#include "ui/datasetmodel.h"
#include "ui/gridstyle.h"
#include "ui/recordpage.h"
#include "ui/spreadsheetexport.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The query is obtained in the initializer list because the model built in the body holds on to
// it.
MaterialPage::MaterialPage(AppContext& app, PageShell& shell, QWidget* parent)
    : QWidget(parent), app_(app), shell_(shell),
      consumed_(app.db.ownQuery(QStringLiteral("qryAdHoc"))) {
    setObjectName(QStringLiteral("tab31"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    auto* parts = namedButton(this, "btnPart", "Parts");
    auto* materials = namedButton(this, "btnMaterial", "Materials");
    auto* fluids = namedButton(this, "btnFluids", "Fluids");
    auto* exporter = namedButton(this, "btnExport21", "Export");
    for (QPushButton* b : {parts, materials, fluids})
        bar->addWidget(b);
    bar->addSpacing(12);
    bar->addWidget(exporter);
    bar->addStretch();
    bar->addWidget(namedButton(this, "btnHome27", "Main"));

    DBGrid39 = named<GridView>(this, "DBGrid39");
    DBGrid39->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid39->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid39->verticalHeader()->hide();
    // The model gets the grid as its parent, so deleting the grid deletes the model too; the
    // destructor depends on this.
    auto* model = new DatasetModel(*consumed_, app_.formats, DBGrid39);
    QStringList fields;
    for (const char* f : {"PARTNUMBER", "SUPPLIERID", "MANUFACTURER", "DEALER", "NAME", "QUANTITY",
                          "UNITPRICE", "TOTALPRICE", "USEUP", "SID", "PARTKIT"})
        fields << QString::fromLatin1(f);
    model->setFields(fields);
    // Titles are matched to columns by field name, so a field added to the list above needs its
    // own entry here.
    model->setColumnTitles(app_.texts, {{"PARTNUMBER", "title_39_0"},
                                        {"SUPPLIERID", "title_39_1"},
                                        {"MANUFACTURER", "title_39_2"},
                                        {"DEALER", "title_39_3"},
                                        {"NAME", "title_39_4"},
                                        {"QUANTITY", "title_39_5"},
                                        {"UNITPRICE", "title_39_6"},
                                        {"TOTALPRICE", "title_39_7"},
                                        {"USEUP", "title_39_8"},
                                        {"SID", "title_39_9"},
                                        {"PARTKIT", "title_39_10"}});
    for (const char* f : {"QUANTITY", "UNITPRICE", "TOTALPRICE"})
        model->setNumberFormat(QString::fromLatin1(f), QStringLiteral("0.####"));
    DBGrid39->setModel(model);
    // The odometer is passed as a function, so it is read from the session when asked for and not
    // fixed at the time the page is built.
    styleGrid(
        *DBGrid39, *model, app_, [this] { return app_.session.working.odometer(); },
        &kMaterialColours);
    column->addWidget(DBGrid39, 1);

    connect(parts, &QPushButton::clicked, this, &MaterialPage::btnPartClick);
    connect(materials, &QPushButton::clicked, this, &MaterialPage::btnMaterialClick);
    connect(fluids, &QPushButton::clicked, this, &MaterialPage::btnFluidsClick);
    connect(exporter, &QPushButton::clicked, this, &MaterialPage::btnExport21Click);
}

// The list's model follows the page's query: it goes first.
MaterialPage::~MaterialPage() {
    // Members are destroyed before the QWidget base deletes its children. Left to the base, the
    // grid and its model would outlive the page's hold on the query.
    delete DBGrid39;
}

void MaterialPage::btnPartClick() {
    list("btnPartClick", static_cast<int>(serviceparts::ItemKind::Part));
}

void MaterialPage::btnMaterialClick() {
    list("btnMaterialClick", static_cast<int>(serviceparts::ItemKind::Material));
}

void MaterialPage::btnFluidsClick() {
    list("btnFluidsClick", static_cast<int>(serviceparts::ItemKind::Fluid));
}

// The kind arrives as an int because the header declares it so and does not know ItemKind; the
// callers cast to int and the call below casts back. The handler name goes to guarded together
// with the application's report object.
void MaterialPage::list(const char* handler, int kind) {
    guarded(app_.report, handler, [this, kind] {
        // The vehicle is read at each press, so a list filled earlier does not follow a change of
        // vehicle until a button is pressed again.
        serviceparts::openConsumed(*consumed_, app_.db.connection(),
                                   static_cast<serviceparts::ItemKind>(kind),
                                   app_.session.working.vehicle);
        // The widths are fitted after the query is opened, since they depend on the rows now in
        // the list. If opening throws, this step is skipped.
        DBGrid39->resizeColumnsToContents();
    });
}

// The export takes the query as it stands, so it covers the kind listed last.
void MaterialPage::btnExport21Click() {
    SpreadsheetExport(app_.texts, app_.formats, app_.platform, app_.report)
        .run("btnExport21Click", *consumed_);
}

// The query object itself is kept, so the next kind button can open it again under the same model.
void MaterialPage::CloseMaterialList() {
    consumed_->close();
}
