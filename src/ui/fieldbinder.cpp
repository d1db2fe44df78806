/*
 * Moves values between a page's widgets and the current row of a dataset. The constructor resolves
 * each control name to a widget and a Kind, and show() and valueOf() switch on that Kind to load
 * and to read it. A user's change enters changed_ by its index in bound_ and leaves it once its
 * value is in the row, either at once in userChanged() or later in commit(). showRecord() empties
 * changed_ and remembers the loaded row, so pending changes have to be committed before it is
 * called.
 */
#include "ui/fieldbinder.h"

#include "core/clock.h"
#include "core/dateformat.h"
#include "core/exceptions.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "data/tables/tabledef.h"
#include "ui/fieldcaption.h"
#include "ui/fieldfocus.h"
#include "ui/typedvalue.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/linetext.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/picturefield.h"
#include "ui/widgets/radiogroup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <limits>

namespace {

const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

// Throws for an unknown column instead of returning a default, so a misspelt field name in a
// binding shows up at its first use.
FieldKind fieldKind(const Dataset& ds, const QString& field) {
    const int c = ds.columnIndex(field);
    if (c < 0)
        throw EDatabaseError(ds.name() + QStringLiteral(": field not found: \"%1\"").arg(field));
    return ds.columns()[static_cast<std::size_t>(c)].kind;
}

// Only the first ten characters count, so a stored "2024-03-05 12:30:00" reads as 5 March 2024.
// Text in another form gives an invalid QDate, which the callers test for.
QDate storedDate(const Value& v) {
    return QDate::fromString(v.toString().left(10), kIsoDate);
}

// How a field's value reads in a line edit.
QString lineText(const Value& v, FieldKind kind, const FormatSettings& fs) {
    if (v.isNull())
        return {};
    const bool number = v.type() == Value::Type::Integer || v.type() == Value::Type::Real;
    // Text stored in a Float column is not forced through the number format; it falls through and
    // is shown as it stands.
    if (kind == FieldKind::Float && number)
        return FloatToStr(v.toDouble(0), fs);
    if (kind == FieldKind::Date) {
        const QDate d = storedDate(v);
        // A stored text that is no ISO date is shown raw, so the user sees what the row holds
        // rather than an empty edit.
        return d.isValid() ? DateToStr(d, fs) : v.toString();
    }
    return v.toString();
}

// A text kept as a key (radio values) in the field's storage class.
Value keyValue(const QString& text, FieldKind kind) {
    // For an Integer field "2" becomes the number 2, for a String field it stays the text "2".
    // Text that is no whole number stays text in either case.
    if (kind == FieldKind::Integer || kind == FieldKind::Boolean) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return Value(n);
    }
    return Value(text);
}

} // namespace

FieldBinder::FieldBinder(QWidget& page, Dataset& dataset, const FormatSettings& formats,
                         const TextTable& texts, const Clock& clock, std::vector<Binding> bindings,
                         QObject* parent)
    : QObject(parent), dataset_(dataset), formats_(formats), texts_(texts), clock_(clock) {
    bound_.reserve(bindings.size());
    for (Binding& binding : bindings) {
        QWidget* w = page.findChild<QWidget*>(binding.control);
        if (!w)
            throw EInvalidOperation(
                QStringLiteral("%1: no control named %2").arg(page.objectName(), binding.control));
        // Taken before the push_back at the end of the loop, so it is the place this binding will
        // get. The lambda keeps the index because changed_ holds indices too.
        const std::size_t index = bound_.size();
        const auto changed = [this, index] { userChanged(index); };
        Kind kind;
        // The widgets derived from Qt's edits are tested first.
        if (auto* d = qobject_cast<DateEdit*>(w)) {
            kind = Kind::Date;
            d->setFormats(&formats_, &texts_);
            connect(d, &DateEdit::edited, this, changed);
        } else if (auto* l = qobject_cast<LookupCombo*>(w)) {
            kind = Kind::Lookup;
            connect(l, &LookupCombo::edited, this, changed);
        } else if (auto* r = qobject_cast<RadioGroup*>(w)) {
            kind = Kind::Radio;
            connect(r, &RadioGroup::edited, this, changed);
        } else if (auto* p = qobject_cast<PictureField*>(w)) {
            kind = Kind::Picture;
            connect(p, &PictureField::edited, this, changed);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            kind = Kind::Text;
            // Qt cuts a longer text at 32767 characters without a word, and
            // the cut text would be saved. Without a limit of its own the
            // edit holds every text the database can store (up to 10^9 bytes).
            e->setMaxLength(std::numeric_limits<int>::max());
            // textEdited is sent for the user's input but not for setText(), so loading a record
            // does not count as a change.
            connect(e, &QLineEdit::textEdited, this, changed);
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            kind = Kind::Memo;
            // textChanged also fires when setPlainText() loads the memo; userChanged() ignores
            // those calls through loading_.
            connect(m, &QPlainTextEdit::textChanged, this, changed);
        } else if (auto* c = qobject_cast<QCheckBox*>(w)) {
            kind = Kind::Check;
            // clicked is not sent by setChecked(), so showing a record does not mark the box as
            // changed.
            connect(c, &QCheckBox::clicked, this, changed);
        } else {
            throw EInvalidOperation(QStringLiteral("%1: %2 cannot be bound to a field")
                                        .arg(page.objectName(), binding.control));
        }
        // The binding is moved from here, so its names must not be read after this line. bound_ is
        // not altered once the constructor is done, which keeps indices and pointers into it
        // valid.
        bound_.push_back({std::move(binding), kind, w});
    }
}

