/*
 * Decides how a grid cell is drawn from a rule, the row's values and the cell's position.
 * prepareCell() leads: rules about the current cell go to preparePositionCell(), and rules about
 * data go to a RulePainter, which sets background colours in stages, a later one replacing an
 * earlier one. The style of a selected row is then laid over the result for most rules. An
 * exception while painting is stored in the style beside the colour reached so far, and
 * failureDialogText() can turn it into a message.
 */
#include "ui/gridcolours.h"

#include "base/mainini.h"
#include "core/numberformat.h"
#include "data/dataset.h"

#include <QDateTime>

namespace {

using enum GridColourKind;
using enum OpenWhen;
namespace gc = gridcolour;

// A field counts as set when its text is not empty.
bool isSet(const Row& row, const char* field) {
    return !row.value(QString::fromLatin1(field)).toString().isEmpty();
}

bool flag(const Row& row, const char* field) {
    return row.value(QString::fromLatin1(field)).toDouble(0) != 0;
}

double number(const Row& row, const char* field) {
    return row.value(QString::fromLatin1(field)).toDouble(0);
}

// Dates are compared as date-times, so a stored time of day counts: a due
// moment later today is not yet overdue.
QDateTime dateTime(const Row& row, const char* field) {
    // Accepts text of 10 characters (yyyy-MM-dd, taken as midnight) or 19 (the same, a space and
    // HH:mm:ss). Anything else throws, including an empty value, so callers test isSet() first.
    const Value value = row.value(QString::fromLatin1(field));
    const QString text = value.toString();
    if (value.type() == Value::Type::Text && (text.size() == 10 || text.size() == 19)) {
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        QTime time(0, 0);
        if (text.size() == 19)
            time = text[10] == QLatin1Char(' ')
                       ? QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"))
                       : QTime();
        // UTC on both sides of a comparison keeps daylight saving from shifting the day
        // arithmetic.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    throw EConvertError(QStringLiteral("\"%1\" is not a valid date and time").arg(text));
}

// Applies one rule, colour after colour, to `style`; an exception leaves the
// colours set so far.
class RulePainter {
public:
    // Holds references only, so it must not outlive the arguments. Today is taken as midnight, the
    // start of the day.
    RulePainter(const GridColourRule& rule, const Row& row, const GridColourInputs& inputs,
                CellStyle& style)
        : rule_(rule), row_(row), in_(inputs), style_(style),
          today_(inputs.today, QTime(0, 0), Qt::UTC) {}

    void run() {
        switch (rule_.kind) {
        case PaletteA:
            return paletteA();
        case PaletteB:
            return paletteB();
        case PartsUsed:
            return partsUsed();
        case Fuel:
            return fuel();
        case Stock:
            return stock();
        case WorkOrderItems:
            return workOrderItems();
        case Users:
            return users();
        case Messages:
            return messages();
        case CurrentCellHot:
        case CurrentCellRed:
        case SelectedRowOnly:
            return;
        }
    }

private:
    // The last call wins, so the order of the tests below is their priority.
    void set(GridColour colour) { style_.background = colour; }

    bool isOpen() const {
        // FlagSet and FlagClear read the field named by the rule; Always needs none.
        switch (rule_.openWhen) {
        case Always:
            return true;
        case FlagSet:
            return flag(row_, rule_.flag);
        case FlagClear:
            return !flag(row_, rule_.flag);
        }
        return true;
    }

    // The comparison is strict. Due on the 20th with 7 reminder days, the limit is the 13th, so
    // the row turns to soon on the 14th. It is overdue from the 21st.
    bool dateSoon(const char* field) const {
        return today_ > dateTime(row_, field).addDays(-in_.settings.reminderDays);
    }
    bool dateOverdue(const char* field) const { return dateTime(row_, field) < today_; }
    // The text is parsed on each call; callers make sure it is not empty.
    double currentOdometer() const { return StrToFloat(in_.currentOdometer, in_.formats); }
    bool odometerSoon(const char* field) const {
        // With a due reading of 50000 and a reminder of 500, a current reading of 49500 is not yet
        // soon, but 49501 is.
        return currentOdometer() > number(row_, field) - in_.settings.reminderOdometer;
    }
    bool odometerOverdue(const char* field) const {
        return number(row_, field) < currentOdometer();
    }

    // Overdue is tested second because an overdue date normally passes the soon test as well and
    // must end with the stronger colour.
    void oneDate(const char* field, GridColour soon, GridColour overdue) {
        if (dateSoon(field))
            set(soon);
        if (dateOverdue(field))
            set(overdue);
    }
    void oneOdometer(const char* field, GridColour soon, GridColour overdue) {
        if (odometerSoon(field))
            set(soon);
        if (odometerOverdue(field))
            set(overdue);
    }

    // The due tests of palette A on an open row.
    void dueTestsA() {
        const char* date = rule_.date;
        const char* second = rule_.secondDate;
        const char* odometer = rule_.odometer;
        const bool dateSet = date && isSet(row_, date);
        // A rule with a second date works on the two dates alone and returns before the odometer
        // is looked at.
        if (second) {
            const bool secondSet = isSet(row_, second);
            if (dateSet && secondSet) {
                set(gc::DueSetA);
                // Both soon tests run before both overdue tests. With the first date overdue and
                // the second only soon, the row ends as overdue; testing date by date would let
                // the second's soon colour cover it.
                if (dateSoon(date))
                    set(gc::DueSoonA);
                if (dateSoon(second))
                    set(gc::DueSoonA);
                if (dateOverdue(date))
                    set(gc::OverdueA);
                if (dateOverdue(second))
                    set(gc::OverdueA);
            } else if (dateSet || secondSet) {
                set(gc::DueSetA);
                oneDate(dateSet ? date : second, gc::DueSoonA, gc::OverdueA);
            }
            return;
        }
        const bool odometerSet = odometer && isSet(row_, odometer);
        // Without a current reading the odometer cannot be judged. A row that has only an odometer
        // value then keeps the colour it came with.
        const bool odometerKnown = !in_.currentOdometer.isEmpty();
        if (dateSet && odometerSet && odometerKnown) {
            set(gc::DueSetA);
            if (dateSoon(date))
                set(gc::DueSoonA);
            if (odometerSoon(odometer))
                set(gc::DueSoonA);
            if (dateOverdue(date))
                set(gc::OverdueA);
            if (odometerOverdue(odometer))
                set(gc::OverdueA);
        } else if (dateSet) {
            set(gc::DueSetA);
            oneDate(date, gc::DueSoonA, gc::OverdueA);
        } else if (odometerSet && odometerKnown) {
            set(gc::DueSetA);
            oneOdometer(odometer, gc::DueSoonA, gc::OverdueA);
        }
    }

    void paletteA() {
        // A closed row is done here, so its dates are not read and a malformed one cannot raise an
        // error.
        if (!isOpen()) {
            set(gc::ClosedA);
            return;
        }
        set(gc::OpenA);
        dueTestsA();
    }

    void partsUsed() {
        set(gc::OpenA);
        // The rule's open condition plays no part here. A row counts as closed when it has neither
        // a date nor an odometer value, which is decided last so that this colour stands.
        dueTestsA();
        if (!isSet(row_, rule_.date) && !isSet(row_, rule_.odometer))
            set(gc::ClosedA);
    }

    void paletteB() {
        if (!isOpen()) {
            set(gc::ClosedB);
            return;
        }
        set(gc::OpenB);
        // The date and the odometer are judged separately, and the odometer comes last. An overdue
        // date together with an odometer that is only soon ends as DueSoonB. A row with nothing
        // near due stays OpenB.
        if (rule_.date && isSet(row_, rule_.date))
            oneDate(rule_.date, gc::DueSoonB, gc::OverdueB);
        if (rule_.odometer && isSet(row_, rule_.odometer) && !in_.currentOdometer.isEmpty())
            oneOdometer(rule_.odometer, gc::DueSoonB, gc::OverdueB);
    }

    void fuel() {
        // A missed entry takes precedence over a full one when both flags are set.
        if (flag(row_, "MISSED"))
            set(gc::FuelMissed);
        else if (flag(row_, "FULL"))
            set(gc::FuelFull);
        else
            set(gc::FuelPartial);
    }

    void stock() {
        const double inStock = number(row_, "INSTOCK");
        // Zero and negative amounts get different colours: 3 gives DueSetA, 0 gives DueSoonA and
        // -1 gives OverdueA.
        if (inStock > 0)
            set(gc::DueSetA);
        else if (inStock == 0)
            set(gc::DueSoonA);
        else
            set(gc::OverdueA);
    }

    void workOrderItems() {
        // Closed comes first, so an old due date no longer matters. There is no reminder period:
        // an open item without a date, or due today or later, gets DueSoonB.
        if (flag(row_, "CLOSED"))
            set(gc::OpenB);
        else if (isSet(row_, "DUEDATE") && today_ > dateTime(row_, "DUEDATE"))
            set(gc::OverdueB);
        else
            set(gc::DueSoonB);
    }

    void users() {
        if (!flag(row_, "ADMINISTRATOR")) {
            set(gc::OpenB);
            return;
        }
        const QString name = row_.value(u"USERNAME").toString();
        // The match is exact, including case. Only administrators get this far, so an ordinary
        // user with such a name is still shown as OpenB.
        const bool builtIn = name == QLatin1String("admin") || name == QLatin1String("auto-admin");
        set(builtIn ? gc::OverdueB : gc::DueSoonB);
    }

    void messages() { set(flag(row_, "STATUS") ? gc::OpenB : gc::DueSoonB); }

    const GridColourRule& rule_;
    const Row& row_;
    const GridColourInputs& in_;
    CellStyle& style_;
    QDateTime today_;
};

// Replaces the background too, so the colour a rule gave is not seen while its row is selected.
void selectedRowStyle(CellStyle& style) {
    style.bold = true;
    style.text = gc::SelectedText;
    style.background = gc::SelectedBackground;
}

} // namespace

GridColourSettings readGridColourSettings(const MainIni& ini) {
    // The values are matched to the members by position, so the order here must follow the
    // struct's declaration.
    return {ini.get(keys::ColouredGrid), ini.getInt(keys::DefaultReminderDay),
            ini.getInt(keys::DefaultReminderOdometer)};
}

// Needs no row data. Rules of the other kinds get a default style back.
CellStyle preparePositionCell(const GridColourRule& rule, const CellPosition& position) {
    CellStyle style;
    switch (rule.kind) {
    case CurrentCellHot:
    case CurrentCellRed:
        // Both conditions must hold; other cells keep the default style.
        if (position.cellSelected && position.inSelectedColumn) {
            style.background = rule.kind == CurrentCellHot ? gc::HotLight : gc::SqlCurrentCell;
            style.text = gc::CurrentCellText;
        }
        break;
    case SelectedRowOnly:
        if (position.rowSelected)
            selectedRowStyle(style);
        break;
    default:
        break;
    }
    return style;
}

CellStyle prepareCell(const GridColourRule& rule, const Row& row, const GridColourInputs& inputs,
                      const CellPosition& position) {
    CellStyle style;
    switch (rule.kind) {
    case CurrentCellHot:
    case CurrentCellRed:
        return preparePositionCell(rule, position);
    case Users:
        // No selected-row style: with colours on, every row keeps its role
        // colour and its texts are drawn again in black; with colours off the
        // grid shows its own selection.
        if (inputs.settings.colouredGrid) {
            style.text = gc::Black;
            try {
                RulePainter(rule, row, inputs, style).run();
            } catch (...) {
                style.failure = currentError();
            }
        }
        return style;
    case SelectedRowOnly:
        break;
    default:
        // Messages are coloured even when coloured grids are switched off.
        if (inputs.settings.colouredGrid || rule.kind == Messages) {
            try {
                RulePainter(rule, row, inputs, style).run();
            } catch (...) {
                // Returns before the selection style, so a failed row shows the colours it reached
                // even when selected. They survive because the painter writes directly into
                // `style`.
                style.failure = currentError();
                return style;
            }
        }
        break;
    }
    if (position.rowSelected)
        selectedRowStyle(style);
    return style;
}

QString handlerName(const GridColourRule& rule) {
    return QLatin1String(rule.grid) + QLatin1String("PrepareCanvas");
}

QString failureDialogText(const GridColourRule& rule, const CaughtError& failure) {
    // An empty text means that this rule wants no dialog.
    if (!rule.failureDialog)
        return {};
    // A grid named "orders" that fails on a date gives "ordersPrepareCanvas: ", then the message,
    // then the exception's class name in brackets.
    return handlerName(rule) + QLatin1String(": ") + failure.message + QLatin1String(" (") +
           failure.className + QLatin1Char(')');
}
