#pragma once

#include "core/reporttemplate.h"

#include <QString>

#include <vector>

class Connection;
struct FormatSettings;

// The odometer certificate of a vehicle: per calendar year the lowest
// odometer of its fill-ups, services and odometer readings, its accidents
// and breakdowns, and a credibility score that rewards odometers rising from
// year to year and records entered in the year they describe.
namespace certificate {

// One year of one source: the year ("2021"), the lowest odometer of the
// year as stored (empty for none) and when the row holding it was entered.
struct YearRow {
    QString year;
    QString lowest;
    QString createdOn;
};

// What a source counts: the weight of its year check, of a year whose
// lowest odometer is not below the year's before it (rising), and of one
// that is (falling).
struct Weights {
    int yearCheck = 1;
    int rising = 1;
    int falling = 5;
};

struct Score {
    int total = 0;
    int passed = 0;
    int failed = 0;
};

// Adds the rows of one source, in year order, to the score.
void addSource(Score& score, const std::vector<YearRow>& rows, const Weights& weights);

// The score in percent by the number pattern, followed by " %"; "0 %" when
// nothing was weighed.
QString scoreText(const Score& score, const QString& pattern, const FormatSettings& fs);

// The six sources in the order they are weighed, each with its weights:
// fill-ups, services, odometer readings, expenses, trips, tire operations.
struct Source {
    const char* name;
    Weights weights;
};
const std::vector<Source>& sources();

// A vehicle's years of one source, by the source's name.
std::vector<YearRow> yearRows(Connection& db, const char* source, const QString& vehicle);

struct Certificate {
    QString vehicle;
    std::vector<YearRow> fuel, service, odometer; // the printed years
    Score score;
    int accidents = 0;
    int breakdowns = 0;
};

// Reads everything the certificate states of the vehicle.
Certificate make(Connection& db, const QString& vehicle);

// Sets the score (Memo27), the vehicle (Memo28) and the counts of
// accidents (Memo24) and breakdowns (Memo25) into the template, and returns
// the yearly lists as values: FuelYears, FuelOdometers, ServiceYears,
// ServiceOdometers, OdoYears, OdoOdometers (one line per year). Throws
// EPropertyError when the template lacks one of the memos.
report::Values fillTemplate(report::Template& layout, const Certificate& c, const QString& pattern,
                            const FormatSettings& fs);

} // namespace certificate