// The page learns of the change first (it starts the row's edit); a value
// that converts goes into the row being edited at once, so whatever posts the
// row takes it along. Text that does not convert yet waits for commit().
void FieldBinder::userChanged(std::size_t index) {
    if (loading_)
        return;
    // Marked before the signal, so hasChanges() is already true when the page's slot runs.
    changed_.insert(index);
    emit edited(bound_[index].binding.control);
    // The slot may have committed or reloaded the record, and both empty changed_. The index is
    // therefore looked up again, or a value already dealt with would be written a second time.
    if (!dataset_.isEditing() || !changed_.contains(index))
        return;
    try {
        dataset_.setValue(bound_[index].binding.field, checkedValueOf(bound_[index]));
        // Reached only when both the conversion and setValue() succeeded; after a throw the index
        // stays for commit().
        changed_.erase(index);
    } catch (const Exception&) {
        // commit() converts it again and reports it.
    }
}

void FieldBinder::showRecord() {
    loading_ = true;
    try {
        for (const Bound& b : bound_)
            show(b);
    } catch (...) {
        // Without this reset a throw would leave loading_ set, and userChanged() would ignore
        // whatever the user typed from then on.
        loading_ = false;
        throw;
    }
    loading_ = false;
    // Changes not yet written are dropped here, since the controls now show the row's own values.
    changed_.clear();
    shown_ = currentRow();
}

// Describes the row by value, so it can be compared after the dataset has moved. A closed or empty
// dataset gives any == false.
FieldBinder::ShownRow FieldBinder::currentRow() const {
    ShownRow row;
    if (!dataset_.isOpen())
        return row;
    row.inserting = dataset_.state() == Dataset::State::Insert;
    row.any = row.inserting || !dataset_.isEmpty();
    // A row being created returns without an id; the inserting flag alone identifies it.
    if (!row.any || row.inserting)
        return row;
    row.id = dataset_.columnIndex(u"ID") >= 0 ? dataset_.value(u"ID") : Value(dataset_.recNo());
    return row;
}

// False when either side has no row, so an empty page does not count as showing one.
bool FieldBinder::showsCurrentRow() const {
    const ShownRow now = currentRow();
    return now.any && shown_.any && now.inserting == shown_.inserting &&
           Value::compare(now.id, shown_.id) == 0;
}

