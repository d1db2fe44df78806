// The People page's controls.
#include "masterdata/peoplepage.h"

#include "base/appcontext.h"
#include "masterdata/personrecordspage.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/named.h"
#include "ui/widgets/pagelayout.h"
#include "ui/widgets/picturefield.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// Stacks three parts in one vertical layout: the button row, the tab widget and the grid. Every
// control gets an object name, and later lookups go by that name, so a rename here must be
// repeated wherever the name is used. The trainings and penalties pages are created here too, so
// both members are null until this has run.
void PeoplePage::buildWidgets() {
    auto* page = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(namedButton(this, "btnNewPeople", "New"));
    top->addWidget(namedButton(this, "btnSavePeople", "Save"));
    top->addWidget(namedButton(this, "btnDeletePeople", "Delete"));
    top->addWidget(namedButton(this, "btnCancelPeople", "Cancel"));
    top->addWidget(namedButton(this, "btnRefreshPeople", "Refresh"));
    top->addSpacing(16);
    // The first entry is spelled out as a std::pair so that the list has a type to deduce; the
    // shorter braces after it are converted to that type.
    for (const auto& [name, caption] :
         {std::pair{"all2", "All"}, {"active2", "Active"}, {"inactive2", "Inactive"}}) {
        auto* radio = named<QRadioButton>(this, name);
        radio->setText(QString::fromLatin1(caption));
        top->addWidget(radio);
    }
    // The radio is found before its row joins the page layout, so it must already be a child of
    // this page. findChild() returns null for an unknown name, so the name here must match the one
    // in the loop above. Radios with the same parent exclude each other, so exactly one filter is
    // on from the start.
    findChild<QRadioButton*>(QStringLiteral("all2"))->setChecked(true);
    top->addSpacing(16);
    top->addWidget(namedButton(this, "btnExport5", "Export"));
    top->addWidget(namedButton(this, "btnFirst4", "First"));
    top->addWidget(namedButton(this, "btnLast4", "Last"));
    // The stretch takes the spare width and pushes Main to the right edge.
    top->addStretch();
    top->addWidget(namedButton(this, "btnHome9", "Main"));
    page->addLayout(top);

    // The order of the addTab() calls below fixes the tab indexes: General 0, Availability 1,
    // Trainings 2, Penalties 3.
    auto* tabs = named<QTabWidget>(this, "PageControl6");

    auto* general = new QWidget(tabs);
    auto* g = new QGridLayout(general);
    auto* names = new QFormLayout;
    // These helpers add a row at the end of the given form, so the order of the calls is the order
    // on screen. Controls are also created in that order, which Qt uses as the default tab order.
    const auto edit = [&](QFormLayout* form, const char* name, const char* caption) {
        auto* e = named<QLineEdit>(general, name);
        form->addRow(QString::fromLatin1(caption), e);
    };
    const auto date = [&](QFormLayout* form, const char* name, const char* caption) {
        auto* e = named<DateEdit>(general, name);
        e->setFormats(&app_.formats);
        form->addRow(QString::fromLatin1(caption), e);
    };
    // The combo is created without choices; nothing in this function fills it.
    const auto combo = [&](QFormLayout* form, const char* name, const char* caption) {
        form->addRow(QString::fromLatin1(caption), named<LookupCombo>(general, name));
    };
    edit(names, "dbfullname", "Full Name");
    edit(names, "dbuserid", "User ID");
    edit(names, "dbfirstname", "First Name");
    edit(names, "dblastname", "Last Name");
    date(names, "dbbirthdate", "Birth Date");
    combo(names, "dbpeoplepartner", "Partner");
    combo(names, "dbpeopledepartment", "Department");
    combo(names, "dbpeoplegroup", "Group");
    combo(names, "dbpeopleaccount", "Account");
    combo(names, "dbpeoplesite", "Site");

    auto* company = new QFormLayout;
    edit(company, "dbcostcenter", "Cost Center");
    date(company, "dbhiredate", "Hire Start");
    date(company, "dbhiredateend", "Hire Finish");
    edit(company, "dbfinishreason", "Finish Reason");
    edit(company, "dblaborrate", "Labor Rate");
    edit(company, "dblicenceid", "Licence ID");
    edit(company, "dbhealthexamid", "Health Exam ID");

    auto* roles = new QGridLayout;
    int n = 0;
    // The object name dbretailer1 belongs to the Purchaser box, while dbretailer is the Retailer
    // box.
    for (const auto& [name, caption] : {std::pair{"dbdriver", "Driver"},
                                        {"dbtechnician", "Technician"},
                                        {"dbemployee", "Employee"},
                                        {"dbretailer", "Retailer"},
                                        {"dbcustomer", "Customer"},
                                        {"dbretailer1", "Purchaser"},
                                        {"dbpeoplecontact", "Contact"},
                                        {"dbactive", "Active"}}) {
        auto* check = named<QCheckBox>(general, name);
        check->setText(QString::fromLatin1(caption));
        // Two boxes go on each row: Purchaser has n = 5 and lands in row 2, column 1. The eight
        // boxes fill four rows.
        roles->addWidget(check, n / 2, n % 2);
        ++n;
    }

    // The memos go under the company rows, beside the longer name column.
    for (const auto& [name, caption] :
         {std::pair{"dbpeoplecertifications", "Qualifications"}, {"dbpeoplenote", "Note"}}) {
        auto* memo = named<QPlainTextEdit>(general, name);
        pagelayout::setMemoLines(memo, 3);
        company->addRow(QString::fromLatin1(caption), memo);
    }

    auto* picture = new QVBoxLayout;
    auto* pic = named<PictureField>(general, "picpeople");
    // The minimum keeps room for the picture even when the window is narrow or no picture is set.
    pic->setMinimumSize(120, 140);
    picture->addWidget(pic);
    auto* pictureLinks = new QHBoxLayout;
    for (const auto& [name, caption] :
         {std::pair{"lblchangepeoplepic", "Change"}, {"lblclearpeoplepic", "Clear"}}) {
        auto* link = named<QLabel>(general, name);
        // QLabel recognises the anchor as rich text and shows the caption as a link. A click emits
        // linkActivated with "#", so the action has to be connected to that signal.
        link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(QString::fromLatin1(caption)));
        pictureLinks->addWidget(link);
    }
    picture->addLayout(pictureLinks);
    picture->addLayout(roles);
    // Spare height goes below the role boxes, so the picture, links and boxes stay together at the
    // top.
    picture->addStretch();

    g->addLayout(names, 0, 0);
    g->addLayout(company, 0, 1);
    g->addLayout(picture, 0, 2);
    // Row 1 holds nothing and takes all the extra height, which keeps the three columns in row 0
    // at the top.
    g->setRowStretch(1, 1);
    tabs->addTab(general, QStringLiteral("General"));

    auto* availability = new QWidget(tabs);
    auto* a = new QFormLayout(availability);
    // Lookups must use these names letter for letter, including dbmoblile for the mobile number.
    for (const auto& [name, caption] : {std::pair{"dbphone", "Phone"},
                                        {"dbmoblile", "Mobile"},
                                        {"dbemail", "E-mail"},
                                        {"dbcountry", "Country"},
                                        {"dbcity", "City"},
                                        {"dbstate", "State"},
                                        {"dbpostalcode", "Postal Code"},
                                        {"dbaddress", "Address"}})
        a->addRow(QString::fromLatin1(caption), named<QLineEdit>(availability, name));
    tabs->addTab(availability, QStringLiteral("Availability"));
    // Each sub-page is a full record page with the tab widget as its parent, so Qt deletes it
    // along with the tabs. The kind decides which dataset and form it gets.
    trainings = new PersonRecordsPage(app_, PersonRecordsPage::Kind::Trainings, shell_, tabs);
    tabs->addTab(trainings, QStringLiteral("Trainings"));
    penalties = new PersonRecordsPage(app_, PersonRecordsPage::Kind::Penalties, shell_, tabs);
    tabs->addTab(penalties, QStringLiteral("Penalties"));
    pagelayout::addForm(page, tabs);

    DBGrid12 = named<QTableView>(this, "DBGrid12");
    DBGrid12->verticalHeader()->hide();
    pagelayout::addGrid(page, DBGrid12);
}
