/*
 * Drives the partner page through its own controls and checks the buttons, the list and the rows
 * stored in the database. The fixture stores the rows before the program opens the partner table,
 * and builds the page last. Its helpers send the signals that a user's typing, picking or clicking
 * would send, as setting a widget's value alone does not emit them. Expected dialogs are queued
 * before the click that raises them, and a count of zero pending dialogs shows that they all
 * appeared.
 */
#include "masterdata/partnerpage.h"

#include "base/appcontext.h"
#include "base/listloaders.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/newdatabase.h"
#include "support/fakeplatform.h"
#include "support/fakeshell.h"
#include "support/fixedclock.h"
#include "support/pagetest.h"
#include "support/qtprinters.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"
#include "ui/widgets/lookupcombo.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A fresh database with the sites "Depot 1" and "Depot 2", the list-10 value
// "Supplier" and three partners: Alpha (active, Depot 1), Beta (inactive,
// Depot 2) and Gamma (active, no site), named by the person "Ann Lee".
class PartnerPageTest : public PageTest {
protected:
    // On opening, Alpha, Beta and Gamma stand in rows 0, 1 and 2, which the tests rely on when
    // they click by number. "Old kind" is inactive so that a combo box offering it would be
    // noticed, and Ann Lee's row makes Gamma a partner in use.
    PartnerPageTest() {
        exec("INSERT INTO LIST (TYPE, VALUE, ACTIVE) VALUES ('10', 'Supplier', 1), "
             "('10', 'Old kind', 0)");
        exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('Depot 1', 1), ('Depot 2', 1)");
        exec("INSERT INTO PARTNER (NAME, ACTIVE, SITE) VALUES ('Alpha', 1, 'Depot 1'), "
             "('Beta', 0, 'Depot 2'), ('Gamma', 1, NULL)");
        exec("INSERT INTO PEOPLE (FULLNAME, ACTIVE, PARTNER) VALUES ('Ann Lee', 1, 'Gamma')");
        openProgram({"tblPartner"});
        page = std::make_unique<PartnerPage>(*context, shell);
    }

    // Uses EXPECT because GoogleTest's ASSERT macros can not be used in a function that returns a
    // value. The name in the message tells which control was not found.
    template <typename W = QWidget> W* control(const char* name) const {
        W* w = page->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    QTableView* grid() const { return control<QTableView>("DBGrid19"); }
    // "NSDCR" with '-' for a disabled button.
    QString buttons() const {
        QString state;
        for (const char* verb : {"New", "Save", "Delete", "Cancel", "Refresh"}) {
            // The joined name is a temporary that lives until the end of this full expression, so
            // its c_str() holds for the whole call.
            const QPushButton* b = button((std::string("btn") + verb + "Contact").c_str());
            state += b->isEnabled() ? QLatin1Char(verb[0]) : QLatin1Char('-');
        }
        return state;
    }
    // setText() emits textChanged but not textEdited, so the edit is signalled separately.
    void type(const char* name, const QString& text) {
        auto* e = control<QLineEdit>(name);
        e->setText(text);
        emit e->textEdited(text);
    }
    void tick(const char* name) { control<QCheckBox>(name)->click(); }
    // As with typing, setCurrentIndex() does not emit activated, which stands for a choice by the
    // user. An item not offered gives index -1 and ends this helper, but not the test that called
    // it.
    void pick(const char* name, const QString& item) {
        auto* combo = control<LookupCombo>(name);
        const int index = combo->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Column 2 is the Name column. The names come in the order of the grid, so comparing with a
    // list checks the order as well.
    QStringList shownNames() const {
        QStringList names;
        const QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            names << m->index(r, 2).data().toString();
        return names;
    }
    // The row counts within the filtered list: Gamma is row 2 among all partners but row 1 among
    // the active ones. The row is made current first, so that the page finds it when clicked
    // arrives.
    void clickRow(int row) {
        const QModelIndex index = grid()->model()->index(row, 0);
        grid()->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
        emit grid()->clicked(index);
    }
    // What a combo box offering `source` offers.
    QStringList offered(const listloaders::Source& source) {
        // A single offer is passed as a range of one, so front() is its answer. It is read from
        // the database and not from a widget, and so shows what other pages would get.
        const listloaders::Offer offer{source};
        return listloaders::readOffers(context->db.connection(), {&offer, 1}, {}).front();
    }

    // Declared first so that it outlives the page, which is built with it.
    FakeShell shell;
    std::unique_ptr<PartnerPage> page;
};

} // namespace

TEST_F(PartnerPageTest, ControlsCarryTheirNamesAndTheGridItsSevenColumns) {
    EXPECT_EQ(page->objectName(), QStringLiteral("tab21"));
    for (const char* name :
         {"btnHome16", "btnExport12", "btnFirst11", "btnLast11", "pgpartner", "dbcontactname",
          "dbcontactretailer", "dbcontactpetrolstation1", "dbcontactother1", "dbcontactpo",
          "dbcontactnote", "dbcontact", "dbcontactaddress", "dbpartnerextrafreightcost",
          "dbpartnerextrapercent6"})
        EXPECT_NE(page->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // Nothing is selected on opening, so New is the only button that can be used.
    EXPECT_EQ(buttons(), QStringLiteral("N----"));
    EXPECT_TRUE(control<QRadioButton>("all7")->isChecked());
    const QAbstractItemModel* m = grid()->model();
    ASSERT_EQ(m->columnCount(), 7);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                         QStringLiteral("Gamma")}));
}