// A widget that already shows the value is left as it is: setting the same
// text lays it out and draws it again for nothing.
void FieldBinder::show(const Bound& b) {
    // Editing counts as having a row even in an empty dataset, as when its first row is being
    // created. Without a row, v stays NULL and empties the control.
    const bool hasRow = dataset_.isOpen() && (dataset_.isEditing() || !dataset_.isEmpty());
    const Value v = hasRow ? dataset_.value(b.binding.field) : Value();
    switch (b.kind) {
    case Kind::Text: {
        // The kind is looked up only with a row, because fieldKind() throws when the column is not
        // found.
        const FieldKind kind = hasRow ? fieldKind(dataset_, b.binding.field) : FieldKind::String;
        auto* edit = static_cast<QLineEdit*>(b.widget);
        showLineText(*edit, lineText(v, kind, formats_));
        break;
    }
    case Kind::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(b.widget);
        // Setting the text again would also reset the memo's cursor and undo history.
        if (const QString text = v.toString(); memo->toPlainText() != text)
            memo->setPlainText(text);
        break;
    }
    case Kind::Check:
        // NULL, "0" and "false" in any case leave the box unchecked; other values check it, "1"
        // and "2" alike.
        static_cast<QCheckBox*>(b.widget)->setChecked(
            !v.isNull() && v.toString() != u"0" &&
            v.toString().compare(u"false", Qt::CaseInsensitive) != 0);
        break;
    case Kind::Radio: {
        auto* r = static_cast<RadioGroup*>(b.widget);
        r->showIndex(v.isNull() ? -1 : r->indexOf(v.toString()));
        break;
    }
    case Kind::Lookup:
        static_cast<LookupCombo*>(b.widget)->showValue(v.toString());
        break;
    case Kind::Date: {
        const QDate d = storedDate(v);
        // Text that is no date empties the date edit, whereas a line edit shows it raw through
        // lineText().
        static_cast<DateEdit*>(b.widget)->showDate(d.isValid() ? std::optional<QDate>(d)
                                                               : std::nullopt);
        break;
    }
    case Kind::Picture:
        static_cast<PictureField*>(b.widget)->showBytes(v.isNull() ? QByteArray()
                                                                   : v.toByteArray());
        break;
    }
}

// The reverse of show(). The field's kind is looked up for every control, so a missing column
// throws EDatabaseError here; text that does not convert throws EConvertError, which
// invalidInput() relies on.
Value FieldBinder::valueOf(const Bound& b) const {
    const FieldKind kind = fieldKind(dataset_, b.binding.field);
    switch (b.kind) {
    case Kind::Text:
        return typedValue(static_cast<QLineEdit*>(b.widget)->text(), kind, formats_,
                          clock_.today());
    case Kind::Memo:
        return Value(static_cast<QPlainTextEdit*>(b.widget)->toPlainText());
    case Kind::Check:
        return Value(static_cast<QCheckBox*>(b.widget)->isChecked());
    case Kind::Radio: {
        const auto* r = static_cast<RadioGroup*>(b.widget);
        // The buttons' values are texts; keyValue() turns them into numbers for Integer and
        // Boolean fields.
        return r->itemIndex() < 0 ? Value() : keyValue(r->valueAt(r->itemIndex()), kind);
    }
    case Kind::Lookup: {
        const QString text = static_cast<LookupCombo*>(b.widget)->value();
        return text.isEmpty() ? Value() : Value(text);
    }
    case Kind::Date: {
        const auto d = static_cast<DateEdit*>(b.widget)->date(clock_.today());
        // Written in the ISO form that storedDate() reads back, independent of the display format
        // in formats_.
        return d ? Value(d->toString(kIsoDate)) : Value();
    }
    case Kind::Picture: {
        const QByteArray& bytes = static_cast<PictureField*>(b.widget)->bytes();
        return bytes.isEmpty() ? Value() : Value(bytes);
    }
    }
    return {};
}

Measure FieldBinder::measureOf(const Bound& b) const {
    return columnMeasure(dataset_.table(), b.binding.field);
}

Value FieldBinder::checkedValueOf(const Bound& b) const {
    Value v = valueOf(b);
    // Only typed numbers have a range to check. NULL, texts and dates pass, as do the values of
    // the other widgets.
    if (b.kind == Kind::Text && !v.isNull() &&
        (v.type() == Value::Type::Integer || v.type() == Value::Type::Real) &&
        !fits(measureOf(b), v.toDouble(0)))
        throw EConvertError(QStringLiteral("%1 is out of range").arg(b.binding.field));
    return v;
}

void FieldBinder::commit() {
    if (changed_.empty())
        return;
    // Checked before edit(), so refused input does not put the dataset into the editing state. The
    // control gets the focus before the throw, as nothing after it runs.
    if (const std::optional<InputProblem> problem = invalidInput()) {
        showField(control(problem->control));
        throw inputRefusal(*problem, formats_);
    }
    if (!dataset_.isEditing())
        dataset_.edit();
    // All conversions first, so a bad text leaves the row untouched.
    std::vector<std::pair<const Bound*, Value>> values;
    for (std::size_t index : changed_)
        values.emplace_back(&bound_[index], checkedValueOf(bound_[index]));
    // If a write throws, changed_ is not cleared, and the next commit() takes all these changes
    // again.
    for (const auto& [b, v] : values)
        dataset_.setValue(b->binding.field, v);
    changed_.clear();
}

