#include "data/value.h"

#include "core/exceptions.h"

#include <QLocale>

#include <cmath>

namespace {

// 2^63 as a double: the first value above the int64 range.
constexpr double kTwoPow63 = 9223372036854775808.0;

// Gives the fewest digits that read back as the same double: 0.1 becomes "0.1", and 1.0 becomes
// "1" without a decimal point.
QString realText(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

[[noreturn]] void cannotConvert(const Value& v, const char* target) {
    throw EConvertError(
        QStringLiteral("\"%1\" is an invalid %2").arg(v.toString(), QString::fromLatin1(target)));
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
std::int64_t roundToInt64(const Value& v, double d) {
    const double r = std::round(d);
    // -2^63 is a valid int64, so the lower bound is included; 2^63 is one too many. The test has
    // to precede the cast, which is undefined for a value outside the range.
    if (!(r >= -kTwoPow63 && r < kTwoPow63)) // also catches NaN
        cannotConvert(v, "integer");
    return static_cast<std::int64_t>(r);
}

// Whole number against real as SQLite orders them: exactly, without losing
// the low bits of large whole numbers to a double.
int compareIntReal(std::int64_t i, double r) {
    if (std::isnan(r))
        return 1;
    if (r < -kTwoPow63)
        return 1;
    if (r >= kTwoPow63)
        return -1;
    // The range tests above make this cast valid. Comparing as int64 keeps 9007199254740993 above
    // 9007199254740992.0; turned into a double, the first would round to the second and they would
    // look equal.
    const double truncated = std::trunc(r);
    const auto t = static_cast<std::int64_t>(truncated);
    if (i != t)
        return i < t ? -1 : 1;
    // The whole parts are equal, so the fraction decides: 2 against 2.5 gives -1, while -2 against
    // -2.5 gives 1, because truncation moved toward zero.
    if (r > truncated)
        return -1;
    if (r < truncated)
        return 1;
    return 0;
}

// Integer and Real share a rank, so compare() goes on to their numeric values instead of ordering
// them by storage class.
int rank(Value::Type t) {
    switch (t) {
    case Value::Type::Null:
        return 0;
    case Value::Type::Integer:
    case Value::Type::Real:
        return 1;
    case Value::Type::Text:
        return 2;
    case Value::Type::Blob:
        return 3;
    }
    return 0;
}

template <typename T> int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

QString Value::toString() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Integer:
        return QString::number(integer());
    case Type::Real:
        return realText(real());
    case Type::Text:
        return text();
    case Type::Blob:
        return QString::fromUtf8(blob());
    }
    return {};
}

std::int64_t Value::toInt64(std::int64_t ifNull) const {
    switch (type()) {
    case Type::Null:
        return ifNull;
    case Type::Integer:
        return integer();
    case Type::Real:
        return roundToInt64(*this, real());
    case Type::Text: {
        bool ok = false;
        const QString trimmed = text().trimmed();
        const qlonglong i = trimmed.toLongLong(&ok);
        if (ok)
            return i;
        // Text with a fraction or an exponent gets a second reading as a double: "2.5" gives 3 and
        // "1e3" gives 1000. Whole numbers are tried first to keep digits a double would lose.
        const double d = trimmed.toDouble(&ok);
        if (ok)
            return roundToInt64(*this, d);
        cannotConvert(*this, "integer");
    }
    case Type::Blob:
        cannotConvert(*this, "integer");
    }
    return ifNull;
}

double Value::toDouble(double ifNull) const {
    if (isNull())
        return ifNull;
    if (const std::optional<double> n = number())
        return *n;
    cannotConvert(*this, "floating point value");
}

QByteArray Value::toByteArray() const {
    switch (type()) {
    case Type::Null:
        return {};
    case Type::Blob:
        return blob();
    default:
        return toString().toUtf8();
    }
}

int Value::compare(const Value& a, const Value& b) {
    const int ra = rank(a.type());
    const int rb = rank(b.type());
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (a.type()) {
    case Type::Null:
        return 0;
    case Type::Integer:
        return b.type() == Type::Integer ? threeWay(a.integer(), b.integer())
                                         : compareIntReal(a.integer(), b.real());
    case Type::Real:
        // The operands are swapped to reuse compareIntReal(), so its sign is turned back: for 2.5
        // against 2 it returns -1, and the result is 1.
        return b.type() == Type::Real ? threeWay(a.real(), b.real())
                                      : -compareIntReal(b.integer(), a.real());
    case Type::Text: {
        const int c = a.text().compare(b.text(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Type::Blob: {
        const int c = a.blob().compare(b.blob());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

FieldKind fieldKindFromDeclaredType(QStringView declaredType) {
    QStringView word = declaredType.trimmed();
    // Cuts off a length, so "VARCHAR(40)" is looked up as "VARCHAR".
    if (const qsizetype paren = word.indexOf(u'('); paren >= 0)
        word = word.left(paren).trimmed();
    if (word.isEmpty())
        return FieldKind::Untyped;

    static const struct {
        QStringView word;
        FieldKind kind;
    } known[] = {
        {u"INTEGER", FieldKind::Integer},   {u"VARCHAR", FieldKind::String},
        {u"DOUBLE", FieldKind::Float},      {u"DATE", FieldKind::Date},
        {u"DATETIME", FieldKind::DateTime}, {u"BOOLEAN", FieldKind::Boolean},
        {u"TEXT", FieldKind::Memo},         {u"BLOB", FieldKind::Blob},
    };
    for (const auto& k : known) {
        if (word.compare(k.word, Qt::CaseInsensitive) == 0)
            return k.kind;
    }

    // SQLite's affinity rules, in their order, over the whole declared type.
    const auto has = [&](QStringView part) {
        return declaredType.contains(part, Qt::CaseInsensitive);
    };
    // The order of these tests matters: "FLOATING POINT" contains "INT" and so becomes Integer
    // before the Float fallback is reached.
    if (has(u"INT"))
        return FieldKind::Integer;
    if (has(u"CHAR") || has(u"CLOB") || has(u"TEXT"))
        return FieldKind::Memo;
    if (has(u"BLOB"))
        return FieldKind::Blob;
    return FieldKind::Float; // REAL and NUMERIC affinity alike
}

std::optional<double> Value::number() const {
    switch (type()) {
    case Type::Integer:
        return static_cast<double>(integer());
    case Type::Real:
        return real();
    case Type::Text: {
        bool ok = false;
        const double d = text().trimmed().toDouble(&ok);
        return ok ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

bool Value::isTrue() const {
    if (type() == Type::Text &&
        text().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    const std::optional<double> n = type() == Type::Blob ? std::nullopt : number();
    return n && *n != 0;
}