TEST_F(PartnerPageTest, NewPartnerWithAnApostropheIsStoredAndOfferedToOtherPages) {
    // Set before New is clicked, because the new partner takes its site from here.
    working().site = QStringLiteral("Depot 2");
    // The tab and the filter are moved away from where New should put them; otherwise the checks
    // after the click would pass even if New reset nothing.
    control<QTabWidget>("pgpartner")->setCurrentIndex(2);
    control<QRadioButton>("active7")->setChecked(true);
    button("btnNewContact")->click();
    EXPECT_EQ(control<QTabWidget>("pgpartner")->currentIndex(), 0);
    EXPECT_TRUE(control<QRadioButton>("all7")->isChecked());
    // The filter is locked while a partner is being created and is released again by the save.
    EXPECT_FALSE(control<QRadioButton>("active7")->isEnabled());
    EXPECT_EQ(buttons(), QStringLiteral("NS-C-"));
    EXPECT_EQ(control<LookupCombo>("dbcontactsite")->currentText(), QStringLiteral("Depot 2"));
    // Only the active list value is offered; "Old kind" is left out.
    EXPECT_EQ(control<LookupCombo>("dbcontactothertype")->offered(),
              QStringList{QStringLiteral("Supplier")});

    // The apostrophes would break any SQL statement that pasted the name in without escaping it.
    const QString name = QStringLiteral("O'Brien's Garage");
    type("dbcontactname", name);
    type("dbcontact", QStringLiteral("Pat O'Brien"));
    type("dbcontactlaborrate", onThisDesktop(QStringLiteral("45.5")));
    type("dbpartnerextralaborcost", QStringLiteral("12"));
    tick("dbpartnerextrapercent3");
    tick("dbcontactpetrolstation");
    tick("dbcontactretailer");
    // Despite its name this box writes ACTIVE: a later test clicks it once on the active Gamma and
    // finds 0 stored. click() toggles, so the result depends on the state the row starts with.
    tick("dbcontactother1");
    pick("dbcontactothertype", QStringLiteral("Supplier"));
    button("btnSaveContact")->click();

    EXPECT_FALSE(page->creating());
    EXPECT_EQ(buttons(), QStringLiteral("N----"));
    EXPECT_TRUE(control<QRadioButton>("active7")->isEnabled());
    // One NULL would make the whole joined text NULL, so each column without IFNULL is also proved
    // to be filled. PERCENT1 and GARAGE were not ticked and may be NULL or 0. The typed 12 comes
    // back as 12.0 because it is stored as a real number.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT CONTACT || '|' || SITE || '|' || OTHERTYPE || '|' || "
                  "LABORRATE || '|' || LABORCOST || '|' || PERCENT3 || '|' || "
                  "IFNULL(PERCENT1, 0) || '|' || PETROLSTATION || '|' || DEALER || '|' || "
                  "IFNULL(GARAGE, 0) || '|' || (CREATEDON IS NOT NULL) FROM PARTNER WHERE "
                  "NAME='O''Brien''s Garage'")),
              QStringLiteral("Pat O'Brien|Depot 2|Supplier|45.5|12.0|1|0|1|1|0|1"));
    EXPECT_TRUE(shownNames().contains(name));

    // Flagged for two roles, it is offered in the combo boxes of both.
    EXPECT_TRUE(offered(offers::partners(offers::PetrolStation)).contains(name));
    EXPECT_TRUE(offered(offers::partners(offers::Dealer)).contains(name));
    // Neither of these two roles was ticked, so the partner must not appear in their combo boxes.
    EXPECT_FALSE(offered(offers::partners(offers::Garage)).contains(name));
    EXPECT_FALSE(offered(offers::partners(offers::TripPartner)).contains(name));
}

