/*
 * Turns the table of settings controls into tabs of widgets and ties each widget to the model
 * `controls_` by the control's name. Construction has a fixed order: buildWidgets creates the
 * widgets and finds the extra buttons, connectButtons needs those pointers, and refreshAll then
 * fills in the model's values. Later a user's change travels from a widget's signal to the model,
 * and refreshControl brings values and enabled states back through `bound_`, which runs parallel
 * to the table. The handlers for font, language and ribbon style also write to the settings file
 * and reach the rest of the window through hooks, each of which may be unset.
 */
#include "app/settingspage.h"

#include "app/mailsending.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/translation.h"
#include "core/numberformat.h"
#include "ui/widgets/tabpages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using L = QLatin1String;

// The tabs of `settingspage` in their order; the Company tab holds a page
// control of its own. A control's tab in the table is "Company, Identity"
// for a tab of that inner page control.
constexpr const char* kTabs[] = {
    "Company", "Application",       "Appearance",        "Database", "Variables", "Numbering",
    "Special", "Odometer Accuracy", "Reliability Index", "Email",    "Modules",
};
// Marks the entry of kTabs that gets an inner page control and starts the keys of its forms, as in
// "Company, Taxes". No form is stored under plain "Company", so a control has to name one of the
// inner tabs.
constexpr const char* kCompany = "Company";
constexpr const char* kCompanyTabs[] = {"Identity", "Insurance", "Taxes"};

// Controls framed by a group box on their tab.
struct GroupDef {
    const char* control;
    const char* title;
};
// Entries with the same title share one box, so the three date controls stand together in "Date
// settings". A control not listed here goes straight onto its tab.
constexpr GroupDef kGroups[] = {
    {"cbdefaultdateformat", "Date settings"}, {"cbdateformat", "Date settings"},
    {"cbdateseparator", "Date settings"},     {"backupreminder", "Backup reminder"},
    {"backupday", "Backup reminder"},
};

// Buttons and fixed labels of the page that are no control of the table:
// either on the row of a control (`beside`) or below a tab's controls.
enum class ExtraKind { Button, Label };
struct ExtraDef {
    // Each row of kExtras fills either `beside` or `tab` and leaves the other empty. addRow goes
    // by the first and buildWidgets by the second, so a row filling both would be made twice.
    const char* beside;
    const char* tab;
    ExtraKind kind;
    // Becomes the object name. For buttons it must match the name buildWidgets looks up; labels
    // leave it empty because nothing searches for them.
    const char* name;
    const char* caption;
};
constexpr ExtraDef kExtras[] = {
    {"edtDefaultAttachmentFolder", "", ExtraKind::Button, "btnSetAttachmentFolder", "..."},
    {"edtDatabase", "", ExtraKind::Button, "btnSetDatabase", "..."},
    {"aval", "", ExtraKind::Label, "", "actually travelled distance"},
    {"tval", "", ExtraKind::Label, "", "distance shown on the trip odometer"},
    {"res", "", ExtraKind::Label, "", "odometer offset"},
    {"", "Appearance", ExtraKind::Button, "fontbtn", "Set Font"},
    {"", "Database", ExtraKind::Button, "btnVacuum", "Compress (VACUUM)"},
    {"", "Special", ExtraKind::Button, "btnChangeUserPassword", "Change password"},
    {"", "Odometer Accuracy", ExtraKind::Button, "btnCalcOffset", "Calculate offset"},
    {"", "Odometer Accuracy", ExtraKind::Button, "btnApplyOffset", "Apply this offset"},
    {"", "Odometer Accuracy", ExtraKind::Button, "btnOdoAccuracy", "Odometer Accuracy Guide"},
    {"", "Odometer Accuracy", ExtraKind::Button, "btnFuelCalculation", "Fuel Calculation Guide"},
    {"", "Reliability Index", ExtraKind::Label, "", "Reliability Index description"},
    {"", "Reliability Index", ExtraKind::Label, "", "Good > 0"},
    {"", "Reliability Index", ExtraKind::Label, "", "Default (normal) = 0"},
    {"", "Reliability Index", ExtraKind::Label, "",
     "Should be better (below yellow warning limit) < yellow limit"},
    {"", "Reliability Index", ExtraKind::Label, "", "Bad (below red warning limit) < red limit"},
    {"", "Email", ExtraKind::Button, "btnTestEmail", "Test it!"},
};

