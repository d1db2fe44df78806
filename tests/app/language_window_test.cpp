// The language as a user meets it in the main window: the list on the
// Settings page, the captions of the pages and the column titles of the
// grids, at start-up and after a switch.
#include "app/settingspage.h"
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "base/translation.h"
#include "fuel/fuelpage.h"
#include "support/qtprinters.h"
#include "support/shippedlanguagestest.h"
#include "support/windowtest.h"
#include "ui/datasetmodel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QSet>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

class LanguageWindowTest : public ShippedLanguagesTest {
protected:
    // Whether a label of the Fuel page shows this text.
    bool fuelPageShows(const QString& text) const {
        for (const QLabel* label : window->page<FuelPage>(u"tab2")->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    }
};

} // namespace

TEST_F(LanguageWindowTest, AStartInTheStoredLanguageFindsTheShippedLanguagesAndTitlesTheGrids) {
    {
        MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
        ini.set(keys::Language, QStringLiteral("de"));
    }
    Tmainfrm& w = start();
    ASSERT_EQ(QDir(context->programFolder()), QDir(folder.path()));
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("languages"))).exists());

    // The list offers the shipped languages although the user's folder has
    // none, each by its own name.
    QStringList offered, codes;
    for (int i = 0; i < w.settingsPage->langlst->count(); ++i) {
        offered << w.settingsPage->langlst->item(i)->text();
        codes << w.settingsPage->langlst->item(i)->data(SettingsPage::kLanguageCodeRole).toString();
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch")}));
    EXPECT_EQ(codes, (QStringList{QStringLiteral("en"), QStringLiteral("de")}));

    // Ribbon, login panel, page labels and grid titles are German from the
    // start; DBGrid8's dataset opened after the titles were placed.
    EXPECT_EQ(w.toolButton(QStringLiteral("mbtn31"))->text(), QStringLiteral("Kraftstoff"));
    EXPECT_EQ(w.pnlLogin->lbusername->text(), QStringLiteral("Benutzername"));
    EXPECT_EQ(w.pnlLogin->lbpassword->text(), QStringLiteral("Passwort"));
    EXPECT_EQ(header("DBGrid2", 1), QStringLiteral("Datum"));
    EXPECT_EQ(header("DBGrid8", 1), QStringLiteral("Kennzeichen"));
    EXPECT_TRUE(fuelPageShows(QStringLiteral("Kilometerstand")));
    EXPECT_FALSE(fuelPageShows(QStringLiteral("Odometer")));
    // Columns after the titled ones keep their design titles, as the
    // translation gives them.
    EXPECT_EQ(header("DBGrid2", 14), QStringLiteral("CO2-Durchschnitt (g/km)"));
}

TEST_F(LanguageWindowTest, ChoosingALanguageRetitlesPagesAndGridsAndEnglishComesBack) {
    Tmainfrm& w = start();
    login();
    EXPECT_EQ(header("DBGrid2", 1), QStringLiteral("Date"));
    EXPECT_EQ(header("DBGrid8", 1), QStringLiteral("Plate"));
    EXPECT_TRUE(fuelPageShows(QStringLiteral("Odometer")));
    EXPECT_EQ(w.pnlLogin->lbusername->text(), QStringLiteral("User name"));

    EXPECT_EQ(w.pnlToolbar->lbactivemodule->text(), QStringLiteral("Main"));
    chooseLanguage("de");
    EXPECT_EQ(context->ini.get(keys::Language), QStringLiteral("de"));
    EXPECT_EQ(header("DBGrid2", 1), QStringLiteral("Datum"));
    EXPECT_EQ(header("DBGrid2", 13), QStringLiteral("Strecke je Einheit"));
    EXPECT_EQ(header("DBGrid8", 1), QStringLiteral("Kennzeichen"));
    EXPECT_TRUE(fuelPageShows(QStringLiteral("Kilometerstand")));
    EXPECT_EQ(w.pnlLogin->lbusername->text(), QStringLiteral("Benutzername"));
    // The caption over the vehicle names the page shown in the new language.
    EXPECT_EQ(w.pnlToolbar->lbactivemodule->text(), QStringLiteral("Hauptseite"));

    // A caption the program sets while German is in force stays as set.
    w.statusPanel(1)->setText(QStringLiteral("Fuel"));

    chooseLanguage("en");
    EXPECT_EQ(header("DBGrid2", 1), QStringLiteral("Date"));
    EXPECT_EQ(header("DBGrid8", 1), QStringLiteral("Plate"));
    EXPECT_TRUE(fuelPageShows(QStringLiteral("Odometer")));
    EXPECT_FALSE(fuelPageShows(QStringLiteral("Kilometerstand")));
    EXPECT_EQ(w.pnlLogin->lbusername->text(), QStringLiteral("User name"));
    EXPECT_EQ(w.statusPanel(1)->text(), QStringLiteral("Fuel"));
    EXPECT_EQ(w.pnlToolbar->lbactivemodule->text(), QStringLiteral("Main"));
}

// Every titled grid of the window, on whatever page or sub-page it sits,
// shows the titles it pairs with its fields from the text table, in English
// and after a switch to German; between them the grids title their columns
// with every grid title the table holds.
TEST_F(LanguageWindowTest, EveryTitledGridShowsItsTitlesInTheCurrentLanguage) {
    Tmainfrm& w = start();
    login();
    const auto expectTitles = [&](const char* language) {
        SCOPED_TRACE(language);
        QSet<QByteArray> paired;
        for (const QTableView* view : w.findChildren<QTableView*>()) {
            const auto* model = qobject_cast<const DatasetModel*>(view->model());
            if (!model)
                continue;
            for (const QByteArray& id : model->titleIds())
                paired.insert(id);
            // A list over a query nothing has opened yet shows no columns.
            for (int c = 0; c < model->columnCount(); ++c) {
                const QByteArray id = model->titleIdOf(model->fieldAt(c));
                if (!id.isEmpty()) {
                    EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(),
                              context->texts.text(id.constData()))
                        << view->objectName().toStdString() << " " << id.toStdString();
                }
            }
        }
        QStringList unpaired;
        for (const TextTable::Entry& e : context->texts.entries())
            if (QByteArray(e.id).startsWith("title_") && !paired.contains(QByteArray(e.id)))
                unpaired << QString::fromLatin1(e.id);
        EXPECT_FALSE(paired.isEmpty());
        EXPECT_EQ(unpaired, QStringList()) << "grid titles no grid shows";
    };
    expectTitles("en");
    chooseLanguage("de");
    ASSERT_EQ(context->texts.text("title_2_1"), QStringLiteral("Datum"));
    expectTitles("de");
}
