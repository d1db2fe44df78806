/*
 * Decides whether a row changed in a result grid may be written, and fills in who changed it and
 * when. refusal() compares one row's stored values with its new ones and gives the text id of the
 * first rule broken, or nullptr. hasStamps() tells whether a table can be stamped, and stampRow()
 * then updates a row that is already in the table, on the connection it is given. The columns a
 * user may not type are the ones stampRow() sets.
 */
#include "reports/sqlgridrules.h"

#include "core/dateformat.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/identifier.h"
#include "data/statement.h"
#include "reports/storedreports.h"

#include <array>

namespace sqlgrid {

namespace {

constexpr std::array kStamps{u"CREATEDBY", u"CREATEDON", u"MODIFIEDBY", u"MODIFIEDON"};
constexpr std::array kDecision{u"APPROVEDBY", u"APPROVEDON", u"REJECTEDBY", u"REJECTEDON",
                               u"DECISIONNOTE"};

// Null and an empty text count as different here, while values of different types with the same
// text count as equal.
bool same(const Value& a, const Value& b) {
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

bool blank(const Value& v) {
    return v.isNull() || v.toString().isEmpty();
}

// The row's values as stored and as they would be written; a row not yet
// stored has no stored values, a row being deleted no new ones.
struct Sides {
    bool stored = false;
    bool written = false;
};

} // namespace

bool isStampColumn(QStringView column) {
    for (const char16_t* stamp : kStamps) {
        if (column.compare(QStringView(stamp), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

const char* refusal(const Dataset& ds, int rowIndex, bool deleting, const Writer& writer) {
    if (writer.administrator)
        return nullptr;
    const Row row = ds.row(rowIndex);
    const RowState state = row.state();
    // Rows without changes pass, so a caller can run this over a whole result.
    if (!deleting && state != RowState::Modified && state != RowState::Inserted)
        return nullptr;
    // Deleting gives {true, false}, a modified row {true, true} and an inserted one {false, true}.
    const Sides sides{deleting || state == RowState::Modified, !deleting};
    const QString table = ds.table().toUpper();
    const auto column = [&](QStringView name) { return ds.columnIndex(name); };
    // A column's value on each side that is there (the column may be
    // missing from the result: then only the stored row knows it, and the
    // write does not change it).
    const auto holds = [&](QStringView name, auto&& test) {
        const int c = column(name);
        if (c < 0)
            return true;
        return (!sides.stored || test(row.oldValue(c))) && (!sides.written || test(row.value(c)));
    };

    if (table == QLatin1String("LOG"))
        return "db_24";
    if (table == QLatin1String("MESSAGE")) {
        const int sender = column(u"SENDER");
        const int receiver = column(u"RECEIVER");
        // Both sides have to be the user's own: without the stored side, writing one's own name
        // into SENDER would be enough to change another user's message.
        const auto own = [&](bool stored) {
            const auto v = [&](int c) { return stored ? row.oldValue(c) : row.value(c); };
            return (sender >= 0 && v(sender).toString() == writer.user) ||
                   (receiver >= 0 && v(receiver).toString() == writer.user);
        };
        // Without the addresses in the result, whose a message is cannot be
        // told: it is not written.
        if ((sides.stored && !own(true)) || (sides.written && !own(false)))
            return "db_25";
    }
    if (table == QLatin1String("REPORT")) {
        // holds() passes a missing column, so the column is tested first: without USER in the
        // result no report is written.
        if (column(u"USER") < 0 || !holds(u"USER", [&](const Value& owner) {
                return storedreports::mayChange(owner, writer.stampUser, false);
            }))
            return "db_26";
    }
    if (table == QLatin1String("FLEET") && !writer.approver && !deleting) {
        for (const char16_t* name : kDecision) {
            const int c = column(QStringView(name));
            if (c < 0)
                continue;
            // A new row has no stored value to compare with, so there any value that is not blank
            // counts as a decision.
            const bool changed = state == RowState::Inserted ? !blank(row.value(c))
                                                             : !same(row.value(c), row.oldValue(c));
            if (changed)
                return "db_27";
        }
    }
    if (state == RowState::Modified && !deleting) {
        for (const char16_t* name : kStamps) {
            const int c = column(QStringView(name));
            if (c >= 0 && !same(row.value(c), row.oldValue(c)))
                return "db_23";
        }
    }
    // stampRow() fills these in once the row exists, so a new row has to leave them blank.
    if (state == RowState::Inserted && !deleting) {
        for (const char16_t* name : kStamps) {
            const int c = column(QStringView(name));
            if (c >= 0 && !blank(row.value(c)))
                return "db_23";
        }
    }
    return nullptr;
}

// MODIFIEDBY stands for both columns: stampRow() sets MODIFIEDON too, and its UPDATE fails on a
// table that lacks it.
bool hasStamps(Connection& db, const QString& table) {
    Statement st = db.prepare(
        QStringLiteral("SELECT 1 FROM pragma_table_info(?1) WHERE upper(name) = 'MODIFIEDBY'"));
    st.bind(1, Value(table));
    return st.step();
}

void stampRow(Connection& db, const QString& table, std::int64_t rowid, bool inserted,
              const QString& user, const QDateTime& now) {
    // A table name cannot be bound as a parameter, so it is quoted into the text.
    QString sql = QStringLiteral("UPDATE ") + quotedIdentifier(table) +
                  QStringLiteral(" SET MODIFIEDBY = ?1, MODIFIEDON = ?2");
    if (inserted) {
        Statement created = db.prepare(
            QStringLiteral("SELECT 1 FROM pragma_table_info(?1) WHERE upper(name) = 'CREATEDBY'"));
        created.bind(1, Value(table));
        // nullif turns an empty text into null and coalesce then takes the new value: '' becomes
        // the user's name, while a name already there stays.
        if (created.step())
            sql += QStringLiteral(", CREATEDBY = coalesce(nullif(CREATEDBY, ''), ?1), "
                                  "CREATEDON = coalesce(nullif(CREATEDON, ''), ?2)");
    }
    Statement st = db.prepare(sql + QStringLiteral(" WHERE rowid = ?3"));
    st.bind(1, Value(user));
    st.bind(2, Value(storedDateTime(now)));
    st.bind(3, Value(static_cast<long long>(rowid)));
    st.step();
}

} // namespace sqlgrid
