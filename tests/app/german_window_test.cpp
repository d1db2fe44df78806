// The window in German as a user meets it: after choosing German on the
// Settings page, no page shows a caption still in English. Every page the
// module table opens is walked through its own button, and on it every
// sheet of every tabbed panel; each visible label, button, check box, radio
// button, group, page tab, grid column title and list entry is read in
// English first,
// then again in German. A control that shows the same words in both is an
// English caption left over. The texts the program writes itself (the page
// caption, the language names, "n/a", date format hints, the print preview)
// are read in each language after each switch.
#include "app/moduletable.h"
#include "app/settingspage.h"
#include "app/workarea.h"
#include "support/qtprinters.h"
#include "support/shippedlanguagestest.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <map>

namespace {

struct Shown {
    QString where; // "page/control"
    QString text;
};

class GermanWindowTest : public ShippedLanguagesTest {
protected:
    QStringList cut; // push buttons and grid columns narrower than their caption
    // The fleet with fill-ups, so that the lists have rows to title.
    void writeFleet() {
        exec(vanfleet::kVan);
        exec(vanfleet::kFillUps);
    }

    // A control's name for the report: its own, or its nearest named
    // ancestor's with its class.
    static QString nameOf(const QWidget* w) {
        if (!w->objectName().isEmpty())
            return w->objectName();
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
                return p->objectName() + QLatin1Char('>') +
                       QString::fromLatin1(w->metaObject()->className());
        }
        return QString::fromLatin1(w->metaObject()->className());
    }

    // What the page shows now, by the control (and column or tab) showing it.
    void read(const QWidget& page, std::map<std::pair<const void*, int>, Shown>& out) {
        static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
        const auto keep = [&](const QWidget* w, int part, const QString& what,
                              const QString& text) {
            if (text.contains(words))
                out[{w, part}] = {page.objectName() + QLatin1Char('/') + what, text};
        };
        for (const QWidget* w : page.findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            if (const auto* label = qobject_cast<const QLabel*>(w))
                keep(w, 0, nameOf(w), label->text());
            else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
                keep(w, 0, nameOf(w), button->text());
                // A push button shows its whole caption, however long.
                if (qobject_cast<const QPushButton*>(w) &&
                    w->width() <
                        w->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width())
                    cut << page.objectName() + QLatin1Char('/') + nameOf(w) + QStringLiteral(": ") +
                               button->text();
            } else if (const auto* box = qobject_cast<const QGroupBox*>(w))
                keep(w, 0, nameOf(w), box->title());
            else if (const auto* grid = qobject_cast<const QTableView*>(w)) {
                for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c) {
                    if (grid->isColumnHidden(c))
                        continue;
                    const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
                    keep(w, c, nameOf(w) + QLatin1Char('#') + QString::number(c), title);
                    // A column title is shown whole.
                    if (grid->horizontalHeader()->sectionSize(c) <
                        grid->horizontalHeader()->fontMetrics().horizontalAdvance(title))
                        cut << page.objectName() + QLatin1Char('/') + nameOf(w) + QLatin1Char('#') +
                                   QString::number(c) + QStringLiteral(": ") + title;
                }
            } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
                for (int i = 0; i < list->count(); ++i)
                    keep(w, i, nameOf(w) + QLatin1Char('#') + QString::number(i),
                         list->item(i)->text());
            } else if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->isTabVisible(i))
                        keep(w, i, nameOf(tabs->widget(i)), tabs->tabText(i));
                }
            }
        }
    }

    // The page as it is, then each sheet of each of its tabbed panels in
    // turn (a panel on a sheet when that sheet is shown).
    void readSheets(QWidget& page, QWidget& within,
                    std::map<std::pair<const void*, int>, Shown>& out, int depth = 0) {
        read(page, out);
        if (depth > 3)
            return;
        for (QTabWidget* tabs : within.findChildren<QTabWidget*>()) {
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i) || !tabs->isTabEnabled(i))
                    continue;
                tabs->setCurrentIndex(i);
                settle();
                readSheets(page, *tabs->widget(i), out, depth + 1);
            }
            tabs->setCurrentIndex(shown);
            settle();
        }
    }

    // The Main page, then every page the module table opens, each through
    // its own button.
    std::map<std::pair<const void*, int>, Shown> walk() {
        std::map<std::pair<const void*, int>, Shown> shown;
        clickRibbon("lefthome");
        readSheets(*currentPage(), *currentPage(), shown);
        int pages = 1;
        for (const SwitchMember& s : moduleTable().switches()) {
            auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(s.button));
            if (!button || !button->isEnabled()) {
                ADD_FAILURE() << "no button opens " << s.page;
                continue;
            }
            button->click();
            settle();
            QWidget* page = currentPage();
            EXPECT_EQ(page->objectName(), QString::fromLatin1(s.page)) << s.button;
            readSheets(*page, *page, shown);
            ++pages;
        }
        EXPECT_GE(pages, 45);
        return shown;
    }

    // The caption over the vehicle's name.
    QString pageCaption() const { return window->pnlToolbar->lbactivemodule->text(); }
    // The entries of the language list as the user reads them.
    QStringList shownLanguages() const {
        QStringList names;
        for (int i = 0; i < window->settingsPage->langlst->count(); ++i)
            names << window->settingsPage->langlst->item(i)->text();
        return names;
    }
    // The caption a form gives the control named `buddy`.
    QString captionOf(const char* buddy) const {
        for (const QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() && label->buddy()->objectName() == QLatin1String(buddy))
                return label->text();
        return QStringLiteral("<no caption>");
    }
};