TEST_F(PartnerPageTest, SaveWithoutANameIsRefusedAndAnEmptySiteIsStoredAsNull) {
    button("btnNewContact")->click();
    dialogs.expectMessage(QStringLiteral("Error"), missingData({"Name"}));
    button("btnSaveContact")->click();
    EXPECT_TRUE(page->creating());
    // The refused save has added nothing to the three partners, and the page is still creating, so
    // typing a name is enough to go on.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTNER")), QStringLiteral("3"));

    type("dbcontactname", QStringLiteral("Delta"));
    button("btnSaveContact")->click();
    // No site was set and no type picked. The expression gives 1 only if both are NULL; an empty
    // string in either would give 0.
    EXPECT_EQ(query(QStringLiteral("SELECT SITE IS NULL AND OTHERTYPE IS NULL FROM PARTNER "
                                   "WHERE NAME='Delta'")),
              QStringLiteral("1"));
}

TEST_F(PartnerPageTest, DuplicateNameIsRefusedByTheDatabaseAndTold) {
    button("btnNewContact")->click();
    type("dbcontactname", QStringLiteral("Alpha"));
    // The text is left open here and checked afterwards on the last dialog shown, because only a
    // part of it matters.
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnSaveContact")->click();
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("PARTNER.NAME must be unique")));
    // An empty caller shows that the refusal was told in a dialog and did not go through the error
    // report.
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE NAME='Alpha'")),
              QStringLiteral("1"));
}

// Beta is kept but not active, so no combo box offers it: a partner given
// its name, new or renamed, is refused saying so and where Beta is made
// active again, and nothing is written.
TEST_F(PartnerPageTest, NameOfAPartnerNotActiveIsToldWhereToMakeItActive) {
    // Row 2 is Gamma, so the second case tries to rename an active partner to Beta.
    const struct {
        const char* what;
        int row; // the stored partner renamed; -1: a new one
    } cases[] = {{"a new partner", -1}, {"a partner renamed", 2}};
    // Puts all names and flags into one text, such as "Alpha/1,Beta/0,Gamma/1", so that one
    // comparison notices an added row, a changed name or a changed flag.
    const QString stored = QStringLiteral("SELECT group_concat(NAME || '/' || ACTIVE, ',') "
                                          "FROM PARTNER");
    const QString before = query(stored);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.row < 0)
            button("btnNewContact")->click();
        else
            clickRow(c.row);
        type("dbcontactname", QStringLiteral("Beta"));
        dialogs.expectMessage(
            QStringLiteral("Data Management"),
            QStringLiteral("This record can not be saved, because \"Beta\" is already stored in "
                           "a record that is not active, so the lists do not offer it. To use "
                           "that record again, select it in the list of this page, tick Active "
                           "and save it; or give another value."));
        button("btnSaveContact")->click();
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(context->report.CalledBy(), QString());
        EXPECT_EQ(query(stored), before);
        // Ends the refused creation or edit. Without it the next case could not select its row,
        // because a grid click during creation goes back to the new row.
        button("btnCancelContact")->click();
    }
}

