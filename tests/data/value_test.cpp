/*
 * Checks how stored values behave against the SQL engine itself rather than only against fixed
 * expectations. Two tests bind each table value to a prepared statement on a private in-memory
 * database, step it, and compare the engine's answer with what Value reports. The others are plain
 * tables of inputs and expected results for null defaults, number and flag reading, and mapping a
 * column's declared type word to a field kind. The tests share no data, so each can run alone and
 * in any order.
 */
#include "data/value.h"

#include "core/exceptions.h"
#include "data/connection.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// Each open of :memory: yields a separate, empty database that disappears with its connection, so
// no table or cleanup is needed.
Connection memoryDb() {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    return db;
}

// The words must stay exactly those SQL typeof() returns, because the round-trip test compares
// them with the engine's answer.
const char* typeName(Value::Type t) {
    switch (t) {
    case Value::Type::Null:
        return "null";
    case Value::Type::Integer:
        return "integer";
    case Value::Type::Real:
        return "real";
    case Value::Type::Text:
        return "text";
    case Value::Type::Blob:
        return "blob";
    }
    return "?";
}

} // namespace

// Every storage class goes to the engine and comes back unchanged, and the
// engine sees the class we meant: NULL, '' and 0 stay three different values.
TEST(Value, EveryStorageClassRoundTripsThroughTheEngine) {
    // The byte array with a zero byte passes its length, 3; without it the C string would end at
    // that first byte and the blob would be empty.
    const Value cases[] = {
        Value(),
        Value(0),
        Value(std::numeric_limits<std::int64_t>::min()),
        Value(std::numeric_limits<std::int64_t>::max()),
        Value(true),
        Value(0.0),
        Value(-1234.5678),
        Value(0.1),
        Value(1e300),
        Value(QString()),
        Value(QStringLiteral("")),
        Value(QStringLiteral("0")),
        Value(QString::fromUtf8("Żółć €, \"quoted\"; 'x'")),
        Value(QByteArray()),
        Value(QByteArray("\0\1\xff", 3)),
    };
    Connection db = memoryDb();
    // ?1 appears twice but is one parameter, bound once. A bare parameter has no column affinity,
    // so the engine converts nothing before typeof sees it.
    Statement select = db.prepare(QStringLiteral("SELECT typeof(?1), ?1"));
    for (const Value& v : cases) {
        SCOPED_TRACE(typeName(v.type()) + (": " + v.toString().toStdString()));
        select.bind(1, v);
        ASSERT_TRUE(select.step());
        EXPECT_EQ(select.value(0).toString(), QString::fromLatin1(typeName(v.type())));
        const Value back = select.value(1);
        EXPECT_EQ(back.type(), v.type());
        EXPECT_TRUE(back == v);
        // The engine refuses a new bind on a statement that has been stepped but not reset.
        select.reset();
    }
    EXPECT_FALSE(Value() == Value(QStringLiteral("")));
    EXPECT_FALSE(Value() == Value(0));
    EXPECT_FALSE(Value(QStringLiteral("")) == Value(QByteArray()));
    // Equality is stricter than Value::compare, which has to return 0 for 1 and 1.0 because the
    // engine's IS matches them.
    EXPECT_FALSE(Value(1) == Value(1.0)) << "the storage class is part of the value";
}

TEST(Value, ConversionsSayWhatNullBecomes) {
    struct Case {
        Value value;
        const char* text;
        std::optional<std::int64_t> whole; // nullopt: EConvertError
        std::optional<double> real;
    };
    // NULL yields the caller's default (-1 or -0.5 here), while empty text is not a number and
    // throws. Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. 1e20 lies beyond the
    // 64-bit range, so only the whole-number conversion throws.
    const Case cases[] = {
        {Value(), "", -1, -0.5},
        {Value(QStringLiteral("")), "", std::nullopt, std::nullopt},
        {Value(0), "0", 0, 0.0},
        {Value(-42), "-42", -42, -42.0},
        {Value(2.5), "2.5", 3, 2.5},
        {Value(-2.5), "-2.5", -3, -2.5},
        {Value(0.1), "0.1", 0, 0.1},
        {Value(1e20), "1e+20", std::nullopt, 1e20},
        {Value(QStringLiteral(" 17 ")), " 17 ", 17, 17.0},
        {Value(QStringLiteral("12.75")), "12.75", 13, 12.75},
        {Value(QStringLiteral("12,75")), "12,75", std::nullopt, std::nullopt},
        {Value(QStringLiteral("abc")), "abc", std::nullopt, std::nullopt},
        {Value(QByteArray("xy")), "xy", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text));
        if (c.whole) {
            EXPECT_EQ(c.value.toInt64(-1), *c.whole);
        } else {
            EXPECT_THROW(c.value.toInt64(-1), EConvertError);
        }
        if (c.real) {
            EXPECT_DOUBLE_EQ(c.value.toDouble(-0.5), *c.real);
        } else {
            EXPECT_THROW(c.value.toDouble(-0.5), EConvertError);
        }
    }
    EXPECT_EQ(Value().toByteArray(), QByteArray());
    EXPECT_EQ(Value(QString::fromUtf8("€")).toByteArray(), QByteArray("\xe2\x82\xac"));
}

