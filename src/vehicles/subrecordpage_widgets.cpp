// The controls of the vehicle sub-record tabs, built from the kind's table
// of controls.
#include "vehicles/subrecordpage.h"

#include "base/appcontext.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

void SubRecordPage::buildWidgets() {
    auto* page = new QVBoxLayout(this);

    page->addWidget(buildButtonBar([this](QWidget* bar, QHBoxLayout* row) {
        if (def_.kind == Kind::Insurance)
            row->addWidget(
                namedButton(bar, "btnNewInsurance1", "New record from company insurance"));
        if (def_.kind == Kind::Licence) {
            onlyActive_ = named<QCheckBox>(bar, "onlyactivelicense");
            onlyActive_->setText(QStringLiteral("Only active licenses"));
            row->addWidget(onlyActive_);
        }
    }));

    auto* list = named<QTableView>(this, def_.grid);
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

// Two columns of labelled controls; a check box carries its own caption.
QWidget* SubRecordPage::buildControls() {
    auto* box = new QWidget(this);
    auto* columns = new QHBoxLayout(box);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    const auto count = static_cast<int>(def_.controls.size());
    int index = 0;
    for (const subrecords::Control& c : def_.controls) {
        QFormLayout* form = index++ < (count + 1) / 2 ? left : right;
        const QString caption = QString::fromLatin1(c.caption);
        switch (c.type) {
        case subrecords::ControlType::Text:
            form->addRow(caption, named<QLineEdit>(box, c.name));
            break;
        case subrecords::ControlType::Memo:
            form->addRow(caption, named<QPlainTextEdit>(box, c.name));
            break;
        case subrecords::ControlType::Check: {
            auto* check = named<QCheckBox>(box, c.name);
            check->setText(caption);
            form->addRow(QString(), check);
            break;
        }
        case subrecords::ControlType::Lookup:
            form->addRow(caption, named<LookupCombo>(box, c.name));
            break;
        case subrecords::ControlType::Date: {
            auto* date = named<DateEdit>(box, c.name);
            date->setFormats(&app_.formats);
            form->addRow(caption, date);
            break;
        }
        }
    }
    columns->addLayout(left);
    columns->addLayout(right);
    return box;
}
