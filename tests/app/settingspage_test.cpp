/*
 * Drives the Settings page through real clicks, key events and focus changes, and checks the
 * result in the widgets, in the model and in the settings file on disk. The fixture builds
 * context, model and page in that order over a folder of its own, then loads the file; a second
 * start over the same folder plays the part of a restart. A change made in the model comes back to
 * the page through the effects object, while the hooks and the platform objects record what the
 * page asks for or give scripted answers. The settings file is read back by a separate Python
 * process and not by the program's own reader. Two further groups need no page: they check the
 * program's own font dialog and the conversion of a stored font to a QFont.
 */
#include "app/settingspage.h"

#include "app/formcreate.h"
#include "base/appcontext.h"
#include "base/settingscontrols.h"
#include "core/encode64.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "support/fakeplatform.h"
#include "support/fixedclock.h"
#include "support/scripteddialogs.h"
#include "support/tempfolder.h"
#include "ui/qtdialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Rodavo.ini as Python's configparser reads it: "Section/Key" -> value, keys
// with their case kept.
const char* kIniReader = R"(
import configparser, json, sys
ini = configparser.ConfigParser(interpolation=None)
ini.optionxform = str
ini.read(sys.argv[1], encoding='utf-8')
print(json.dumps({s + '/' + k: v for s in ini.sections() for k, v in ini[s].items()}))
)";

// A missing settings file is no failure: ConfigParser.read skips files it cannot open, the script
// prints an empty object and the map comes back empty. Checks that a key is absent therefore also
// hold before anything has been written.
QMap<QString, QString> readIni(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kIniReader), path});
    // waitForFinished also returns false when Python cannot be started, so that case, a run of
    // more than 60 seconds and a script error, seen by its exit code, all end as a test failure
    // with an empty map.
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "reading " << path.toStdString()
                      << " failed: " << reader.readAllStandardError().toStdString();
        return {};
    }
    QMap<QString, QString> values;
    // The script prints one flat JSON object, for example {"Settings/BackupDay": "29"}. The values
    // are strings there, since configparser converts nothing, so "0.00" and "1" arrive as they
    // stand in the file.
    const QJsonObject all = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    for (auto it = all.begin(); it != all.end(); ++it)
        values.insert(it.key(), it.value().toString());
    return values;
}

// Types into an edit as the keyboard does, one key at a time, replacing the
// edit's text; an empty text deletes it.
void typeInto(QLineEdit* edit, const QString& text) {
    // With the whole text selected, the first key replaces it, so the old text needs no clearing
    // step that would cause a change of its own.
    edit->selectAll();
    // The loop below would send no key for an empty text and leave the old one standing. Backspace
    // deletes the selection instead; in an edit that is already empty it changes nothing.
    if (text.isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &press);
        return;
    }
    // QLineEdit inserts the text an event carries, so the key code may stay unknown. Each
    // character makes a text change of its own: typing "12" lets the page see "1" first and then
    // "12", which the decimals case relies on.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(edit, &press);
        QCoreApplication::sendEvent(edit, &release);
    }
}

// For keys that act by their code, such as Backspace and Return; the events carry no text, so
// nothing is inserted.
void pressKey(QLineEdit* edit, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
}
void pressReturn(QLineEdit* edit) {
    pressKey(edit, Qt::Key_Return);
}
// The user goes on to another control.
void leave(QLineEdit* edit) {
    // The event goes straight to the edit, so no other widget has to take the focus. The Tab
    // reason matters: QLineEdit does not count focus lost to another window or to a popup as the
    // end of an edit.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &out);
}

// The tab path of a widget: "Email", or "Company, Identity" inside the
// Company tab's own page control.
QString tabPath(const QWidget* w) {
    QStringList path;
    // Climbs from the widget to the top and meets the inner tabs first, so each name is put in
    // front: "Identity", then "Company, Identity". A widget outside any tab gives an empty text.
    for (; w; w = w->parentWidget()) {
        const QWidget* stack = w->parentWidget();
        // QTabWidget keeps its pages in an inner QStackedWidget. A tab page is thus a widget whose
        // parent is that stack and whose grandparent is the tab widget, and only at such a step is
        // a name added.
        const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && qobject_cast<const QStackedWidget*>(stack))
            path.prepend(tabs->tabText(tabs->indexOf(const_cast<QWidget*>(w))));
    }
    return path.join(QStringLiteral(", "));
}

// The label whose buddy is the widget, or nullptr.
const QLabel* labelOf(const QWidget* page, const QWidget* field) {
    for (const QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() == field)
            return label;
    // Callers must test for this before they read the label's text or name, unless the case cannot
    // go on without the label anyway.
    return nullptr;
}

