/*
 * Calculates how much of a reminder's range is left and what follows from it, with today's date
 * and the odometer reading passed in by the caller. dateStatus and odometerStatus give the
 * percentage left, and rowBackground takes such a percentage through statusColour and colourValue
 * to a row's colour. Separately, saveRefusal checks the typed values and refusalTextId picks the
 * message for its answer.
 */
#include "core/reminderstatus.h"

#include "core/dateformat.h"
#include "core/numberformat.h"

#include <cmath>

namespace reminderstatus {

namespace {

// Halves round away from zero: 1 day left of 8 is 12.5 percent and becomes 13.
int whole(double value) {
    return static_cast<int>(std::lround(value));
}

// STATUS of what is left of a range. A range of 0 (start equal to end, only
// in data not saved through the editor) has nothing left.
int percentLeft(double due, double maximum) {
    // Also keeps the division below from running with a zero maximum.
    if (maximum <= 0)
        return 0;
    return whole(due / maximum * 100.0);
}

bool filled(const QString& text) {
    return !text.trimmed().isEmpty();
}

} // namespace

std::optional<Computed> dateStatus(const QDate& start, const QDate& end, const QDate& today) {
    if (!start.isValid() || !end.isValid())
        return std::nullopt;
    Computed c;
    const auto maximum = start.daysTo(end);
    c.maximum = static_cast<int>(maximum);
    // Only a start after today counts as not begun; on the start day itself the last branch runs,
    // with the full range left but run already true.
    if (start > today) {
        c.due = c.maximum;
        c.status = 100;
        c.run = false;
    } else if (end < today) {
        c.due = 0;
        c.status = 0;
        c.run = true;
    } else {
        // From 1 to 11 January seen on the 4th, 7 of 10 days are left, so status is 70. On the end
        // day due and status are 0.
        const auto due = today.daysTo(end);
        c.due = static_cast<int>(due);
        c.status = percentLeft(static_cast<double>(due), static_cast<double>(maximum));
        c.run = true;
    }
    return c;
}

std::optional<Computed> odometerStatus(double start, double end, double current) {
    if (current <= 0)
        return std::nullopt;
    Computed c;
    const double maximum = end - start;
    c.maximum = whole(maximum);
    if (start > current) {
        c.due = c.maximum;
        c.status = 100;
        c.run = false;
    } else if (end >= current) {
        // The percentage uses the unrounded distance, not the rounded due value.
        c.due = whole(end - current);
        c.status = percentLeft(end - current, maximum);
        c.run = true;
    } else {
        c.due = 0;
        c.status = 0;
        c.run = true;
    }
    return c;
}

// With a margin of 7 days, an item dated 20 March is due from 13 March on.
bool dateDue(const QDate& field, const QDate& today, int marginDays) {
    return field.isValid() && today >= field.addDays(-marginDays);
}

bool odometerDue(double field, double current, double margin) {
    return current != 0 && field - margin <= current;
}

std::optional<Refusal> saveRefusal(const Editor& e, const FormatSettings& fs, const QDate& today) {
    if (!filled(e.name))
        return Refusal::MissingName;
    const bool sd = filled(e.startDate), ed = filled(e.endDate);
    const bool so = filled(e.startOdometer), eo = filled(e.endOdometer);
    if (!sd && !so)
        return Refusal::MissingStart;
    // Any date field together with any odometer field is refused, even when one of them is only an
    // end.
    if ((sd && so) || (sd && eo) || (ed && so) || (ed && eo))
        return Refusal::MixedKinds;
    // A start without its end would leave the reminder without a range.
    if (sd != ed || so != eo)
        return Refusal::MissingEnd;
    // Exactly one kind is filled here, with both its start and its end, so testing sd alone
    // decides which pair is compared. Equal ends are refused too, which keeps the range above 0.
    if (sd) {
        if (StrToDate(e.endDate, fs, today) <= StrToDate(e.startDate, fs, today))
            return Refusal::EndNotAfterStart;
    } else if (StrToFloat(e.endOdometer, fs) <= StrToFloat(e.startOdometer, fs)) {
        return Refusal::EndNotAfterStart;
    }
    return std::nullopt;
}

const char* refusalTextId(Refusal refusal) {
    switch (refusal) {
    case Refusal::MixedKinds:
        return "msg_239";
    case Refusal::EndNotAfterStart:
        return "msg_238";
    case Refusal::MissingName:
    case Refusal::MissingStart:
    case Refusal::MissingEnd:
        break;
    }
    return "msg_39";
}

StatusColour statusColour(double status, const Limits& limits) {
    // Each later test overrides the earlier ones, so their order matters. With the default limits,
    // 60 gives yellow, 20 red and 0 grey.
    StatusColour colour = StatusColour::Green;
    if (status <= limits.yellow)
        colour = StatusColour::Yellow;
    if (status <= limits.red)
        colour = StatusColour::Red;
    if (status <= limits.grey)
        colour = StatusColour::Grey;
    return colour;
}

std::uint32_t colourValue(StatusColour colour) {
    switch (colour) {
    case StatusColour::Green:
        return 0x8EE69B;
    case StatusColour::Yellow:
        return 0x93FFFF;
    case StatusColour::Red:
        return 0x6262FF;
    case StatusColour::Grey:
        break;
    }
    return 0xD4D4D4;
}

std::optional<std::uint32_t> rowBackground(const RowFacts& row, const Limits& limits) {
    if (!row.active)
        return colourValue(StatusColour::Grey);
    if (!row.dateKind && !row.odometerKind)
        return std::nullopt;
    return colourValue(statusColour(row.status, limits));
}

std::optional<double> storedLimit(const QString& text, const FormatSettings& fs) {
    const double value = StrToFloat(text, fs);
    if (value > 100)
        return std::nullopt;
    return value;
}

} // namespace reminderstatus