// The widget comes back without a parent. The caller has to put it into a layout, which then gives
// it one; each call makes a new widget.
QWidget* makeExtra(const ExtraDef& extra) {
    QWidget* w = nullptr;
    if (extra.kind == ExtraKind::Button)
        w = new QPushButton(QString::fromLatin1(extra.caption));
    else
        w = new QLabel(QString::fromLatin1(extra.caption));
    w->setObjectName(QString::fromLatin1(extra.name));
    return w;
}

// The form layouts of the tabs and their group boxes, by the table's tab
// names.
class TabForms {
public:
    explicit TabForms(QTabWidget* pages) {
        for (const char* tab : kTabs) {
            if (L(tab) == L(kCompany)) {
                auto* company = new TabPages;
                pages->addTab(company, QString::fromLatin1(tab));
                for (const char* inner : kCompanyTabs)
                    forms_.insert(QString::fromLatin1(kCompany) + QStringLiteral(", ") +
                                      QString::fromLatin1(inner),
                                  addTab(company, inner));
            } else {
                forms_.insert(QString::fromLatin1(tab), addTab(pages, tab));
            }
        }
    }

    // Gives nullptr for an unknown name, and the callers use the result unchecked. The tab names
    // in the control table and in kExtras must therefore match a key exactly, including the comma
    // and blank of "Company, Identity".
    QFormLayout* tab(const QString& name) const { return forms_.value(name); }

    // The form a control goes into: its group's, or its tab's.
    QFormLayout* formFor(const ControlDef& control) {
        QFormLayout* form = tab(control.tab);
        const auto group =
            std::find_if(std::begin(kGroups), std::end(kGroups),
                         [&](const GroupDef& g) { return control.name == L(g.control); });
        if (group == std::end(kGroups))
            return form;
        const QString title = QString::fromLatin1(group->title);
        // Boxes are found by title alone. The first control of a group creates the box on its own
        // tab, and later ones join it whatever tab they name, so the controls of one group belong
        // on the same tab.
        if (QFormLayout* existing = groups_.value(title))
            return existing;
        auto* box = new QGroupBox(title);
        auto* inner = new QFormLayout(box);
        // The box takes the next row at the moment its first control arrives. Controls of the tab
        // that come later in the table but belong to no group stand below the whole box.
        form->addRow(box);
        groups_.insert(title, inner);
        return inner;
    }

private:
    static QFormLayout* addTab(QTabWidget* pages, const char* title) {
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        auto* form = new QFormLayout;
        column->addLayout(form);
        // Takes up the spare height, so the rows stay together at the top of a tall tab.
        column->addStretch(1);
        // Handed over only after its layout is set: QScrollArea does not show a content widget
        // that gets its layout later.
        scroll->setWidget(content);
        pages->addTab(scroll, QString::fromLatin1(title));
        return form;
    }

    // Pointers without ownership. The layouts belong to the widgets they lie on, so they live on
    // when the TabForms object goes at the end of buildWidgets.
    QHash<QString, QFormLayout*> forms_;
    QHash<QString, QFormLayout*> groups_;
};

// Adds a control's row: its caption as label (when it has one) and the
// field with whatever stands beside it.
void addRow(QFormLayout* form, const ControlDef& control, QWidget* field, QWidget* upDown) {
    // What the form receives: the field itself, or a container when something stands beside it.
    // The up and down arrows come first, then the extras in the order of kExtras.
    QWidget* rowField = field;
    std::vector<QWidget*> beside;
    if (upDown)
        beside.push_back(upDown);
    for (const ExtraDef& extra : kExtras)
        if (control.name == L(extra.beside))
            beside.push_back(makeExtra(extra));
    if (!beside.empty()) {
        rowField = new QWidget;
        auto* row = new QHBoxLayout(rowField);
        row->setContentsMargins(0, 0, 0, 0);
        // The field alone gets a stretch factor and takes the spare width; its neighbours keep
        // their natural size.
        row->addWidget(field, 1);
        for (QWidget* w : beside)
            row->addWidget(w);
    }
    // A check box shows its caption itself, so a label would repeat it. Such rows, and those
    // without a caption, span both columns of the form.
    if (control.kind == ControlKind::CheckBox || control.caption.isEmpty()) {
        form->addRow(rowField);
        return;
    }
    auto* label = new QLabel(QString(control.caption));
    // The buddy is the field and not rowField, since a plain container would not take the keyboard
    // focus that a mnemonic in the caption passes on.
    label->setBuddy(field);
    form->addRow(label, rowField);
}

} // namespace

