#pragma once

#include "base/dialogs.h"
#include "base/settingscontrols.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class AppContext;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

// The Settings page `tab5`: a view over SettingsControls. The page control
// `settingspage` holds the eleven tabs; every Settings-page control of the
// model's table is made from its row (check box, edit, pick-only list) on its
// tab, carries the control's name as object name and shows the model's value
// and enabled state.
//
// A change by the user goes to the model's setter at once (an edit at every
// keystroke), and the model's handler writes the settings file. A password
// edit is the exception: it never shows the stored password (an empty edit
// says "(stored)" when there is one) and hands over only a password typed
// whole, when the user finishes the edit (Return or leaving it) or presses
// Test; Return on the empty edit clears the stored password. A change in
// the model (loading at start-up, another handler, a calculator) reaches the
// page through SettingsEffects::controlChanged: the window calls
// refreshControl, which shows the value without feeding it back.
//
// Edits with a range (backupday, defidlength, defdecimal) are line edits with
// a pair of arrow buttons, not spin boxes: the settings file keeps an edit's
// text exactly as typed, letters included. An arrow reads the text as a whole
// number (anything else counts as 0), steps it by one within 0 and the top of
// the range and puts the result into the edit like a keystroke would.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    // What the page asks of the main window; an empty hook is skipped.
    struct Hooks {
        // The window's current font; the stored font when empty.
        std::function<Dialogs::Font()> windowFont;
        // Makes a chosen font the window's font.
        std::function<void(const Dialogs::Font&)> setWindowFont;
        // Switches the texts to a language code and places the captions.
        std::function<void(const QString& code)> switchLanguage;
        // Gives the ribbon one of its styles.
        std::function<void(RibbonStyle style)> setRibbonStyle;
    };

    SettingsPage(AppContext& app, SettingsControls& controls, Hooks hooks,
                 QWidget* parent = nullptr);

    // Shows the model's value and enabled state of one control; controls of
    // other pages are ignored. The window calls it from controlChanged.
    void refreshControl(const ControlDef& control);
    void refreshAll();

    // The entries of langlst, one for each line of languages/language.txt:
    // the language's own name, with its code under kLanguageCodeRole; none
    // is selected.
    void setLanguages(const QStringList& codes);
    static constexpr int kLanguageCodeRole = Qt::UserRole;

    QTabWidget* settingspage = nullptr;
    QListWidget* langlst = nullptr;
    QPushButton* fontbtn = nullptr;
    QPushButton* btnSetAttachmentFolder = nullptr;
    QPushButton* btnCalcOffset = nullptr;
    QPushButton* btnApplyOffset = nullptr;
    QPushButton* btnOdoAccuracy = nullptr;
    QPushButton* btnFuelCalculation = nullptr;
    // Connected by the window.
    QPushButton* btnHome4 = nullptr;
    QPushButton* btnSetDatabase = nullptr;
    QPushButton* btnVacuum = nullptr;
    QPushButton* btnChangeUserPassword = nullptr;
    QPushButton* btnTestEmail = nullptr; // connected by the page

public slots:
    void fontbtnClick();
    void btnSetAttachmentFolderClick();
    void btnCalcOffsetClick();
    void btnApplyOffsetClick();
    void btnOdoAccuracyClick();
    void btnFuelCalculationClick();
    // Sends the test e-mail with the Email tab's account.
    void btnTestEmailClick();
    void langlstClick();
    void toolbarstyleChange();

private:
    // The widgets of one control of the table.
    struct Bound {
        QWidget* widget = nullptr;
        QWidget* upDown = nullptr; // the arrow pair of a ranged edit
    };

    void buildWidgets();
    Bound makeControl(const ControlDef& control);
    QWidget* makeUpDown(const ControlDef& control, QLineEdit* edit);
    void connectButtons();
    // Hands a password typed whole to the model and empties the edit again.
    void finishPassword(QLineEdit* edit, const QString& name);
    QPushButton* button(const char* name) const;

    AppContext& app_;
    SettingsControls& controls_;
    Hooks hooks_;
    std::vector<Bound> bound_; // by row of the control table
};