// Value::compare must order and match as the engine does, so an in-memory
// sort or locate agrees with ORDER BY and IS.
TEST(Value, CompareAgreesWithTheEngine) {
    // Neighbours that a careless comparison would merge or swap: 2^53 + 1 cast to double becomes
    // 2^53 and would look equal to the next entry. As text, '10' sorts before '9'.
    const Value values[] = {
        Value(),
        Value(-1),
        Value(-0.5),
        Value(0),
        Value(0.0),
        Value(1),
        Value(1.0),
        Value(1.5),
        Value(std::int64_t{9007199254740993}), // 2^53 + 1: not exact as a double
        Value(9007199254740992.0),
        Value(std::numeric_limits<std::int64_t>::max()),
        Value(1e19),
        Value(QStringLiteral("")),
        Value(QStringLiteral("10")),
        Value(QStringLiteral("9")),
        Value(QStringLiteral("A")),
        Value(QStringLiteral("a")),
        Value(QString::fromUtf8("é")),
        Value(QByteArray()),
        Value(QByteArray("A")),
    };
    Connection db = memoryDb();
    // The difference turns two truth values into a sign: for 1 and 1.5 it is 0 - 1 = -1.
    Statement cmp = db.prepare(QStringLiteral("SELECT (?1 > ?2) - (?1 < ?2), ?1 IS ?2"));
    // Both orders of each pair run, and each value against itself, so a comparison that is right
    // in one direction only still fails.
    for (const Value& a : values) {
        for (const Value& b : values) {
            SCOPED_TRACE(a.toString().toStdString() + " vs " + b.toString().toStdString() + " (" +
                         typeName(a.type()) + ", " + typeName(b.type()) + ")");
            cmp.bind(1, a);
            cmp.bind(2, b);
            ASSERT_TRUE(cmp.step());
            const int order = Value::compare(a, b);
            if (!a.isNull() && !b.isNull()) { // the engine's < and > give NULL for NULL
                // The default 99 can't pass for a sign if the engine unexpectedly returns NULL.
                // The match is exact, so compare must return -1, 0 or 1, not just any negative or
                // positive number.
                EXPECT_EQ(order, cmp.value(0).toInt64(99));
            }
            // IS gives 1 or 0 even for NULL, so this line also covers the pairs skipped above.
            EXPECT_EQ(order == 0, cmp.value(1).toInt64(99) == 1);
            cmp.reset();
        }
    }
    // The loop only shows that NULL differs from other values; this fixes its place below the
    // smallest integer.
    EXPECT_LT(Value::compare(Value(), Value(std::numeric_limits<std::int64_t>::min())), 0);
}

// Case and a length suffix make no difference. Known words win over affinity: DATE has its own
// kind, whereas TIMESTAMP matches no rule and ends as Float. POINT becomes Integer because it
// contains INT.
TEST(FieldKind, FromDeclaredTypeWord) {
    const struct {
        const char* word;
        FieldKind kind;
    } cases[] = {
        {"INTEGER", FieldKind::Integer},
        {"integer", FieldKind::Integer},
        {"VARCHAR", FieldKind::String},
        {"VARCHAR(40)", FieldKind::String},
        {"DOUBLE", FieldKind::Float},
        {"DATE", FieldKind::Date},
        {"DATETIME", FieldKind::DateTime},
        {"BOOLEAN", FieldKind::Boolean},
        {"TEXT", FieldKind::Memo},
        {"BLOB", FieldKind::Blob},
        {"", FieldKind::Untyped},
        // other words by the engine's affinity rules, in their order
        {"BIGINT", FieldKind::Integer},
        {"POINT", FieldKind::Integer},
        {"NVARCHAR(20)", FieldKind::Memo},
        {"CLOB", FieldKind::Memo},
        {"LONGBLOB", FieldKind::Blob},
        {"REAL", FieldKind::Float},
        {"FLOAT", FieldKind::Float},
        {"DOUBLE PRECISION", FieldKind::Float},
        {"NUMERIC", FieldKind::Float},
        {"DECIMAL(10,2)", FieldKind::Float},
        {"TIMESTAMP", FieldKind::Float},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(fieldKindFromDeclaredType(QString::fromLatin1(c.word)), c.kind);
    }
}

// What a stored number or flag means, whatever storage class a tool wrote.
TEST(Value, NumbersAndFlagsAsStored) {
    const struct {
        Value value;
        std::optional<double> number;
        bool isTrue;
    } cases[] = {
        {Value(), std::nullopt, false},
        {Value(0), 0.0, false},
        {Value(1), 1.0, true},
        {Value(-2.5), -2.5, true},
        {Value(0.0), 0.0, false},
        {Value(QStringLiteral(" 12.5 ")), 12.5, true},
        {Value(QStringLiteral("0")), 0.0, false},
        {Value(QStringLiteral("")), std::nullopt, false},
        {Value(QStringLiteral("TRUE")), std::nullopt, true},
        {Value(QStringLiteral("yes")), std::nullopt, false},
        {Value(QStringLiteral("1,5")), std::nullopt, false},
        {Value(QByteArray("1")), std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(c.value.number(), c.number);
        EXPECT_EQ(c.value.isTrue(), c.isTrue);
    }
}
