/*
 * Describes the stock list page to RecordPage and decides which batches it lists. The declaration
 * names the widgets, columns and rules, and stockForm lays out the fields for a batch's place
 * along with the zero-stock box. The list's statement comes from listSql; it is set again when
 * that box is toggled or the narrowing to a site is lifted. Text and bound values have to change
 * together, as :site is in the text only when a site is given.
 */
#include "stock/stockpage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "stock/stockdatasets.h"
#include "stock/stockgrids.h"
#include "ui/datasetmodel.h"
#include "ui/formtable.h"

#include <QCheckBox>

// Called while the RecordPage base is still being constructed, so it must not rely on any member
// of the page.
RecordPage::Declaration StockPage::pageDeclaration() {
    RecordPage::Declaration d;
    d.page = QStringLiteral("tab27");
    d.dataset = &stock::tblPartInventory;
    d.firstButton = QStringLiteral("btnFirst16");
    d.lastButton = QStringLiteral("btnLast16");
    d.exportButton = QStringLiteral("btnExport17");
    d.record = QStringLiteral("PartBin");
    // Batches are neither made nor deleted here.
    d.buttons = RecordPage::ButtonNames{QString(), QStringLiteral("btnSavePartBin"), QString(),
                                        QStringLiteral("btnCancelPartBin"),
                                        QStringLiteral("btnRefreshPartInventory")};
    d.grid = QStringLiteral("DBGrid33");
    d.sortRule = &kStockSort;
    d.colourRule = &kStockColours;
    for (const char* column :
         {"ID",       "PARTNUMBER",  "SUPPLIERID", "NAME",        "FUEL",       "MANUFACTURER",
          "DEALER",   "INSTOCK",     "MEASURE",    "UNITPRICE",   "TOTALPRICE", "BOOKINGDATE",
          "LOCATION", "AISLE",       "ROW",        "BIN",         "POID",       "POUSERID",
          "USEUP",    "WARRANTYDAY", "SITE",       "WARRANTYODO", "PARTKIT"})
        d.gridColumns << QString::fromLatin1(column);
    // The titles are matched by column name, and each key ends in the column's place in the list
    // above, counted from 0. PARTKIT is the one column without an entry here.
    d.columnTitles = {{"ID", "title_33_0"},          {"PARTNUMBER", "title_33_1"},
                      {"SUPPLIERID", "title_33_2"},  {"NAME", "title_33_3"},
                      {"FUEL", "title_33_4"},        {"MANUFACTURER", "title_33_5"},
                      {"DEALER", "title_33_6"},      {"INSTOCK", "title_33_7"},
                      {"MEASURE", "title_33_8"},     {"UNITPRICE", "title_33_9"},
                      {"TOTALPRICE", "title_33_10"}, {"BOOKINGDATE", "title_33_11"},
                      {"LOCATION", "title_33_12"},   {"AISLE", "title_33_13"},
                      {"ROW", "title_33_14"},        {"BIN", "title_33_15"},
                      {"POID", "title_33_16"},       {"POUSERID", "title_33_17"},
                      {"USEUP", "title_33_18"},      {"WARRANTYDAY", "title_33_19"},
                      {"SITE", "title_33_20"},       {"WARRANTYODO", "title_33_21"}};
    d.editHandler = QStringLiteral("dbpartlocationChange");
    d.gridHandler = QStringLiteral("DBGrid33CellClick");
    d.homeButton = QStringLiteral("btnHome26");
    d.listLoader = QStringLiteral("LoadPartInventoryLists");
    return d;
}

namespace {

// The place of the batch in the store, and the zero-stock choice of the list.
form::Form stockForm(QCheckBox*& zeroStock) {
    form::Builder f;
    f.panel("pnPartInventory", "Part Inventory");
    f.lookup("dbpartlocation", "Location", "LOCATION")
        .offers(offers::list(27))
        .sorted()
        .plus("btnadd33");
    f.text("dbpartaisle", "Aisle", "AISLE");
    f.column();
    f.text("dbpartrow", "Row", "ROW");
    f.text("dbpartbin", "Bin", "BIN");
    f.column();
    // The other fields name a column; this box passes nullptr because it steers the list and not a
    // batch. The pointer comes in by reference so that the page receives the box.
    f.check("partinvzerostock", "0 stock is excluded", nullptr).to(zeroStock);
    return f.form();
}

} // namespace

StockPage::StockPage(AppContext& app, PageShell& shell, QWidget* parent)
    : RecordPage(app, pageDeclaration(), shell, parent) {
    // Must come before the connect below, since building the form is what sets zeroStock_.
    buildPage(stockForm(zeroStock_));
    for (const char* field : {"INSTOCK", "UNITPRICE", "TOTALPRICE", "WARRANTYODO"})
        model()->setNumberFormat(QString::fromLatin1(field), QStringLiteral("0.####"));
    connect(zeroStock_, &QCheckBox::toggled, this, &StockPage::partinvzerostockChange);
}

// With both conditions the text ends in WHERE INSTOCK <> 0 AND (SITE IS NULL OR SITE = :site). A
// caller that passes a site must also bind :site; an empty site leaves the placeholder out.
QString StockPage::listSql(bool excludeZero, const QString& site) {
    QStringList conditions;
    // Negative stock stays in the list, but a NULL INSTOCK drops out too, as a comparison with
    // NULL is not true in SQL.
    if (excludeZero)
        conditions << QStringLiteral("INSTOCK <> 0");
    // Batches without a site are listed for every site.
    if (!site.isEmpty())
        conditions << QStringLiteral("(SITE IS NULL OR SITE = :site)");
    QString sql = QStringLiteral("SELECT * FROM PARTINVENTORY");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

void StockPage::DBGrid33CellClick() {
    gridCellClick();
}

void StockPage::LoadPartInventoryLists() {
    guardedRun(QStringLiteral("LoadPartInventoryLists"), [this] { loadLists(); });
}

// The list is read again with its new statement; edits not saved are
// dropped with it.
void StockPage::partinvzerostockChange() {
    guardedRun(QStringLiteral("partinvzerostockChange"), [this] {
        // Read on each toggle, so the list follows the site that is current at that moment.
        const QString site = app_.session.working.site;
        Dataset& ds = dataset();
        Dataset::Params params;
        // The same test as in listSql, so the value is bound exactly when the text contains :site.
        if (!site.isEmpty())
            params.emplace_back(QStringLiteral(":site"), Value(site));
        ds.setSql(listSql(zeroStock_->isChecked(), site), std::move(params));
        ds.open(app_.db.connection());
        setButtons(false, false, false, false, false);
        showData();
    });
}

// Unticking reads the list again through the box's own handler.
void StockPage::liftSiteNarrowing() {
    Dataset& stock = dataset();
    // Asked before the statement is replaced; a list that was closed stays closed and only gets
    // the new text.
    const bool wasOpen = stock.isOpen();
    // Drops both conditions, the one on zero stock included, so there is nothing to bind.
    stock.setSql(listSql(false, {}));
    if (wasOpen)
        stock.openDeferred(app_.db.connection());
}

bool StockPage::liftListFilter() {
    // If the box was ticked, toggled runs partinvzerostockChange, which keeps the site condition.
    // If it was already unticked, Qt emits nothing and the list is not read again.
    zeroStock_->setChecked(false);
    return true;
}
