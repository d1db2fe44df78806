#pragma once

// What the offscreen tests of record pages share: a program folder of their
// own with a fresh database, the scripted platform, and the user's gestures
// on named controls.

#include "app/pages.h"
#include "base/appcontext.h"
#include "data/connection.h"
#include "data/newdatabase.h"
#include "support/databasetest.h"
#include "support/desktopformats.h"
#include "support/fakeplatform.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"
#include "ui/widgets/lookupcombo.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

class PageTest : public ::testing::Test {
protected:
    // The database's administrator gets this password, hashed with these
    // iterations (a test that logs in passes its own).
    explicit PageTest(const QString& adminPassword = QStringLiteral("pw"), int iterations = 1000) {
        folder.enter();
        createDatabase(dbPath(), adminPassword, iterations);
    }

    // Connects the program to the database (after the test wrote its rows)
    // and opens the datasets the page reads.
    void openProgram(std::initializer_list<const char*> datasets) {
        context = std::make_unique<AppContext>(
            Platform{dialogs, opener, restarter, clock, folder.path()});
        context->session.StatusUser = QStringLiteral("admin");
        addPageDatasets(context->db);
        context->db.connect(dbPath());
        QStringList names;
        for (const char* name : datasets)
            names << QString::fromLatin1(name);
        context->db.open(names);
        context->session.working = workingBeforeOpening();
        forgetReadings();
    }

    // A text written as on an English desktop, as this desktop writes it
    // (support/desktopformats.h).
    QString onThisDesktop(const QString& text) const {
        return ::onThisDesktop(text, context->formats);
    }
    QString shownDate(int year, int month, int day) const {
        return ::shownDate(year, month, day, context->formats);
    }

    // The Main page's vehicle, site and odometer as the pages read them;
    // what a test sets before the program is opened is what it starts with.
    WorkingVehicle& working() { return context ? context->session.working : beforeOpening_; }
    const WorkingVehicle& workingBeforeOpening() const { return beforeOpening_; }

    // The odometer readings stored since the program was opened or the last
    // forgetReadings(), as "vehicle/value/source" in the order they were
    // stored.
    QStringList newReadings() {
        Connection db;
        db.open(dbPath());
        Statement st = db.prepare(QStringLiteral(
            "SELECT VEHICLEID, ODOMETER, SOURCE FROM ODOREADING WHERE ID > ? ORDER BY ID"));
        st.bind(1, Value(readingsSeen_));
        QStringList texts;
        while (st.step())
            texts << st.value(0).toString() + QLatin1Char('/') +
                         QString::number(st.value(1).toDouble(0), 'g', 15) + QLatin1Char('/') +
                         st.value(2).toString();
        return texts;
    }
    void forgetReadings() {
        const QString last = query(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM ODOREADING"));
        readingsSeen_ = last.toLongLong();
    }

    QString dbPath() const { return folder.file(QStringLiteral("fleet.db3")); }
    // Statements on a connection of their own, as another program would run them.
    void exec(const char* sql) {
        Connection db;
        db.open(dbPath());
        db.exec(QString::fromUtf8(sql));
    }
    // The first column of the first row, "<none>" without a row, "<null>" for NULL.
    QString query(const QString& sql) {
        Connection db;
        db.open(dbPath());
        return firstValue(db, sql);
    }

    TempFolder folder;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    RecordingRestarter restarter;
    FixedClock clock;
    std::unique_ptr<AppContext> context;

private:
    WorkingVehicle beforeOpening_;
    qint64 readingsSeen_ = 0;
};

// The user types into a line edit.
inline void typeText(QWidget& page, const char* control, const QString& text) {
    auto* e = page.findChild<QLineEdit*>(QString::fromLatin1(control));
    ASSERT_NE(e, nullptr) << control;
    e->setText(text);
    emit e->textEdited(text);
}

// The user picks an offered value of a combo box.
inline void pickValue(QWidget& page, const char* control, const QString& value) {
    auto* c = page.findChild<LookupCombo*>(QString::fromLatin1(control));
    ASSERT_NE(c, nullptr) << control;
    const int i = c->findText(value);
    ASSERT_GE(i, 0) << control << " offers no " << value.toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// The user clicks a row of a grid.
inline void clickGridRow(QTableView& grid, int row) {
    const QModelIndex index = grid.model()->index(row, 0);
    ASSERT_TRUE(index.isValid()) << "no row " << row;
    grid.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    emit grid.clicked(index);
}
