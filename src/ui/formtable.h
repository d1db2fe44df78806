#pragma once

#include "base/listloaders.h"
#include "base/quickadd.h"
#include "ui/fieldbinder.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTabWidget;
class TextTable;
class QWidget;
struct FormatSettings;

// A page's form as data: each control written once, with its name, caption,
// kind and field, from which the form is built and bound. The controls are
// laid out in the order given: per tab, in columns; in a column, one row per
// control with its caption beside it, or several controls on one row; rows
// may sit in a framed group, and a column may hold a page control of tabs of
// its own.
namespace form {

enum class Kind : std::uint8_t {
    Text,    // QLineEdit (texts and numbers)
    Memo,    // QPlainTextEdit
    Check,   // QCheckBox, the caption as its text
    Lookup,  // LookupCombo, offering what its line says, filled by the page's list loader
    Date,    // DateEdit in the program's date format
    Picture, // PictureField
    Link,    // a QLabel link with the caption as its text (Change, Clear)
    Radios,  // RadioGroup titled with the caption; stores the item's number (1, 2 ...)
    Radio,   // QRadioButton, the caption as its text
    Button,  // QPushButton, the caption as its text
    Label,   // QLabel showing the caption
    List,    // QListWidget
    Grid,    // QTableView without row headers
    Pages,   // QTabWidget holding the tabs placed into it
};

// Gets a control or a tab's page once it is built.
using Made = std::function<void(QWidget*)>;

// The property of an exchange button naming the cost control its converted
// amount goes into; the record page opens the exchange dialog on its click.
inline constexpr char kConvertsInto[] = "convertsInto";

// The column of the rows under a tab's columns, across its width.
inline constexpr int kAcross = 1 << 20;

struct Field {
    const char* name = nullptr; // object name (dbcontactname); nullptr: none
    const char* caption = "";   // label beside it; the text of a check box, link or button
    Kind kind = Kind::Text;
    const char* field = nullptr;             // the column it shows and edits; nullptr: none
    int tab = 0;                             // index into Form::tabs
    int column = 0;                          // column of the tab, from the left
    bool beside = false;                     // on the row of the control before it
    const char* hint = nullptr;              // tool tip
    int lines = 3;                           // a memo's height in lines of text; 0: its own
    int group = -1;                          // index into Form::groups; -1: none
    bool readOnly = false;                   // a text shown, not edited
    bool grow = false;                       // takes the spare height of its tab
    bool key = false;                        // the save requires it: its caption is maroon
    bool hidden = false;                     // built and bound, never shown
    QSize minimum;                           // its least size; empty: the kind's own
    std::vector<const char*> items;          // a radio group's buttons
    const char* converts = nullptr;          // an exchange button: the cost control it writes
    std::optional<listloaders::Offer> offer; // a lookup's items
    std::optional<QuickAddButton> plus;      // the "+" button beside a lookup
    Made made;
};

struct Tab {
    const char* name;         // object name of the tab's page (tsPartnerData); nullptr: none
    const char* caption;      // "Data"; a framed panel's title
    int host = -1;            // the Pages field whose page control holds it; -1: the form's
    bool framed = false;      // the page is a QGroupBox titled with the caption
    std::vector<int> stretch; // the columns' shares of the width; missing: 1
    bool aligned = false;     // the rows line up on a grid (Builder::aligned)
    Made made;
};

struct Group {
    const char* name;    // nullptr: none
    const char* caption; // its frame's title
};

struct Form {
    const char* tabWidget = nullptr; // the page control's name; nullptr: one panel
    std::vector<Tab> tabs;           // at least one
    std::vector<Group> groups;
    std::vector<Field> fields;
};

// Writes a form one control per line, in the order they are laid out:
//
//   form::Builder f("pgpartner");
//   f.tab("tsPartnerData", "Data");
//   f.text("dbcontactname", "Name", "NAME");
//   f.column();
//   f.check("dbcontactgarage", "Garage", "GARAGE");
//   f.lookup("dbcontactothertype", "Type", "OTHERTYPE").offers(offers::list(10)).plus("btnadd21");
//   f.beside().check("dbpartnerextrapercent1", "%", "PERCENT1").hint("% value / taxable");
//   f.group("Cards");
//   f.text("dbvehicleezpass", "E-ZPass", "EZPASS");
//   f.subTab(nullptr, "Registration");   // a page control in this column
//   f.text("dbvehicleplate", "Plate / Tag No.", "PLATE");
class Builder {
public:
    explicit Builder(const char* tabWidget = nullptr) { form_.tabWidget = tabWidget; }