// Passes the model's changes to the page, as the main window does.
class PageEffects final : public SettingsEffects {
public:
    // Changes that come while no page is set are dropped, so the model can live a little longer
    // than the page.
    void controlChanged(const ControlDef& control) override {
        if (page)
            page->refreshControl(control);
    }
    // Not owned. It is null except between the building of a page in start() and the next stop().
    SettingsPage* page = nullptr;
};

// A program folder of its own for each case. start() runs the program once:
// a new context, the model, the page, then the settings file loaded as the
// window's creation does; calling it again is a restart.
class SettingsPageTest : public ::testing::Test {
protected:
    SettingsPageTest() { folder.enter(); }
    // The hooks write to members declared after the page, which C++ destroys before it. Stopping
    // here removes the page while those members still exist.
    ~SettingsPageTest() override { stop(); }

    // Takes things down in the reverse of the order start() builds them, since the page was built
    // on the model and the context, and the model on the context's settings. The effects let go of
    // the page first, so no late change reaches a page being destroyed. With nothing running it
    // does nothing.
    void stop() {
        effects.page = nullptr;
        page.reset();
        controls.reset();
        app.reset();
    }

    // The folder, the scripted dialogs and the recorded hook calls outlive a restart. The new run
    // loads what the last one stored, but a case that counts hook calls has to clear the old
    // records itself.
    SettingsPage& start() {
        stop();
        app = std::make_unique<AppContext>(
            Platform{dialogs, opener, restarter, clock, folder.path()});
        controls = std::make_unique<SettingsControls>(app->ini, app->formats, app->report, effects,
                                                      opener, folder.path());
        // The hooks only record what the page asks for, so a case can check that a request was
        // made, or that none was, without a main window.
        SettingsPage::Hooks hooks;
        hooks.windowFont = [this] { return windowFont; };
        hooks.setWindowFont = [this](const Dialogs::Font& font) { appliedFont = font; };
        hooks.switchLanguage = [this](const QString& code) {
            // Recorded before the throw, so an attempt that fails is listed too.
            switchedTo << code;
            if (failSwitch)
                throw EInOutError(QStringLiteral("languages/de.po: unreadable"));
        };
        hooks.setRibbonStyle = [this](RibbonStyle style) { ribbonStyles.push_back(style); };
        page = std::make_unique<SettingsPage>(*app, *controls, hooks);
        // Must come before FormCreate, which is given the model but not the page: the loaded
        // values reach the widgets through the effects, and without this line the widgets would
        // keep the state they were built with.
        effects.page = page.get();
        const FormCreateResult created =
            FormCreate(app->ini, app->formats, *controls, app->report, folder.path());
        // The list of languages is a result of loading, so it can be filled only after FormCreate
        // has run.
        page->setLanguages(created.languages);
        return *page;
    }

    // Each call starts a Python process and returns a snapshot that does not follow later writes.
    // Take it after the action under test, and keep it when several keys are to be checked.
    QMap<QString, QString> iniFile() const {
        return readIni(folder.file(QStringLiteral("Rodavo.ini")));
    }

    // The child must match in both name and class. If it does not, the failure is reported with
    // the name and the caller gets nullptr.
    template <typename W> W* widget(const QString& name) const {
        W* w = page->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QLineEdit* edit(const char* name) const { return widget<QLineEdit>(QString::fromLatin1(name)); }

    // These objects are handed to the context and the model, so they are declared before them and
    // destroyed after them.
    TempFolder folder;
    ScriptedDialogs dialogs;
    RecordingOpener opener;
    RecordingRestarter restarter;
    FixedClock clock;
    PageEffects effects;
    std::unique_ptr<AppContext> app;
    std::unique_ptr<SettingsControls> controls;
    std::unique_ptr<SettingsPage> page;

    // In order: family, size, style bits, colour and character set.
    Dialogs::Font windowFont{QStringLiteral("DejaVu Sans"), 10, 0, 0, 238};
    // Stays empty until the page applies a font, which shows that a cancelled dialog applied none.
    std::optional<Dialogs::Font> appliedFont;
    QStringList switchedTo;
    bool failSwitch = false;
    std::vector<RibbonStyle> ribbonStyles;
};

} // namespace

