// The window in German as a user meets it: after choosing German on the
// Settings page, the pages show no caption still in English. Each named
// label, button, check box, radio button, group, page tab and grid column
// title is read on
// every page in English first, then again in German; a control that shows
// the same words in both is an English caption left over.
#include "app/moduletable.h"
#include "app/settingspage.h"
#include "app/workarea.h"
#include "support/qtprinters.h"
#include "support/shippedlanguagestest.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <map>

namespace {

class GermanWindowTest : public ShippedLanguagesTest {
protected:
    // The fleet with fill-ups, so that the lists have rows to title.
    void writeFleet() {
        exec(vanfleet::kVan);
        exec(vanfleet::kFillUps);
    }

    // The captions of a page's named controls by name ("page/control"; a
    // page tab by its sheet's name), those with words only.
    static void captionsOf(const QWidget& page, std::map<QString, QString>& out) {
        static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
        const auto keep = [&](const QString& name, const QString& text) {
            if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && text.contains(words))
                out[page.objectName() + QLatin1Char('/') + name] = text;
        };
        for (const QWidget* w : page.findChildren<QWidget*>()) {
            if (const auto* label = qobject_cast<const QLabel*>(w))
                keep(w->objectName(), label->text());
            else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                keep(w->objectName(), button->text());
            else if (const auto* box = qobject_cast<const QGroupBox*>(w))
                keep(w->objectName(), box->title());
            else if (const auto* grid = qobject_cast<const QTableView*>(w))
                for (int c = 0; grid->model() && c < grid->model()->columnCount(); ++c)
                    keep(w->objectName() + QLatin1Char('#') + QString::number(c),
                         grid->model()->headerData(c, Qt::Horizontal).toString());
            else if (const auto* tabs = qobject_cast<const QTabWidget*>(w))
                for (int i = 0; i < tabs->count(); ++i)
                    keep(tabs->widget(i)->objectName(), tabs->tabText(i));
        }
    }

    // The Main page and then each page of the list, opened from the ribbon.
    std::map<QString, QString> walk(const std::vector<const char*>& buttons) {
        std::map<QString, QString> captions;
        clickRibbon("lefthome");
        captionsOf(*currentPage(), captions);
        for (const char* button : buttons) {
            clickRibbon(button);
            captionsOf(*currentPage(), captions);
        }
        return captions;
    }

    void chooseLanguage(const char* code) {
        QListWidget* list = window->settingsPage->langlst;
        const auto items = list->findItems(QLatin1String(code), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << code;
        list->setCurrentItem(items.front());
        settle();
    }
};

TEST_F(GermanWindowTest, AfterChoosingGermanNoPageShowsAnEnglishCaption) {
    writeFleet();
    ini().set(keys::FleetManagement, true);
    start(QSize(1280, 768));
    login();
    // The pages the walk in German found partly English, and their neighbours.
    const std::vector<const char*> pages = {"mbtn31", "mbtn38",         "mbtn32", "mbtn34",
                                            "mbtn30", "btnTravelOrder", "mbtn45", "btnFleet",
                                            "mbtn40", "mbtn18",         "mbtn10"};
    const std::map<QString, QString> english = walk(pages);
    ASSERT_FALSE(english.empty());

    chooseLanguage("de");
    const std::map<QString, QString> german = walk(pages);

    // Words that read the same in German; and the program's name.
    static const QStringList same = {
        QStringLiteral("ID"),      QStringLiteral("SQL"),      QStringLiteral("OK"),
        QStringLiteral("Name"),    QStringLiteral("Status"),   QStringLiteral("Rodavo"),
        QStringLiteral("VAN-1"),   QStringLiteral("Diesel"),   QStringLiteral("Ann Driver"),
        QStringLiteral("Van"),     QStringLiteral("Info"),     QStringLiteral("Start"),
        QStringLiteral("Leasing"), QStringLiteral("Partner"),  QStringLiteral("Person"),
        QStringLiteral("Maximum"), QStringLiteral("Position"), QStringLiteral("Code"),
        QStringLiteral("PID"),     QStringLiteral("PIID"),     QStringLiteral("Material"),
        QStringLiteral("Trainer"),
    };
    // Labels the program filled with values or a message before the switch
    // keep their text until they are filled again; the fuel grid's columns
    // after its titled ones keep their design titles where the translation
    // gives none.
    static const QRegularExpression filled(QStringLiteral(
        "^tab0/(vp[0-9]+|actualodosource|firstodosource|lblNewsServer)$|^tab2/DBGrid2#1[45]$"));
    QStringList leftOver;
    for (const auto& [control, text] : german) {
        const auto before = english.find(control);
        if (before != english.end() && before->second == text && !same.contains(text.trimmed()) &&
            !control.contains(filled))
            leftOver << control + QStringLiteral(": ") + text;
    }
    EXPECT_EQ(leftOver.join(QLatin1Char('\n')), QString());
}

} // namespace