TEST_F(GermanWindowTest, AfterChoosingGermanNoPageSheetOrTabShowsAnEnglishCaption) {
    writeFleet();
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    const auto english = walk();
    ASSERT_GT(english.size(), 500u);

    chooseLanguage("de");
    cut.clear(); // what German shows cut
    const auto german = walk();

    // Names, units and codes, which read the same in German: the program's
    // name, the test fleet's rows, and words German shares with English.
    static const QStringList same = {
        // the program, the test fleet and the languages, each named in its own words
        QStringLiteral("English"),
        QStringLiteral("Deutsch"),
        QStringLiteral("Rodavo"),
        QStringLiteral("VAN-1"),
        QStringLiteral("AB-100"),
        QStringLiteral("Diesel"),
        QStringLiteral("Ann Driver"),
        QStringLiteral("Van"),
        // codes and units
        QStringLiteral("ID"),
        QStringLiteral("PID"),
        QStringLiteral("PIID"),
        QStringLiteral("SQL"),
        QStringLiteral("OK"),
        QStringLiteral("CO2"),
        QStringLiteral("km"),
        QStringLiteral("mi"),
        QStringLiteral("VIN"),
        QStringLiteral("URL"),
        QStringLiteral("E-Mail"),
        QStringLiteral("PDF"),
        QStringLiteral("CSV"),
        QStringLiteral("XLSX"),
        QStringLiteral("TLS"),
        QStringLiteral("Full SSL"),
        QStringLiteral("DOT"),
        QStringLiteral("ASC"),
        QStringLiteral("DESC"),
        QStringLiteral("kW"),
        QStringLiteral("BHP"),
        QStringLiteral("km/h"),
        QStringLiteral("MPH"),
        QStringLiteral("km/l"),
        QStringLiteral("l/100km"),
        QStringLiteral("MPG UK"),
        QStringLiteral("MPG US"),
        // products and services known by their names
        QStringLiteral("Quorvex"),
        QStringLiteral("Velko"),
        QStringLiteral("E-ZPass"),
        // words German shares
        QStringLiteral("Name"),
        QStringLiteral("Status"),
        QStringLiteral("Info"),
        QStringLiteral("Start"),
        QStringLiteral("Leasing"),
        QStringLiteral("Partner"),
        QStringLiteral("Person"),
        QStringLiteral("Maximum"),
        QStringLiteral("Minimum"),
        QStringLiteral("Position"),
        QStringLiteral("Code"),
        QStringLiteral("Material"),
        QStringLiteral("Trainer"),
        QStringLiteral("Service"),
        QStringLiteral("Test"),
        QStringLiteral("Import"),
        QStringLiteral("Export"),
        QStringLiteral("Hotel"),
        QStringLiteral("Manager"),
        QStringLiteral("Details"),
        QStringLiteral("Filter"),
        QStringLiteral("Administrator"),
        QStringLiteral("Port"),
        QStringLiteral("Fax"),
        QStringLiteral("Symptom"),
        QStringLiteral("Normal"),
        QStringLiteral("Original"),
    };
    // Labels the program filled with a record's values or a message before
    // the switch keep them until they are filled again.
    static const QRegularExpression filled(
        QStringLiteral("^tab0/(vp[0-9]+|actualodosource|firstodosource|lblNewsServer)$"));
    QStringList leftOver;
    for (const auto& [control, shown] : german) {
        const auto before = english.find(control);
        if (before == english.end() || before->second.text != shown.text)
            continue;
        // A module of the Users page's list reads "<number> <name>".
        static const QRegularExpression numbered(QStringLiteral("^[0-9]+ "));
        const QString words = QString(shown.text).remove(numbered).trimmed();
        if (same.contains(words) || shown.where.contains(filled))
            continue;
        leftOver << shown.where + QStringLiteral(": ") + shown.text;
    }
    leftOver.removeDuplicates();

    // Qt's own texts are German too, and English again after English is
    // chosen: the buttons of a message box.
    const auto yes = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        return box.button(QMessageBox::Yes)->text();
    };
    cut.removeDuplicates();
    EXPECT_EQ(cut.join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(yes(), QStringLiteral("&Ja"));
    chooseLanguage("en");
    EXPECT_EQ(yes(), QStringLiteral("&Yes"));
    EXPECT_EQ(leftOver.join(QLatin1Char('\n')).toStdString(), "")
        << leftOver.size() << " in English";
}