// The control table is the measure: an entry for this page must exist with the right class, tab
// and caption, and an entry for another page must not be found here. A control added to the table
// is checked without a change to this case.
TEST_F(SettingsPageTest, EveryControlOfThePageStandsOnItsTabWithItsCaption) {
    SettingsPage& p = start();
    EXPECT_EQ(p.objectName(), QStringLiteral("tab5"));
    ASSERT_EQ(p.settingspage->objectName(), QStringLiteral("settingspage"));
    QStringList tabs;
    for (int i = 0; i < p.settingspage->count(); ++i)
        tabs << p.settingspage->tabText(i);
    EXPECT_EQ(tabs, QStringList({"Company", "Application", "Appearance", "Database", "Variables",
                                 "Numbering", "Special", "Odometer Accuracy", "Reliability Index",
                                 "Email", "Modules"}));

    for (const ControlDef& c : settingsControlTable()) {
        const QString name(c.name);
        QWidget* w = p.findChild<QWidget*>(name);
        if (c.page != Page::Settings) {
            EXPECT_EQ(w, nullptr) << "belongs to another page: " << name.toStdString();
            continue;
        }
        ASSERT_NE(w, nullptr) << name.toStdString();
        EXPECT_EQ(tabPath(w), QString(c.tab)) << name.toStdString();
        switch (c.kind) {
        case ControlKind::CheckBox:
            ASSERT_NE(qobject_cast<QCheckBox*>(w), nullptr) << name.toStdString();
            EXPECT_EQ(qobject_cast<QCheckBox*>(w)->text(), QString(c.caption))
                << name.toStdString();
            break;
        case ControlKind::Edit:
            ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr) << name.toStdString();
            // Compares both ways: a password edit must mask its text and an ordinary edit must
            // not.
            EXPECT_EQ(qobject_cast<QLineEdit*>(w)->echoMode() == QLineEdit::Password, c.password)
                << name.toStdString();
            break;
        case ControlKind::ComboBox: {
            auto* list = qobject_cast<QComboBox*>(w);
            ASSERT_NE(list, nullptr) << name.toStdString();
            EXPECT_FALSE(list->isEditable()) << name.toStdString();
            ASSERT_EQ(list->count(), static_cast<int>(c.items.size())) << name.toStdString();
            for (int i = 0; i < list->count(); ++i)
                EXPECT_EQ(list->itemText(i), QString(c.items[static_cast<std::size_t>(i)]));
            break;
        }
        }
        // A check box carries its own caption and was compared above. Edits and lists have theirs
        // on a label tied to them as its buddy, so this also checks that tie.
        if (c.kind != ControlKind::CheckBox && !c.caption.isEmpty()) {
            const QLabel* label = labelOf(&p, w);
            ASSERT_NE(label, nullptr) << name.toStdString();
            EXPECT_EQ(label->text(), QString(c.caption)) << name.toStdString();
        }
        // The arrows are separate tool buttons named after their control, such as "backupdayUp"
        // and "backupdayDown". A negative upDownMax in the table means that the control has none.
        const bool arrows = p.findChild<QToolButton*>(name + QStringLiteral("Up")) &&
                            p.findChild<QToolButton*>(name + QStringLiteral("Down"));
        EXPECT_EQ(arrows, c.upDownMax >= 0) << name.toStdString();
    }

    // Buttons that the control table does not list. An empty tab means outside the tabs, and a
    // null caption means that the text is not checked.
    const struct {
        const char* name;
        const char* tab;
        const char* caption;
    } extras[] = {
        {"btnHome4", "", "Main"}, // above the tabs
        {"btnSetAttachmentFolder", "Application", nullptr},
        {"fontbtn", "Appearance", "Set Font"},
        {"btnSetDatabase", "Database", nullptr},
        {"btnVacuum", "Database", "Compress (VACUUM)"},
        {"btnChangeUserPassword", "Special", nullptr},
        {"btnCalcOffset", "Odometer Accuracy", "Calculate offset"},
        {"btnApplyOffset", "Odometer Accuracy", "Apply this offset"},
        {"btnOdoAccuracy", "Odometer Accuracy", "Odometer Accuracy Guide"},
        {"btnFuelCalculation", "Odometer Accuracy", "Fuel Calculation Guide"},
        {"btnTestEmail", "Email", "Test it!"},
    };
    for (const auto& e : extras) {
        const auto* b = p.findChild<QPushButton*>(QString::fromLatin1(e.name));
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(tabPath(b), QString::fromLatin1(e.tab)) << e.name;
        if (e.caption) {
            EXPECT_EQ(b->text(), QString::fromLatin1(e.caption)) << e.name;
        }
    }
    EXPECT_EQ(tabPath(p.langlst), QStringLiteral("Application"));
    EXPECT_EQ(labelOf(&p, p.langlst)->objectName(), QStringLiteral("lnlLanguage"));
    EXPECT_EQ(labelOf(&p, p.langlst)->text(), QStringLiteral("Application language"));
    for (const char* fixed : {"Reliability Index description", "Good > 0", "Default (normal) = 0",
                              "Should be better (below yellow warning limit) < yellow limit",
                              "Bad (below red warning limit) < red limit"}) {
        const auto labels = p.findChildren<QLabel*>();
        const auto it = std::find_if(labels.begin(), labels.end(), [&](const QLabel* l) {
            return l->text() == QString::fromLatin1(fixed);
        });
        // Has to end the case when the text is not found, because the next line dereferences the
        // iterator.
        ASSERT_NE(it, labels.end()) << fixed;
        EXPECT_EQ(tabPath(*it), QStringLiteral("Reliability Index")) << fixed;
    }
}

