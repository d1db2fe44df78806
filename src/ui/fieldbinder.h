#pragma once

#include "data/value.h"
#include "ui/typedvalue.h"

#include <QObject>
#include <QString>

#include <optional>
#include <set>
#include <vector>

class Clock;
class Dataset;
class QWidget;
class TextTable;
struct FormatSettings;

// Ties the controls of a record page to the fields of its dataset's current
// row, both ways, from one list of (control name, field name) pairs:
//
//   QLineEdit       text; numbers and dates read and written in the program's
//                   formats, empty text is NULL for them
//   QPlainTextEdit  memo text
//   QCheckBox       0 / 1
//   RadioGroup      the checked button's value; none checked is NULL
//   LookupCombo     the picked value; empty is NULL
//   DateEdit        'YYYY-MM-DD'; empty is NULL
//   PictureField    the picture's bytes; none is NULL
//
// showRecord() puts the row into the controls. A change the user makes is
// told to the page (edited()) and written into the row when the row is being
// edited and the text converts; commit() writes what is still unwritten,
// converting it then.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    struct Binding {
        QString control;
        QString field;
    };
    enum class Kind { Text, Memo, Check, Radio, Lookup, Date, Picture };

    // Bindings from a table of {control, field} name pairs.
    template <std::size_t N> static std::vector<Binding> pairs(const char* const (&table)[N][2]) {
        std::vector<Binding> result;
        result.reserve(N);
        for (const auto& p : table)
            result.push_back({QString::fromLatin1(p[0]), QString::fromLatin1(p[1])});
        return result;
    }

    // Finds every control among the page's children by its object name;
    // throws EInvalidOperation for a name that is missing or a control of
    // another type. `formats`, `texts` (the date edits' format hints) and
    // `clock` must outlive the binder.
    FieldBinder(QWidget& page, Dataset& dataset, const FormatSettings& formats,
                const TextTable& texts, const Clock& clock, std::vector<Binding> bindings,
                QObject* parent = nullptr);

    // Shows the current row (the row being edited while editing); every
    // control is emptied when there is no row.
    void showRecord();
    // Writes the controls the user changed and not yet written into the row,
    // putting the dataset into the editing state first. A text that is not a
    // number or date of its field, or a number out of its range, is brought
    // into view and refused (inputRefusal) before anything is written.
    void commit();
    // The first changed control, in the order of the bindings, whose text
    // commit() could not convert or is a number outside the range of what
    // its field measures; nullopt when every change converts.
    std::optional<InputProblem> invalidInput() const;
    // Whether a change of the user is not yet in the row.
    bool hasChanges() const { return !changed_.empty(); }
    // Whether the controls were last loaded with the dataset's current row
    // (the row being created, while one is): only then do their texts stand
    // for that row.
    bool showsCurrentRow() const;

    // The bindings of the LookupCombo controls.
    std::vector<Binding> lookupBindings() const { return bindingsOf(Kind::Lookup); }
    // The bindings of the controls of that kind, in their order.
    std::vector<Binding> bindingsOf(Kind kind) const;
    // The bindings of the edits whose field holds a number (a real or a
    // whole number), in their order.
    std::vector<Binding> numberBindings() const;
    // The control's text as the user sees it (any control, bound or not).
    static QString controlText(const QWidget* control);

    Kind kind(const QString& control) const;
    // The field bound to the named control; throws EInvalidOperation when the
    // control is not bound.
    QString fieldOf(const QString& control) const;
    QWidget* control(const QString& name) const;
    // The first control bound to the field; nullptr when none is.
    QWidget* controlOf(const QString& field) const;

signals:
    // The user changed the named control.
    void edited(const QString& control);

private:
    struct Bound {
        Binding binding;
        Kind kind;
        QWidget* widget;
    };

    void show(const Bound& b);
    Value valueOf(const Bound& b) const;
    // valueOf, refusing a number out of the range of its field's measure.
    Value checkedValueOf(const Bound& b) const;
    Measure measureOf(const Bound& b) const;
    void userChanged(std::size_t index);
    const Bound* find(const QString& control) const;

    Dataset& dataset_;
    const FormatSettings& formats_;
    const TextTable& texts_;
    const Clock& clock_;
    std::vector<Bound> bound_;
    std::set<std::size_t> changed_;
    bool loading_ = false;
    // The row the controls were loaded with: its ID (or record number in a
    // dataset without IDs), and whether it was the row being created.
    struct ShownRow {
        bool any = false;
        Value id;
        bool inserting = false;
    };
    ShownRow currentRow() const;
    ShownRow shown_;
};