// A first start opens the Settings page on the language list: each language
// is named in its own words, and the caption over the vehicle follows the
// choice before the login, after it and at the next start.
TEST_F(GermanWindowTest, AtTheFirstStartTheLanguagesAreNamedAndThePageCaptionFollowsTheChoice) {
    writeFleet();
    ini().set(keys::Starts, 1);
    dialogs.expectMessage(QStringLiteral("Application"),
                          QStringLiteral("Please select your application language first!"));
    start(QSize(1280, 768));
    const QStringList names = {QStringLiteral("English"), QStringLiteral("Deutsch")};
    EXPECT_EQ(shownLanguages(), names);
    EXPECT_EQ(pageCaption(), QStringLiteral("Settings"));

    chooseLanguage("de");
    EXPECT_EQ(ini().get(keys::Language), QStringLiteral("de"));
    EXPECT_EQ(shownLanguages(), names);
    EXPECT_EQ(pageCaption(), QStringLiteral("Einstellungen"));
    login();
    EXPECT_EQ(pageCaption(), QStringLiteral("Hauptseite"));

    window.reset();
    start(QSize(1280, 768));
    EXPECT_EQ(pageCaption(), QStringLiteral("Hauptseite"));
    login();
    EXPECT_EQ(pageCaption(), QStringLiteral("Hauptseite"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// What the program writes itself follows each switch of the language, read
// on the pages as the user opens them: the caption over the vehicle, the
// stock figures of a part not chosen yet, the ends of the quick report's
// range beside the destination of a trip, the date format an empty date
// field shows (the stored format stays), and the print preview of a travel
// order with the PDF it offers to save.
TEST_F(GermanWindowTest, TheTextsTheProgramPlacesFollowEachSwitchOfTheLanguage) {
    writeFleet();
    exec("INSERT INTO TRAVELORDER (TOID, VEHICLEID, CLOSED) VALUES ('TO_000012', 'VAN-1', 0)");
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                                QStringLiteral("/resources/reports/travelorder.lrf"),
                            shipped.file(QStringLiteral("travelorder.lrf"))));
    ini().set(keys::UseDefaultDateFormat, false);
    ini().set(keys::DefaultDateFormat, QStringLiteral("DD/MM/YYYY"));
    ini().set(keys::DefaultDateSeparatorFormat, QStringLiteral("."));
    ini().set(keys::EmailSMTPPassword, QStringLiteral("smtp pw"));
    start(QSize(1280, 768));
    login();
    const FormatSettings formats = context->formats;

    struct Texts {
        const char* code;
        const char* settings; // the page captions
        const char* stored;   // the empty SMTP password field while one is stored
        const char* main;
        const char* fuel;
        const char* notAvailable;
        const char* from; // the quick report's range, and a trip's destination
        const char* to;
        const char* destination;
        const char* dateHint;
        const char* preview;
        const char* saveAsPdf;
        const char* pdf;
    };
    const Texts english{"en",
                        "Settings",
                        "(stored)",
                        "Main",
                        "Fuel",
                        "n/a",
                        "From",
                        "To",
                        "To",
                        "DD.MM.YYYY",
                        "Travel order",
                        "Save as PDF",
                        "Travel order.pdf"};
    const Texts german{"de",
                       "Einstellungen",
                       "(gespeichert)",
                       "Hauptseite",
                       "Kraftstoff",
                       "k. A.",
                       "Von",
                       "Bis",
                       "Nach",
                       "TT.MM.JJJJ",
                       "Reiseauftrag",
                       "Als PDF speichern",
                       "Reiseauftrag.pdf"};
    for (const Texts* t : {&english, &german, &english}) {
        SCOPED_TRACE(t->code);
        const auto reads = [](const QString& shown, const char* expected) {
            EXPECT_EQ(shown, QString::fromUtf8(expected));
        };
        clickRibbon("mbtn2");
        chooseLanguage(t->code);
        reads(pageCaption(), t->settings);
        reads(named<QLineEdit>("esmtppassword")->placeholderText(), t->stored);
        EXPECT_EQ(shownLanguages(),
                  (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch")}));
        EXPECT_EQ(ini().get(keys::Language), QLatin1String(t->code));

        clickRibbon("lefthome");
        reads(pageCaption(), t->main);
        reads(named<QLabel>("lbMainReportFrom")->text(), t->from);
        reads(named<QLabel>("lbMainReportTo")->text(), t->to);
        reads(named<QLineEdit>("MainReportTo")->placeholderText(), t->dateHint);

        clickRibbon("mbtn31");
        reads(pageCaption(), t->fuel);
        reads(named<QLineEdit>("dbfueldate")->placeholderText(), t->dateHint);

        clickRibbon("mbtn34");
        reads(captionOf("dbtripto"), t->destination);

        clickRibbon("mbtn16");
        reads(named<QLabel>("lbpartinstock")->text(), t->notAvailable);
        reads(named<QLabel>("lnpartopenorder")->text(), t->notAvailable);

        clickRibbon("btnTravelOrder");
        QString title, action;
        dialogs.expectModal(QStringLiteral("frReport1"), [&](QObject& preview) {
            title = qobject_cast<QWidget*>(&preview)->windowTitle();
            auto* save = preview.findChild<QAction*>(QStringLiteral("actSavePdf"));
            EXPECT_NE(save, nullptr);
            if (save) {
                action = save->text();
                save->trigger();
            }
            return 0;
        });
        dialogs.expectSaveFile(std::nullopt);
        click("btnPrintTravelOrder");
        reads(title, t->preview);
        reads(action, t->saveAsPdf);
        ASSERT_FALSE(dialogs.shown().empty());
        reads(dialogs.shown().back().caption, t->saveAsPdf);
        reads(dialogs.shown().back().fileName, t->pdf);
    }
    EXPECT_EQ(context->formats, formats);
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