TEST_F(SettingsPageTest, WidgetsShowTheLoadedSettingsAndFollowTheModel) {
    SettingsPage& p = start();
    // Defaults as loaded: the page never wrote them back through its widgets.
    EXPECT_EQ(edit("defdecimal")->text(), QStringLiteral("2"));
    EXPECT_EQ(edit("deftripprefix")->text(), QStringLiteral("TRP_"));
    EXPECT_TRUE(widget<QCheckBox>(QStringLiteral("etls"))->isChecked());
    EXPECT_FALSE(widget<QCheckBox>(QStringLiteral("cbConfirmExit"))->isChecked());
    EXPECT_EQ(widget<QComboBox>(QStringLiteral("toolbarstyle"))->currentIndex(), 1);
    // Showing a loaded value runs no handler of the page.
    EXPECT_TRUE(ribbonStyles.empty());
    // The key is absent from the file, so the index 1 seen above is a default, and showing it did
    // not store it.
    EXPECT_FALSE(iniFile().contains(QStringLiteral("Settings/ToolbarStyle")));

    // The date lists are usable only while the system's formats are not.
    auto* format = widget<QComboBox>(QStringLiteral("cbdateformat"));
    auto* separator = widget<QComboBox>(QStringLiteral("cbdateseparator"));
    EXPECT_FALSE(format->isEnabled());
    // The box starts ticked, which is why the list was disabled; one click unticks it and frees
    // both lists.
    widget<QCheckBox>(QStringLiteral("cbdefaultdateformat"))->click();
    EXPECT_TRUE(format->isEnabled());
    EXPECT_TRUE(separator->isEnabled());
    separator->setCurrentIndex(separator->findText(QStringLiteral(".")));
    EXPECT_EQ(iniFile().value(QStringLiteral("Settings/DefaultDateSeparatorFormat")),
              QStringLiteral("."));
    // The choice takes effect in the running program's formats at once, not only in the file for
    // the next start.
    EXPECT_EQ(app->formats.DateSeparator, QLatin1Char('.'));

    // A disabled control, with its arrows.
    controls->setEnabled("backupday", false);
    EXPECT_FALSE(edit("backupday")->isEnabled());
    EXPECT_FALSE(widget<QToolButton>(QStringLiteral("backupdayUp"))->isEnabled());

    // The calculator's result appears in `res`; only the apply button stores.
    typeInto(edit("aval"), QStringLiteral("100"));
    typeInto(edit("tval"), QStringLiteral("98"));
    p.btnCalcOffset->click();
    // The offset is the first value divided by the second: 100 / 98 = 1.0204, shown with two
    // decimals as 1.02. The expected text is made with the program's own formats, so it has the
    // same decimal separator as the edit.
    const QString offset = FormatFloat(QStringLiteral("0.00"), 100.0 / 98, app->formats);
    EXPECT_EQ(edit("res")->text(), offset);
    // Calculating has filled the result edit but stored no offset; the key appears only after the
    // apply button.
    EXPECT_FALSE(iniFile().contains(QStringLiteral("Settings/O_Offset")));
    p.btnApplyOffset->click();
    const auto stored = iniFile();
    EXPECT_EQ(stored.value(QStringLiteral("Settings/A_Offset")), QStringLiteral("100"));
    EXPECT_EQ(stored.value(QStringLiteral("Settings/T_Offset")), QStringLiteral("98"));
    EXPECT_EQ(stored.value(QStringLiteral("Settings/O_Offset")), offset);
}