TEST_F(PartnerPageTest, UnusedPartnerIsDeletedAndAPartnerInUseIsKept) {
    // The closed-records switch does not keep partners from being deleted.
    context->session.ClosedFrozen = true;
    clickRow(1);
    // A selected partner without edits can be deleted or refreshed; Save and Cancel wait for a
    // change.
    EXPECT_EQ(buttons(), QStringLiteral("N-D-R"));
    // Answering No has to leave the row stored; the same click is then repeated with Yes.
    dialogs.expectMessage(QStringLiteral("Delete"), QStringLiteral("Are you sure to delete?"),
                          Dialogs::No);
    button("btnDeleteContact")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE NAME='Beta'")),
              QStringLiteral("1"));
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    button("btnDeleteContact")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE NAME='Beta'")),
              QStringLiteral("0"));
    // With Beta gone, Gamma moves up to row 1, the row clicked next.
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    EXPECT_EQ(buttons(), QStringLiteral("N----"));

    // A partner in use stays listed and current, the user is told who uses
    // it, and the next change saves without trying the delete again.
    clickRow(1);
    dialogs.expectMessage(QStringLiteral("Delete"), {}, Dialogs::Yes);
    // The second dialog follows the Yes: Ann Lee's row names Gamma, so the delete is refused.
    dialogs.expectMessage(QStringLiteral("Data Management"), {});
    button("btnDeleteContact")->click();
    EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("can not be deleted")));
    EXPECT_EQ(context->report.CalledBy(), QString());
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE NAME='Gamma'")),
              QStringLiteral("1"));
    EXPECT_EQ(shownNames(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    EXPECT_EQ(control<QLineEdit>("dbcontactname")->text(), QStringLiteral("Gamma"));
    clickRow(0);
    type("dbcontactcode", QStringLiteral("A-1"));
    button("btnSaveContact")->click();
    EXPECT_EQ(query(QStringLiteral("SELECT CODE FROM PARTNER WHERE NAME='Alpha'")),
              QStringLiteral("A-1"));
    // Gamma is counted again after the save of Alpha, since a refused delete left waiting in the
    // dataset would have been carried out then.
    EXPECT_EQ(query(QStringLiteral("SELECT COUNT(*) FROM PARTNER WHERE NAME='Gamma'")),
              QStringLiteral("1"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PartnerPageTest, RenamedPartnerFollowsIntoTheRecordsThatNameIt) {
    clickRow(2);
    type("dbcontactname", QStringLiteral("Gamma's Yard"));
    // An edit turns on Save and Cancel, so now all five buttons can be used.
    EXPECT_EQ(buttons(), QStringLiteral("NSDCR"));
    button("btnSaveContact")->click();
    // Only the partner was edited on the page, yet the person's row carries the new name,
    // apostrophe included.
    EXPECT_EQ(query(QStringLiteral("SELECT PARTNER FROM PEOPLE WHERE FULLNAME='Ann Lee'")),
              QStringLiteral("Gamma's Yard"));
}

TEST_F(PartnerPageTest, FilterRadiosShowActiveOrInactivePartnersOfTheChosenSite) {
    // A partner without a site belongs to every site's list, so Gamma shows under both depots.
    // Depot 1 with the inactive filter is empty, because the only inactive partner, Beta, has
    // Depot 2.
    const struct {
        const char* site;
        const char* radio;
        QStringList names;
    } cases[] = {
        {"", "active7", {QStringLiteral("Alpha"), QStringLiteral("Gamma")}},
        {"", "inactive7", {QStringLiteral("Beta")}},
        {"", "all7", {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}},
        {"Depot 1", "all7", {QStringLiteral("Alpha"), QStringLiteral("Gamma")}},
        {"Depot 1", "active7", {QStringLiteral("Alpha"), QStringLiteral("Gamma")}},
        {"Depot 1", "inactive7", {}},
        {"Depot 2", "inactive7", {QStringLiteral("Beta")}},
        {"Depot 2", "active7", {QStringLiteral("Gamma")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.site) + " " + c.radio);
        // Set before the radios change, since it is their change that reads the list with the new
        // site.
        working().site = QString::fromLatin1(c.site);
        // A radio acts when it becomes checked.
        for (const char* other : {"active7", "inactive7"}) {
            // Checking another radio first makes sure that the wanted one really changes, as
            // setChecked() on a checked button emits nothing. For "all7" both others are checked
            // in turn; for "active7" only "inactive7" is.
            if (qstrcmp(other, c.radio) != 0)
                control<QRadioButton>(other)->setChecked(true);
        }
        control<QRadioButton>(c.radio)->setChecked(true);
        EXPECT_EQ(shownNames(), c.names);
    }
}

TEST_F(PartnerPageTest, SavedPartnerHiddenByTheFilterLiftsIt) {
    control<QRadioButton>("active7")->setChecked(true);
    // Beta is filtered out, so row 1 is Gamma here.
    clickRow(1);
    tick("dbcontactother1"); // Gamma, the second active row, becomes inactive
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Record visibility changed, so filtering has been "
                                         "disabled!"));
    button("btnSaveContact")->click();
    EXPECT_TRUE(control<QRadioButton>("all7")->isChecked());
    // All three partners are back, among them Gamma, which the active filter would now hide.
    EXPECT_EQ(shownNames().size(), 3);
    EXPECT_EQ(query(QStringLiteral("SELECT ACTIVE FROM PARTNER WHERE NAME='Gamma'")),
              QStringLiteral("0"));
}

TEST_F(PartnerPageTest, RefreshAsksBeforeDroppingEditsAndLeavesTheListsAlone) {
    // Turns on the question before edits are dropped; the two answers below depend on it.
    context->ini.set(keys::ConfirmNoSave, true);
    clickRow(0);
    EXPECT_EQ(control<LookupCombo>("dbcontactsite")->offered().size(), 2);
    type("dbcontactcode", QStringLiteral("A-1"));
    // Answering No keeps the edit, so the typed code is still in its field after the click.
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::No);
    button("btnRefreshContact")->click();
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("dbcontactcode"))->text(),
              QStringLiteral("A-1"));

    // Stored directly in the database, so the page's combo boxes do not know of it yet.
    exec("INSERT INTO SITE (NAME, ACTIVE) VALUES ('Depot 3', 1)");
    dialogs.expectMessage(QStringLiteral("Save"), {}, Dialogs::Yes);
    button("btnRefreshContact")->click();
    // Alpha never had a code, so NULL shows that the typed one was dropped and not saved.
    EXPECT_EQ(query(QStringLiteral("SELECT CODE IS NULL FROM PARTNER WHERE NAME='Alpha'")),
              QStringLiteral("1"));
    // Refresh reads the partners again but not the sites offered, so there are still two. The cell
    // click that follows reads them anew and finds Depot 3.
    EXPECT_EQ(control<LookupCombo>("dbcontactsite")->offered().size(), 2);
    page->gridCellClick();
    EXPECT_EQ(control<LookupCombo>("dbcontactsite")->offered().size(), 3);
}

TEST_F(PartnerPageTest, GridClickDuringNewReturnsToTheNewRow) {
    button("btnNewContact")->click();
    type("dbcontactname", QStringLiteral("Epsilon"));
    clickRow(0);
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("dbcontactname"))->text(),
              QStringLiteral("Epsilon"));
    // The new row stands after the three stored partners, at index 3, and the click on row 0 has
    // led back to it with the typed name kept.
    EXPECT_EQ(grid()->currentIndex().row(), 3);
    EXPECT_EQ(buttons(), QStringLiteral("NS-C-"));
}

TEST_F(PartnerPageTest, ExportWritesTheListToTheChosenFile) {
    // The name has no extension on purpose: the export has to add ".xls" itself.
    const QString chosen = folder.file(QStringLiteral("partners"));
    dialogs.expectSaveFile(chosen);
    dialogs.expectMessage({}, QStringLiteral("Exporting has been successfully finished"));
    button("btnExport12")->click();
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".xls")));
    EXPECT_EQ(dialogs.pending(), 0U);

    // A cancelled dialog writes nothing.
    dialogs.expectSaveFile(std::nullopt);
    button("btnExport12")->click();
    EXPECT_EQ(dialogs.pending(), 0U);
}