SettingsPage::SettingsPage(AppContext& app, SettingsControls& controls, Hooks hooks,
                           QWidget* parent)
    : QWidget(parent), app_(app), controls_(controls), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("tab5"));
    buildWidgets();
    connectButtons();
    refreshAll();
}

void SettingsPage::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The Home button at the top right.
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    btnHome4 = new QPushButton(QStringLiteral("Main"), this);
    btnHome4->setObjectName(QStringLiteral("btnHome4"));
    top->addWidget(btnHome4);
    column->addLayout(top);
    settingspage = new TabPages(this);
    settingspage->setObjectName(QStringLiteral("settingspage"));
    column->addWidget(settingspage);

    TabForms forms(settingspage);
    const auto table = settingsControlTable();
    // One entry for each table row, also for rows of other pages, whose entries stay empty.
    // Skipping them here instead would shift the indexes that refreshControl works out from the
    // table.
    bound_.resize(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ControlDef& control = table[i];
        if (control.page != Page::Settings)
            continue;
        bound_[i] = makeControl(control);
        addRow(forms.formFor(control), control, bound_[i].widget, bound_[i].upDown);
    }

    // The language list beside its label, first on the Application tab:
    // the first starts open the tab to ask for it.
    langlst = new QListWidget;
    langlst->setObjectName(QStringLiteral("langlst"));
    langlst->setSelectionMode(QAbstractItemView::SingleSelection);
    langlst->setMaximumHeight(120);
    auto* lnlLanguage = new QLabel(QStringLiteral("Application language"));
    lnlLanguage->setObjectName(QStringLiteral("lnlLanguage"));
    lnlLanguage->setBuddy(langlst);
    // The table's controls are already in this form, so row 0 has to be asked for; addRow would
    // put the list below them.
    forms.tab(QStringLiteral("Application"))->insertRow(0, lnlLanguage, langlst);

    // Comes after the table's controls so that these extras end up below them. Rows with an empty
    // tab were already made by addRow, beside their control.
    for (const ExtraDef& extra : kExtras)
        if (*extra.tab)
            forms.tab(QString::fromLatin1(extra.tab))->addRow(makeExtra(extra));

    // The lookups work only now: findChild searches the page's children, and an extra becomes one
    // when its row is added. A name missing from kExtras would give nullptr here.
    fontbtn = button("fontbtn");
    btnSetAttachmentFolder = button("btnSetAttachmentFolder");
    btnCalcOffset = button("btnCalcOffset");
    btnApplyOffset = button("btnApplyOffset");
    btnOdoAccuracy = button("btnOdoAccuracy");
    btnFuelCalculation = button("btnFuelCalculation");
    btnSetDatabase = button("btnSetDatabase");
    btnVacuum = button("btnVacuum");
    btnChangeUserPassword = button("btnChangeUserPassword");
    btnTestEmail = button("btnTestEmail");
}