// The text is stored as typed, but the pattern follows only a number from 0 to 4. For "12" the
// first key gives "1" and the pattern "0.0"; the text "12" is out of range and leaves that
// pattern. "7", "x" and the empty text never pass through a valid number, so the loaded "0.00"
// stays.
TEST_F(SettingsPageTest, TypingDecimalsStoresTheTextAndThePatternOfZeroToFour) {
    const struct {
        const char* typed;
        const char* pattern; // DefaultDecimal afterwards; "0.00" was loaded
    } cases[] = {
        {"3", "0.000"}, {"0", "0"}, {"12", "0.0"}, {"7", "0.00"}, {"x", "0.00"}, {"", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without the file, start() loads the default pattern again. Otherwise "7", coming after
        // "12", would find "0.0" loaded and keep that instead of "0.00".
        QFile::remove(folder.file(QStringLiteral("Rodavo.ini")));
        start();
        typeInto(edit("defdecimal"), QString::fromUtf8(c.typed));
        const auto stored = iniFile();
        EXPECT_EQ(stored.value(QStringLiteral("Settings/DefaultDecimalValue")),
                  QString::fromUtf8(c.typed));
        EXPECT_EQ(stored.value(QStringLiteral("Settings/DefaultDecimal")),
                  QString::fromUtf8(c.pattern));
    }
}

TEST_F(SettingsPageTest, ArrowsStepTheNumberWithinTheRangeAndStoreItAsTyped) {
    // The rows cover a plain step and the ends of the range: 5000 does not go up and 0 does not go
    // down. Text that is no number counts as 0, so Up turns "x" into 1.
    const struct {
        const char* control;
        const char* key;
        const char* typed;
        const char* arrow;
        const char* shown;
    } cases[] = {
        {"backupday", "Settings/BackupDay", "30", "Down", "29"},
        {"backupday", "Settings/BackupDay", "x", "Up", "1"},
        {"backupday", "Settings/BackupDay", "5000", "Up", "5000"},
        {"defidlength", "Settings/AutoIDLength", "19", "Up", "20"},
        {"defidlength", "Settings/AutoIDLength", "0", "Down", "0"},
        {"defdecimal", "Settings/DefaultDecimalValue", "3", "Up", "4"},
    };
    // One run serves all rows. Each row types its own starting text first, so it does not depend
    // on what the row before left in the edit.
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.typed + " " + c.arrow);
        typeInto(edit(c.control), QString::fromUtf8(c.typed));
        // Letters are kept as typed.
        EXPECT_EQ(iniFile().value(QString::fromLatin1(c.key)), QString::fromUtf8(c.typed));
        widget<QToolButton>(QString::fromLatin1(c.control) + QString::fromLatin1(c.arrow))->click();
        EXPECT_EQ(edit(c.control)->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(iniFile().value(QString::fromLatin1(c.key)), QString::fromUtf8(c.shown));
    }
    // The last row left the decimals at 4. The pattern has four places, so a step by arrow updates
    // it just as typing does.
    EXPECT_EQ(iniFile().value(QStringLiteral("Settings/DefaultDecimal")), QStringLiteral("0.0000"));
}