    // Starts a tab of the form's page control (its page's object name may be
    // nullptr); its first column.
    Builder& tab(const char* name, const char* caption);
    // The one panel of a form without page control, framed and titled.
    Builder& panel(const char* name, const char* caption);
    // Starts a tab of a page control in the current column of the current
    // tab of the form (named `pages` when it is the control's first tab);
    // the rows and columns that follow are the new tab's, up to the next tab.
    Builder& subTab(const char* name, const char* caption, const char* pages = nullptr);
    // Starts the next column of the tab.
    Builder& column();
    // The rows that follow lie under the tab's columns, across its width.
    Builder& across();
    // The current column's share of the width (1 unless said).
    Builder& stretch(int share);
    // The rows that follow, up to the next group, column or tab, are framed
    // together under the caption.
    Builder& group(const char* caption, const char* name = nullptr);
    // The next control goes on the row of the one before.
    Builder& beside();

    Builder& text(const char* name, const char* caption, const char* field);
    Builder& memo(const char* name, const char* caption, const char* field, int lines = 3);
    Builder& check(const char* name, const char* caption, const char* field);
    Builder& lookup(const char* name, const char* caption, const char* field);
    Builder& date(const char* name, const char* caption, const char* field);
    Builder& picture(const char* name, const char* field);
    Builder& link(const char* name, const char* caption);
    Builder& radios(const char* name, const char* caption, const char* field,
                    std::vector<const char*> items);
    Builder& radio(const char* name, const char* caption);
    Builder& button(const char* name, const char* caption);
    Builder& label(const char* name, const char* caption);
    Builder& list(const char* name);
    Builder& grid(const char* name);
    // The "E" button that converts an amount paid in another currency with
    // the exchange dialog and writes the result into the control `target`.
    Builder& exchange(const char* name, const char* target);

    // The rows of the current tab line up on a grid: the captions, the
    // controls and what stands beside them each in a column of their own. A
    // row whose first control has no caption (a check box, a label) puts it
    // in the caption column and the control beside it in the controls'.
    Builder& aligned();

    // Of the control added last: its tool tip; shown, not edited; its least
    // size; it takes the spare height; the save requires it (its caption is
    // maroon); built and bound but never shown.
    Builder& hint(const char* text);
    // Of the lookup added last: what its page's list loader offers in it
    // (offers::list(17), offers::people(offers::Driver)), in alphabetical
    // order; the "+" button that adds what it offers, or `adds` with the
    // click handler `sharedHandler` when several buttons share one; the
    // button stands left of it.
    Builder& offers(const listloaders::Source& source);
    Builder& sorted();
    Builder& plus(const char* button);
    Builder& plus(const char* button, const listloaders::Source& adds,
                  const char* sharedHandler = nullptr);
    Builder& plusLeft();
    Builder& readOnly();
    Builder& minimum(QSize size);
    Builder& grow();
    Builder& key();
    Builder& hidden();
    // Stores the control added last, or the page of the tab started last,
    // in `target` once it is built.
    template <typename W> Builder& to(W*& target) {
        return made([&target](QWidget* w) { target = static_cast<W*>(w); });
    }
    Builder& made(Made made);

    const Form& form() const { return form_; }

private:
    Builder& add(Kind kind, const char* name, const char* caption, const char* field);
    Field& last();

    Form form_;
    int top_ = 0;    // the current tab of the form's page control
    int tab_ = 0;    // the tab the rows go to: top_ or one of its sub tabs
    int column_ = 0; // of tab_
    int group_ = -1; // of the rows that follow
    int pages_ = -1; // the Pages field the sub tabs go to
    bool beside_ = false;
    bool tabLast_ = false; // the last call started a tab
};

// Builds the form's controls on `parent`: a QTabWidget named tabWidget with
// one page per tab, or one panel when the form has no page control. Date
// controls show dates in `formats`, with the format hint in the language of
// `texts`. A tab without controls gets no layout: another page can be laid
// into it.
QWidget* build(const Form& form, QWidget* parent, const FormatSettings& formats,
               const TextTable& texts);

// The (control, field) pairs of the bound controls.
std::vector<FieldBinder::Binding> bindings(const Form& form);

// The names of the controls marked key, in the form's order.
QStringList keyControls(const Form& form);

} // namespace form