// changed_ is an ordered set of indices, so the walk follows the bindings and the first problem
// found is the first in their order.
std::optional<InputProblem> FieldBinder::invalidInput() const {
    for (std::size_t index : changed_) {
        const Bound& b = bound_[index];
        // The other widgets offer no typed number or date that could fail to convert.
        if (b.kind != Kind::Text && b.kind != Kind::Date)
            continue;
        // Starts out as a date problem, which also suits a line edit on a date field. Number
        // fields replace the expected type and the format below.
        InputProblem problem{b.binding.control,
                             fieldCaption(b.widget),
                             FieldBinder::controlText(b.widget),
                             InputProblem::Expected::Date,
                             typedFormat(FieldKind::Date, formats_, texts_),
                             std::nullopt,
                             0};
        const FieldKind kind = fieldKind(dataset_, b.binding.field);
        const bool number =
            b.kind == Kind::Text && (kind == FieldKind::Float || kind == FieldKind::Integer);
        if (number) {
            problem.expected = kind == FieldKind::Float ? InputProblem::Expected::Number
                                                        : InputProblem::Expected::Integer;
            problem.format = typedFormat(kind, formats_, texts_);
        }
        Value value;
        try {
            value = valueOf(b);
        } catch (const EConvertError&) {
            // The range is still unset here, which sets text that does not convert apart from a
            // number that is too large or too small.
            return problem;
        }
        // The same test as in checkedValueOf(), repeated so the problem can carry the permitted
        // range and the number instead of just an exception.
        if (number && !value.isNull() && !fits(measureOf(b), value.toDouble(0))) {
            problem.range = rangeOf(measureOf(b));
            problem.number = value.toDouble(0);
            return problem;
        }
    }
    return std::nullopt;
}

std::vector<FieldBinder::Binding> FieldBinder::bindingsOf(Kind kind) const {
    std::vector<Binding> found;
    for (const Bound& b : bound_) {
        if (b.kind == kind)
            found.push_back(b.binding);
    }
    return found;
}

// Goes by the column's kind, not by the text. Fields the dataset has no column for are skipped
// first, because fieldKind() would throw on them.
std::vector<FieldBinder::Binding> FieldBinder::numberBindings() const {
    std::vector<Binding> found;
    for (const Bound& b : bound_) {
        if (b.kind != Kind::Text || dataset_.columnIndex(b.binding.field) < 0)
            continue;
        const FieldKind kind = fieldKind(dataset_, b.binding.field);
        if (kind == FieldKind::Float || kind == FieldKind::Integer)
            found.push_back(b.binding);
    }
    return found;
}

// Tries the widget types in turn and gives an empty string for one it does not know. A picture is
// represented by a fixed mark rather than its bytes, and a button by "1" or "0" for its checked
// state.
QString FieldBinder::controlText(const QWidget* control) {
    if (const auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(control))
        return m->toPlainText();
    if (const auto* r = qobject_cast<const RadioGroup*>(control))
        return r->itemIndex() < 0 ? QString() : r->valueAt(r->itemIndex());
    if (const auto* p = qobject_cast<const PictureField*>(control))
        return p->isEmpty() ? QString() : QStringLiteral("(BLOB)");
    if (const auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// Control names must match exactly, including case. The pointer leads into bound_ and is valid as
// long as the binder lives.
const FieldBinder::Bound* FieldBinder::find(const QString& control) const {
    for (const Bound& b : bound_) {
        if (b.binding.control == control)
            return &b;
    }
    return nullptr;
}

FieldBinder::Kind FieldBinder::kind(const QString& control) const {
    const Bound* b = find(control);
    if (!b)
        throw EInvalidOperation(QStringLiteral("%1 is not bound").arg(control));
    return b->kind;
}

QString FieldBinder::fieldOf(const QString& control) const {
    const Bound* b = find(control);
    if (!b)
        throw EInvalidOperation(QStringLiteral("%1 is not bound").arg(control));
    return b->binding.field;
}

// An unbound name gives nullptr here, where kind() and fieldOf() throw.
QWidget* FieldBinder::control(const QString& name) const {
    const Bound* b = find(name);
    return b ? b->widget : nullptr;
}

// Field names are compared without regard to case, unlike control names in find().
QWidget* FieldBinder::controlOf(const QString& field) const {
    for (const Bound& b : bound_) {
        if (b.binding.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.widget;
    }
    return nullptr;
}
