#pragma once

#include "ui/fieldbinder.h"

#include <QString>

#include <cstdint>
#include <vector>

class QTabWidget;
class QWidget;
struct FormatSettings;

// A page's form as data: each control written once, with its name, caption,
// kind and field, from which the form is built and bound. The controls are
// laid out in the order given: per tab, in columns; in a column, one row per
// control with its caption beside it, or several controls on one row.
namespace form {

enum class Kind : std::uint8_t {
    Text,    // QLineEdit (texts and numbers)
    Memo,    // QPlainTextEdit
    Check,   // QCheckBox, the caption as its text
    Lookup,  // LookupCombo, filled by the page's list loader
    Date,    // DateEdit in the program's date format
    Picture, // PictureField
    Link,    // a QLabel link with the caption as its text (Change, Clear)
};

struct Field {
    const char* name;         // object name (dbcontactname)
    const char* caption = ""; // label beside it; the text of a check box or link
    Kind kind = Kind::Text;
    const char* field = nullptr; // the column it shows and edits; nullptr: none
    int tab = 0;                 // index into Form::tabs
    int column = 0;              // column of the tab, from the left
    bool beside = false;         // on the row of the control before it
    const char* hint = nullptr;  // tool tip
    int lines = 3;               // a memo's height in lines of text
};

struct Tab {
    const char* name;    // object name of the tab's page (tsPartnerData); nullptr: none
    const char* caption; // "Data"
};

struct Form {
    const char* tabWidget = nullptr; // the page control's name; nullptr: one panel
    std::vector<Tab> tabs;           // at least one
    std::vector<Field> fields;
};

// Writes a form one control per line, in the order they are laid out:
//
//   form::Builder f("pgpartner");
//   f.tab("tsPartnerData", "Data");
//   f.text("dbcontactname", "Name", "NAME");
//   f.column();
//   f.check("dbcontactgarage", "Garage", "GARAGE");
//   f.beside().check("dbpartnerextrapercent1", "%", "PERCENT1").hint("% value / taxable");
class Builder {
public:
    explicit Builder(const char* tabWidget = nullptr) { form_.tabWidget = tabWidget; }

    // Starts a tab (its page's object name may be nullptr); its first column.
    Builder& tab(const char* name, const char* caption);
    // Starts the next column of the tab.
    Builder& column();
    // The next control goes on the row of the one before.
    Builder& beside();

    Builder& text(const char* name, const char* caption, const char* field);
    Builder& memo(const char* name, const char* caption, const char* field, int lines = 3);
    Builder& check(const char* name, const char* caption, const char* field);
    Builder& lookup(const char* name, const char* caption, const char* field);
    Builder& date(const char* name, const char* caption, const char* field);
    Builder& picture(const char* name, const char* field);
    Builder& link(const char* name, const char* caption);
    // The tool tip of the control added last.
    Builder& hint(const char* text);

    const Form& form() const { return form_; }

private:
    Builder& add(Kind kind, const char* name, const char* caption, const char* field);

    Form form_;
    int tab_ = 0;
    int column_ = 0;
    bool beside_ = false;
};

// Builds the form's controls on `parent`: a QTabWidget named tabWidget with
// one page per tab, or one panel when the form has no page control. Date
// controls show dates in `formats`.
QWidget* build(const Form& form, QWidget* parent, const FormatSettings& formats);

// The (control, field) pairs of the bound controls.
std::vector<FieldBinder::Binding> bindings(const Form& form);

} // namespace form