QPushButton* SettingsPage::button(const char* name) const {
    return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Each widget hands the user's change to the model's setter, which runs the
// control's handler when the value differs. Refreshing blocks the widget's
// signals, so a value coming from the model is never handed back.
SettingsPage::Bound SettingsPage::makeControl(const ControlDef& control) {
    const QString name(control.name);
    // The handler's name goes into the lambdas by value. They run long after this call has
    // returned, and constData() needs bytes that are still alive then.
    const QByteArray calledBy = control.handlerName().toLatin1();
    Bound bound;
    switch (control.kind) {
    case ControlKind::CheckBox: {
        auto* box = new QCheckBox(QString(control.caption));
        connect(box, &QCheckBox::toggled, this, [this, name, calledBy](bool on) {
            guarded(app_.report, calledBy.constData(), [&] { controls_.setChecked(name, on); });
        });
        bound.widget = box;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit;
        if (control.password) {
            edit->setEchoMode(QLineEdit::Password);
            edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        if (control.password) {
            // The stored password never comes into the edit, which is for a
            // new one. What is typed counts only once finished (Return, or
            // leaving the edit); a text half typed or typed and erased
            // changes nothing. Return on the empty edit clears the stored one.
            connect(edit, &QLineEdit::editingFinished, this,
                    [this, edit, name] { finishPassword(edit, name); });
            // Return emits returnPressed before editingFinished. With text in the edit nothing
            // happens here, and finishPassword then takes the text and empties the edit. In the
            // opposite order this handler would find the edit already empty and erase the password
            // just stored.
            connect(edit, &QLineEdit::returnPressed, this, [this, edit, name, calledBy] {
                if (edit->text().isEmpty())
                    guarded(app_.report, calledBy.constData(),
                            [&] { controls_.setText(name, QString()); });
            });
        } else {
            // textChanged also fires when code calls setText. The arrows of makeUpDown rely on
            // that: they only write to the edit, and the new number reaches the model from here.
            connect(edit, &QLineEdit::textChanged, this,
                    [this, name, calledBy](const QString& text) {
                        guarded(app_.report, calledBy.constData(),
                                [&] { controls_.setText(name, text); });
                    });
        }
        bound.widget = edit;
        // A negative maximum means no arrows; 0 would still make them, though they could then give
        // nothing but 0.
        if (control.upDownMax >= 0)
            bound.upDown = makeUpDown(control, edit);
        break;
    }
    case ControlKind::ComboBox: {
        auto* list = new QComboBox;
        for (const QLatin1String item : control.items)
            list->addItem(QString(item));
        // Connected after the items are added. The first addItem moves the current index from -1
        // to 0, and with the signal already connected that would reach the model as a choice by
        // the user.
        connect(list, &QComboBox::currentIndexChanged, this, [this, name, calledBy](int index) {
            guarded(app_.report, calledBy.constData(),
                    [&] { controls_.setComboIndex(name, index); });
            // Has to follow setComboIndex, because toolbarstyleChange reads the index back from
            // the model and not from this list.
            if (name == QLatin1String("toolbarstyle"))
                toolbarstyleChange();
        });
        bound.widget = list;
        break;
    }
    }
    // Every case above must have set the widget. The object name equals the table name, which is
    // how btnTestEmailClick finds the password edit.
    bound.widget->setObjectName(name);
    return bound;
}

void SettingsPage::finishPassword(QLineEdit* edit, const QString& name) {
    const QString typed = edit->text();
    // editingFinished can come twice for one entry, on Return and again when the edit loses the
    // focus. The second time the edit is empty, and returning here keeps the password just
    // confirmed.
    if (typed.isEmpty())
        return;
    {
        // The text is taken and the edit emptied before the model is called, so the typed password
        // does not stay in the edit even if confirmText fails. The blocker ends with this scope,
        // and the edit signals normally again afterwards.
        const QSignalBlocker quiet(edit);
        edit->clear();
    }
    const QByteArray calledBy = (name + QLatin1String("Change")).toLatin1();
    guarded(app_.report, calledBy.constData(), [&] { controls_.confirmText(name, typed); });
}

QWidget* SettingsPage::makeUpDown(const ControlDef& control, QLineEdit* edit) {
    auto* pair = new QWidget;
    auto* column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const int top = control.upDownMax;
    const QByteArray calledBy = control.handlerName().toLatin1();
    // The order of the steps puts the Up arrow above the Down arrow. Each gets half the edit's
    // height, so the pair is about as tall as the field.
    for (const int step : {1, -1}) {
        auto* arrow = new QToolButton;
        arrow->setObjectName(QString(control.name) +
                             (step > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        arrow->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
        // Holding an arrow down repeats clicked, so each repeat changes the number by one more
        // step.
        arrow->setAutoRepeat(true);
        arrow->setFixedHeight(edit->sizeHint().height() / 2);
        column->addWidget(arrow);
        connect(arrow, &QToolButton::clicked, this, [this, edit, step, top, calledBy] {
            guarded(app_.report, calledBy.constData(), [&] {
                bool number = false;
                const int value = edit->text().trimmed().toInt(&number);
                // Text that is no whole number counts as 0, and the clamp comes after the step.
                // With a maximum of 10, "abc" and Up give 1, "0" and Down stay at 0, and a typed
                // "50" becomes 10 with either arrow.
                const int next = std::clamp((number ? value : 0) + step, 0, top);
                edit->setText(FormatFloat(QStringLiteral("0"), next, app_.formats));
            });
        });
    }
    return pair;
}

void SettingsPage::refreshControl(const ControlDef& control) {
    // Looked up again by name because the index below is the distance of `row` from the start of
    // the table. That holds only for an element of the table itself, while the caller may pass a
    // copy.
    const ControlDef* row = findSettingsControl(control.name);
    if (!row)
        return;
    const Bound& bound = bound_[static_cast<std::size_t>(row - settingsControlTable().data())];
    // Rows of other pages have no widget here, so a call for one of them changes nothing.
    if (!bound.widget)
        return;
    const QString name(row->name);
    switch (row->kind) {
    case ControlKind::CheckBox: {
        auto* box = static_cast<QCheckBox*>(bound.widget);
        if (box->isChecked() != controls_.checked(name)) {
            const QSignalBlocker quiet(box);
            box->setChecked(controls_.checked(name));
        }
        break;
    }
    case ControlKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(bound.widget);
        if (row->password) {
            // The placeholder is the only sign that a password is stored. The edit stays empty,
            // and the hint gives away neither the text nor its length.
            edit->setPlaceholderText(controls_.text(name).isEmpty() ? QString()
                                                                    : app_.texts.text("mail_4"));
        } else if (const QString text = controls_.text(name); edit->text() != text) {
            // Reached only when the texts differ. setText moves the cursor to the end and clears
            // the undo history, so writing back the same text during typing would disturb the
            // user.
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto* list = static_cast<QComboBox*>(bound.widget);
        if (const int index = controls_.comboIndex(name); list->currentIndex() != index) {
            const QSignalBlocker quiet(list);
            list->setCurrentIndex(index);
        }
        break;
    }
    }
    const bool enabled = controls_.enabled(name);
    bound.widget->setEnabled(enabled);
    // The arrows stand beside the edit and are not its children, so disabling the edit does not
    // reach them.
    if (bound.upDown)
        bound.upDown->setEnabled(enabled);
}

void SettingsPage::refreshAll() {
    for (const ControlDef& control : settingsControlTable())
        if (control.page == Page::Settings)
            refreshControl(control);
}

void SettingsPage::setLanguages(const QStringList& codes) {
    // Covers the whole rebuild, so that no change of selection on the way runs langlstClick and
    // stores a language. Afterwards no entry is selected, even if one was before.
    const QSignalBlocker quiet(langlst);
    langlst->clear();
    for (const QString& code : codes) {
        auto* item = new QListWidgetItem(languageName(app_.texts, app_.shippedFolder(), code));
        // The entry shows the language's name, while langlstClick reads the code from this role.
        // The shown names can therefore change with the language without affecting the choice.
        item->setData(kLanguageCodeRole, code);
        langlst->addItem(item);
    }
}

void SettingsPage::connectButtons() {
    connect(fontbtn, &QPushButton::clicked, this, &SettingsPage::fontbtnClick);
    connect(btnSetAttachmentFolder, &QPushButton::clicked, this,
            &SettingsPage::btnSetAttachmentFolderClick);
    connect(btnCalcOffset, &QPushButton::clicked, this, &SettingsPage::btnCalcOffsetClick);
    connect(btnApplyOffset, &QPushButton::clicked, this, &SettingsPage::btnApplyOffsetClick);
    connect(btnOdoAccuracy, &QPushButton::clicked, this, &SettingsPage::btnOdoAccuracyClick);
    connect(btnFuelCalculation, &QPushButton::clicked, this,
            &SettingsPage::btnFuelCalculationClick);
    connect(langlst, &QListWidget::itemSelectionChanged, this, &SettingsPage::langlstClick);
    connect(btnTestEmail, &QPushButton::clicked, this, &SettingsPage::btnTestEmailClick);
}

void SettingsPage::fontbtnClick() {
    guarded(app_.report, "fontbtnClick", [this] {
        Dialogs::Font current;
        // The window's present font is the starting point when the hook can supply it; otherwise
        // the five stored values are.
        if (hooks_.windowFont) {
            current = hooks_.windowFont();
        } else {
            current.name = app_.ini.get(keys::FontName);
            current.charSet = app_.ini.get(keys::FontCharSet);
            current.color = app_.ini.get(keys::FontColor);
            current.size = app_.ini.get(keys::FontSize);
            current.style = app_.ini.get(keys::FontStyle);
        }
        const std::optional<Dialogs::Font> chosen = app_.dialogs().font(current);
        // Without a choice neither the window nor the settings file changes.
        if (!chosen)
            return;
        // The window takes the font before anything is stored. If the hook throws, none of the
        // five keys is written.
        if (hooks_.setWindowFont)
            hooks_.setWindowFont(*chosen);
        app_.ini.set(keys::FontName, chosen->name);
        app_.ini.set(keys::FontCharSet, chosen->charSet);
        app_.ini.set(keys::FontColor, chosen->color);
        app_.ini.set(keys::FontSize, chosen->size);
        app_.ini.set(keys::FontStyle, chosen->style);
    });
}

void SettingsPage::btnSetAttachmentFolderClick() {
    guarded(app_.report, "btnSetAttachmentFolderClick", [this] {
        // Dereferenced unchecked, so the table must keep a row of this name. Its caption is also
        // what the folder dialog receives.
        const ControlDef& edit = *findSettingsControl("edtDefaultAttachmentFolder");
        const std::optional<QString> chosen =
            app_.dialogs().folder(QString(edit.caption), app_.programFolder());
        if (!chosen)
            return;
        controls_.setText(edit.name, *chosen);
        app_.ini.set(keys::AttachmentFolderName, *chosen);
    });
}

// The calculators run guarded under their own names inside the model.
void SettingsPage::btnCalcOffsetClick() {
    controls_.btnCalcOffsetClick();
}

void SettingsPage::btnApplyOffsetClick() {
    controls_.btnApplyOffsetClick();
}

void SettingsPage::btnOdoAccuracyClick() {
    controls_.btnOdoAccuracyClick();
}

void SettingsPage::btnFuelCalculationClick() {
    controls_.btnFuelCalculationClick();
}

// The send runs off the GUI thread; the button waits for it to end.
void SettingsPage::btnTestEmailClick() {
    // A password typed and not yet finished counts as finished by the click.
    if (auto* password = findChild<QLineEdit*>(QStringLiteral("esmtppassword")))
        finishPassword(password, password->objectName());
    guarded(app_.report, "btnTestEmailClick", [this] {
        btnTestEmail->setEnabled(false);
        // The account is built from the settings at this moment, after finishPassword has passed
        // on a password still standing in the edit.
        const bool sent = sendMailWaiting(app_, window(), mailAccount(app_.ini),
                                          testMail(app_.clock().now(), app_.formats));
        btnTestEmail->setEnabled(true);
        if (sent)
            app_.dialogs().showText(app_.texts.text("msg_237"));
    });
}

void SettingsPage::langlstClick() {
    guarded(app_.report, "langlstClick", [this] {
        const QList<QListWidgetItem*> selected = langlst->selectedItems();
        // The signal also comes when a selection is cleared; the stored language then stays.
        if (selected.isEmpty())
            return;
        // A copy of the code, taken before the hook runs. Should switching the language lead to
        // setLanguages, the list is cleared and the selected item is deleted.
        const QString code = selected.first()->data(kLanguageCodeRole).toString();
        app_.ini.set(keys::Language, code);
        if (hooks_.switchLanguage)
            hooks_.switchLanguage(code);
    });
}

// The ribbon takes the style of the chosen entry; the settings file keeps the
// entry's index.
void SettingsPage::toolbarstyleChange() {
    guarded(app_.report, "toolbarstyleChange", [this] {
        const int index = controls_.comboIndex("toolbarstyle");
        const auto styles = toolbarStyleItems();
        // Both ends are checked before the index is used: with five entries, -1 and 5 leave the
        // ribbon and the stored setting as they are.
        if (index < 0 || index >= static_cast<int>(styles.size()))
            return;
        // The style comes from the entry itself and not from a cast of the index, since the list
        // and the ribbon's own styles need not be in the same order.
        if (hooks_.setRibbonStyle)
            hooks_.setRibbonStyle(styles[static_cast<std::size_t>(index)].style);
        app_.ini.set(keys::ToolbarStyle, index);
    });
}