TEST_F(SettingsPageTest, CheckBoxesWriteOneAndZero) {
    const struct {
        const char* control;
        const char* key;
    } cases[] = {
        {"cbConfirmExit", "Settings/ConfirmExit"},
        {"etls", "Email/EmailTLS"},
        {"cbModule2", "Modules/Sites"},
        {"cbTripSubModule", "Settings/TripSubModule"},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        auto* box = widget<QCheckBox>(QString::fromLatin1(c.control));
        // Two clicks pass through both states whatever the default is: "etls" starts ticked and
        // "cbConfirmExit" does not.
        for (int click = 0; click < 2; ++click) {
            box->click();
            EXPECT_EQ(iniFile().value(QString::fromLatin1(c.key)),
                      box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            // The model must agree with the box as well as the file, since other code asks the
            // model and not the widget.
            EXPECT_EQ(controls->checked(c.control), box->isChecked());
        }
    }
}

TEST_F(SettingsPageTest, CompanyTextsAreStoredEncodedAndTheEmptyTextEmpty) {
    start();
    const QString name = QStringLiteral("Flotte Müller & Söhne, Zoë Façade");
    typeInto(edit("edtcompanyname"), name);
    const QString stored = iniFile().value(QStringLiteral("Company/CompanyName"));
    EXPECT_EQ(stored, Encode64(name));
    // Shows that the stored text really is encoded; the comparison with Encode64 alone would also
    // hold if that function returned its input.
    EXPECT_NE(stored, name);
    EXPECT_EQ(Decode64(stored), name);

    typeInto(edit("edtcompanycity"), QStringLiteral("Győr"));
    // The city is filled first because erasing an edit that is already empty makes no change, and
    // then nothing would be stored.
    typeInto(edit("edtcompanycity"), QString());
    const auto after = iniFile();
    // value() gives an empty text for a missing key too, so the key's presence has to be checked
    // on its own.
    ASSERT_TRUE(after.contains(QStringLiteral("Company/CompanyCity")));
    EXPECT_EQ(after.value(QStringLiteral("Company/CompanyCity")), QString());
}

TEST_F(SettingsPageTest, ValuesSurviveARestart) {
    start();
    const QString name = QStringLiteral("Kőbányai Fuvarozó Kft.");
    typeInto(edit("defdecimal"), QStringLiteral("3"));
    typeInto(edit("edtcompanyname"), name);
    typeInto(edit("esmtppassword"), QStringLiteral("s3cret"));
    // The other edits store with each key, but the password is taken only when the entry is
    // finished.
    pressReturn(edit("esmtppassword"));
    widget<QCheckBox>(QStringLiteral("cbConfirmExit"))->click();
    widget<QComboBox>(QStringLiteral("toolbarstyle"))->setCurrentIndex(3);

    // Choosing the toolbar style above already called the hook. With the record emptied here, an
    // empty list after the restart shows that loading index 3 did not call it again.
    ribbonStyles.clear();
    start();
    EXPECT_EQ(edit("defdecimal")->text(), QStringLiteral("3"));
    EXPECT_EQ(edit("edtcompanyname")->text(), name);
    // The password is kept, not shown.
    EXPECT_EQ(edit("esmtppassword")->text(), QString());
    EXPECT_EQ(edit("esmtppassword")->placeholderText(), QStringLiteral("(stored)"));
    EXPECT_TRUE(widget<QCheckBox>(QStringLiteral("cbConfirmExit"))->isChecked());
    EXPECT_EQ(widget<QComboBox>(QStringLiteral("toolbarstyle"))->currentIndex(), 3);
    EXPECT_TRUE(ribbonStyles.empty());
    const auto stored = iniFile();
    EXPECT_EQ(stored.value(QStringLiteral("Settings/DefaultDecimal")), QStringLiteral("0.000"));
    EXPECT_EQ(stored.value(QStringLiteral("Email/EmailSMTPPassword")),
              Encode64(QStringLiteral("s3cret")));
}

// The SMTP password field never shows the stored password, only that one is
// stored, and only a password typed whole and finished replaces it: half
// typed, or typed and erased, it changes nothing; Return on the empty field
// clears it.
TEST_F(SettingsPageTest, ThePasswordFieldHidesTheStoredPasswordAndTakesOnlyAFinishedOne) {
    // None leaves the typed text standing in the field, with the edit still open.
    enum class Finish { None, Return, Leave };
    const struct {
        const char* name;
        const char* typed;
        bool erased; // the typed text erased again with Backspace
        Finish finish;
        const char* stored;
    } cases[] = {
        {"typed, Return", "n3w pw", false, Finish::Return, "n3w pw"},
        {"typed, left", "n3w pw", false, Finish::Leave, "n3w pw"},
        {"the stored one typed again", "0ld pw", false, Finish::Return, "0ld pw"},
        {"half typed", "n3w", false, Finish::None, "0ld pw"},
        {"one letter typed and erased, left", "x", true, Finish::Leave, "0ld pw"},
        {"selected and erased, left", "", false, Finish::Leave, "0ld pw"},
        {"Return on the empty field", "", false, Finish::Return, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored before start(), so that the page loads a password that is already there. Each
        // round writes it anew, because the round before may have replaced or cleared it.
        MainIni(folder.file(QStringLiteral("Rodavo.ini")))
            .set(keys::EmailSMTPPassword, QStringLiteral("0ld pw"));
        start();
        QLineEdit* field = edit("esmtppassword");
        EXPECT_EQ(field->text(), QString());
        EXPECT_EQ(field->placeholderText(), QStringLiteral("(stored)"));

        typeInto(field, QString::fromLatin1(c.typed));
        // One Backspace for each typed character, so the field is empty again but has been edited.
        // Leaving it then must not be taken for a wish to clear the password.
        if (c.erased)
            for (qsizetype n = 0; n < QLatin1String(c.typed).size(); ++n)
                pressKey(field, Qt::Key_Backspace);
        if (c.finish == Finish::Return)
            pressReturn(field);
        else if (c.finish == Finish::Leave)
            leave(field);

        // Read through the program's settings, which give the password in plain text; the file
        // itself holds it encoded.
        EXPECT_EQ(app->ini.get(keys::EmailSMTPPassword), QString::fromLatin1(c.stored));
        // A finished entry empties the field, whether it was taken or not. A half typed one is
        // still there, so it is left out of this check.
        if (c.finish != Finish::None) {
            EXPECT_EQ(field->text(), QString());
        }
        // Tests the first character of the expected password: when it is the terminating zero, no
        // password is stored and the hint must be gone too.
        EXPECT_EQ(field->placeholderText(), *c.stored ? QStringLiteral("(stored)") : QString());
    }
    EXPECT_TRUE(app->report.CalledBy().isEmpty());
}

TEST_F(SettingsPageTest, FontDialogStartsFromTheWindowsFontAndOnlyAConfirmedFontIsStored) {
    SettingsPage& p = start();
    // An answer without a font plays a cancelled dialog. The script has to be set before the
    // click, because the dialog is asked for while the click is being handled.
    dialogs.expectFont(std::nullopt);
    p.fontbtn->click();
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(appliedFont);
    for (const char* key : {"FontName", "FontCharSet", "FontColor", "FontSize", "FontStyle"})
        EXPECT_FALSE(iniFile().contains(QStringLiteral("Settings/") + QString::fromLatin1(key)))
            << key;

    // The numbers are stored in decimal: the style bits 1 and 2 together as "3", the colour
    // 0x0000FF as "255". The character set 0 must be written as "0" and not be taken for a missing
    // value.
    const Dialogs::Font chosen{QStringLiteral("Courier New"), 12, 1 | 2, 0x0000FF, 0};
    dialogs.expectFont(chosen);
    p.fontbtn->click();
    ASSERT_TRUE(appliedFont);
    EXPECT_EQ(appliedFont->name, chosen.name);
    EXPECT_EQ(appliedFont->size, 12);
    const auto stored = iniFile();
    EXPECT_EQ(stored.value(QStringLiteral("Settings/FontName")), QStringLiteral("Courier New"));
    EXPECT_EQ(stored.value(QStringLiteral("Settings/FontCharSet")), QStringLiteral("0"));
    EXPECT_EQ(stored.value(QStringLiteral("Settings/FontColor")), QStringLiteral("255"));
    EXPECT_EQ(stored.value(QStringLiteral("Settings/FontSize")), QStringLiteral("12"));
    EXPECT_EQ(stored.value(QStringLiteral("Settings/FontStyle")), QStringLiteral("3"));
}

// The program's own font dialog gives back the colour and the character set
// it was opened with when the user changes neither, so confirming a font
// never resets them.
TEST(ProductionFontDialog, KeepsTheColourAndCharacterSetItWasOpenedWith) {
    QtDialogs dialogs;
    QString scriptShown;
    // Set up before the dialog opens, because the call to font() below returns only once the
    // dialog is closed. The timer fires inside the dialog's own event loop, reads the script list
    // and accepts.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (const auto* script = dialog->findChild<QComboBox*>(QStringLiteral("fontCharSet")))
            scriptShown = script->currentText();
        dialog->accept();
    });
    // Colour and character set differ from zero, so a dialog that dropped them and gave back zeros
    // would be noticed. The set 204 must be shown as "Cyrillic".
    const Dialogs::Font initial{QStringLiteral("DejaVu Sans"), 11, 1, 0x0000FF, 204};
    const std::optional<Dialogs::Font> chosen = dialogs.font(initial);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(scriptShown, QStringLiteral("Cyrillic"));
    EXPECT_EQ(chosen->color, 0x0000FF);
    EXPECT_EQ(chosen->charSet, 204);
    EXPECT_EQ(chosen->size, 11);
    EXPECT_EQ(chosen->style, 1);
}

