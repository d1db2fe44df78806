// The controls of the vehicle sub-record tabs, built from the kind's table
// of controls.
#include "vehicles/subrecordpage.h"

#include "base/appcontext.h"
#include "ui/formtable.h"
#include "ui/widgets/gridview.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/wraprow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The grid is made before the layout is chosen because both branches place the same one. With the
// present table only Emission names inner tabs, so the other four kinds show the form above the
// grid.
void SubRecordPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);

    page->addWidget(buildButtonBar([this](QWidget* bar, WrapRow* row) {
        if (def_.kind == Kind::Insurance)
            row->addWidget(
                namedButton(bar, "btnNewInsurance1", "New record from company insurance"));
        if (def_.kind == Kind::Licence) {
            // Made for licences alone. For the other kinds onlyActive_ stays null, so code that
            // serves them all must test it before use.
            onlyActive_ = named<QCheckBox>(bar, "onlyactivelicense");
            onlyActive_->setText(QStringLiteral("Only active licenses"));
            row->addWidget(onlyActive_);
        }
    }));

    auto* list = named<GridView>(this, def_.grid);
    list->verticalHeader()->hide();
    if (def_.detailTabs) {
        auto* tabs = named<QTabWidget>(this, def_.detailTabs);
        tabs->addTab(buildControls(), QStringLiteral("Details"));
        auto* history = new QWidget(tabs);
        auto* historyLayout = new QVBoxLayout(history);
        pagelayout::addGrid(historyLayout, list);
        tabs->addTab(history, QStringLiteral("History"));
        page->addWidget(tabs, 1);
    } else {
        pagelayout::addForm(page, buildControls());
        pagelayout::addGrid(page, list);
    }
}

// Two columns of labelled controls, the first half on the left.
QWidget* SubRecordPage::buildControls() {
    form::Builder f;
    const auto count = static_cast<int>(def_.controls.size());
    int index = 0;
    for (const subrecords::Control& c : def_.controls) {
        // The test sees index before it is incremented, and the half is rounded up, so an odd
        // count puts the extra control on the left. The 11 insurance controls give (11 + 1) / 2 =
        // 6: indexes 0 to 5 stay left and the seventh control opens the right column. The 3 data
        // sheet controls split into 2 and 1.
        if (index++ == (count + 1) / 2)
            f.column();
        switch (c.type) {
        case subrecords::ControlType::Text:
            f.text(c.name, c.caption, c.field);
            break;
        case subrecords::ControlType::Memo:
            f.memo(c.name, c.caption, c.field);
            break;
        case subrecords::ControlType::Check:
            f.check(c.name, c.caption, c.field);
            break;
        case subrecords::ControlType::Lookup:
            f.lookup(c.name, c.caption, c.field).offers(c.offers);
            if (c.plus)
                f.plus(c.plus);
            break;
        case subrecords::ControlType::Date:
            f.date(c.name, c.caption, c.field);
            break;
        }
    }
    // Controls and the column break land in the form in the order they were added, so the order of
    // a kind's table is its order on screen.
    return form::build(f.form(), this, app_.formats, app_.texts);
}