// The window's font: a family the desktop lacks (the settings' default
// "Times New Roman", a Windows "Arial") is the one the desktop substitutes
// for it, its metric twin where it has one, whatever else is installed; a
// family it has writes on its own, and one that cannot write the character
// set's script is followed by one that can.
TEST(ProductionFont, AFamilyTheDesktopLacksIsTheDesktopsSubstitute) {
    for (const char* name : {"Times New Roman", "Arial"}) {
        SCOPED_TRACE(name);
        const Dialogs::Font stored{QString::fromLatin1(name), 9, 0, 0, 238};
        const QFont font = toQFont(stored);
        // The list of families must hold the asked name alone. A fallback added here would take
        // part in the choice that is meant to be left to the desktop.
        EXPECT_EQ(font.families(), QStringList{QString::fromLatin1(name)});
        // QFontInfo tells which family is really used. It is compared with a plain QFont of the
        // same name and not with a fixed family, since the substitute differs from one desktop to
        // another.
        EXPECT_EQ(QFontInfo(font).family(),
                  QFontInfo(QFont(QString::fromLatin1(name), 9)).family());
    }
    const QFont installed = toQFont({QStringLiteral("DejaVu Sans"), 9, 0, 0, 238});
    EXPECT_EQ(installed.families(), QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(QFontInfo(installed).family(), QStringLiteral("DejaVu Sans"));

    // A symbol font cannot write Latin: a family that can follows it.
    for (const QString& family : QFontDatabase::families()) {
        const QList<QFontDatabase::WritingSystem> writes = QFontDatabase::writingSystems(family);
        // Skips families that report no writing system, as nothing can be said of them, and those
        // that write Latin. The first one left is tested and ends the loop; on a desktop with no
        // such family nothing is checked.
        if (writes.isEmpty() || writes.contains(QFontDatabase::Latin))
            continue;
        SCOPED_TRACE(family.toStdString());
        const QStringList families = toQFont({family, 9, 0, 0, 238}).families();
        ASSERT_EQ(families.size(), 2);
        EXPECT_EQ(families.front(), family);
        EXPECT_TRUE(QFontDatabase::writingSystems(families.back()).contains(QFontDatabase::Latin));
        break;
    }
}

TEST_F(SettingsPageTest, FolderDialogStartsInTheProgramFolderAndOnlyAChosenFolderIsStored) {
    SettingsPage& p = start();
    dialogs.expectFolder(std::nullopt);
    p.btnSetAttachmentFolder->click();
    // No attachment folder is set yet, so the dialog opens in the program folder.
    EXPECT_EQ(dialogs.shown().back().text, folder.path());
    EXPECT_FALSE(iniFile().contains(QStringLiteral("Settings/AttachmentFolderName")));
    EXPECT_EQ(edit("edtDefaultAttachmentFolder")->text(), QString());

    // Only a path: the case never creates the folder, and the page must store the text just as the
    // dialog gave it.
    const QString chosen = folder.file(QStringLiteral("attachments"));
    dialogs.expectFolder(chosen);
    p.btnSetAttachmentFolder->click();
    EXPECT_EQ(edit("edtDefaultAttachmentFolder")->text(), chosen);
    EXPECT_EQ(iniFile().value(QStringLiteral("Settings/AttachmentFolderName")), chosen);
}

TEST_F(SettingsPageTest, GuideButtonsOpenTheirPictureOnlyWhenItExists) {
    SettingsPage& p = start();
    // The buttons belong to the page, so these pointers hold only until the next start() or
    // stop().
    const struct {
        QPushButton* button;
        const char* picture;
    } cases[] = {
        {p.btnOdoAccuracy, "doc/odometeraccuracy.png"},
        {p.btnFuelCalculation, "doc/fuelcalculation.png"},
    };
    // First round, with no pictures in the folder: a click must open nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        c.button->click();
        EXPECT_TRUE(opener.opened.isEmpty());
    }
    QDir(folder.path()).mkdir(QStringLiteral("doc"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // The content is no real picture. It is enough that the file exists, since the opener here
        // only records the path.
        folder.write(QString::fromLatin1(c.picture), "PNG");
        // Emptied for each button, so that the comparison below proves exactly one opening, of
        // this button's own picture.
        opener.opened.clear();
        c.button->click();
        EXPECT_EQ(opener.opened, QStringList{folder.file(QString::fromLatin1(c.picture))});
    }
}

TEST_F(SettingsPageTest, ChoosingALanguageStoresItAndSwitches) {
    // The language files have to be there before start(), which reads the list while loading.
    QDir(folder.path()).mkdir(QStringLiteral("languages"));
    folder.write(QStringLiteral("languages/language.txt"), "en\nde\nhu\n");
    folder.write(QStringLiteral("languages/de.po"),
                 "msgctxt \"stringsunit.language_1\"\nmsgid \"English\"\nmsgstr \"Deutsch\"\n");
    SettingsPage& p = start();
    ASSERT_EQ(p.langlst->count(), 3);
    EXPECT_TRUE(p.langlst->selectedItems().isEmpty());
    // Each language by the name its file gives it; one without a file by its code.
    QStringList shown;
    for (int i = 0; i < p.langlst->count(); ++i)
        shown << p.langlst->item(i)->text();
    // "en" is shown as "English" although the case writes no file for it, "de" takes its name from
    // the msgstr in its file, and "hu" remains a code. The order is that of language.txt.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch"),
                                  QStringLiteral("hu")}));
    EXPECT_FALSE(iniFile().contains(QStringLiteral("Settings/Language")));
    EXPECT_TRUE(switchedTo.isEmpty());

    p.langlst->setCurrentRow(1);
    EXPECT_EQ(iniFile().value(QStringLiteral("Settings/Language")), QStringLiteral("de"));
    EXPECT_EQ(switchedTo, QStringList{QStringLiteral("de")});

    // Losing the selection switches nothing.
    p.langlst->clearSelection();
    // The list still has the one entry from before; a handler that ran on any change of selection
    // would have added a second.
    EXPECT_EQ(switchedTo, QStringList{QStringLiteral("de")});

    // A failing switch is reported under the handler's name; the choice is
    // stored already.
    failSwitch = true;
    // Has to be scripted before the row changes, because the handler runs, fails and shows its
    // message within setCurrentRow.
    dialogs.expectMessage(QString(), QString());
    p.langlst->setCurrentRow(2);
    EXPECT_TRUE(dialogs.shown().back().text.contains(QStringLiteral("langlstClick")));
    // The new code is in the file although the switch threw, so storing comes before switching.
    EXPECT_EQ(iniFile().value(QStringLiteral("Settings/Language")), QStringLiteral("hu"));
}

TEST_F(SettingsPageTest, ToolbarStyleStoresTheIndexAndAppliesItsStyle) {
    // Each index differs from the one before it, beginning with the default 1: the list goes from
    // 1 to 3, 4 and 0. This is needed because QComboBox reports no change when the current index
    // is set again.
    const struct {
        int index;
        RibbonStyle style;
    } cases[] = {
        {3, RibbonStyle::MetroDark},
        {4, RibbonStyle::MetroLight},
        {0, RibbonStyle::Office2007Blue},
    };
    start();
    auto* list = widget<QComboBox>(QStringLiteral("toolbarstyle"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ribbonStyles.clear();
        list->setCurrentIndex(c.index);
        EXPECT_EQ(iniFile().value(QStringLiteral("Settings/ToolbarStyle")),
                  QString::number(c.index));
        // Compares the whole record, so the style must have been applied exactly once for the
        // choice.
        EXPECT_EQ(ribbonStyles, std::vector<RibbonStyle>{c.style});
        EXPECT_EQ(controls->comboIndex("toolbarstyle"), c.index);
    }
}
