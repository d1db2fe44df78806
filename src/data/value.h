#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <variant>

// One database value, kept in the storage class SQLite reported or was given:
// NULL, whole number, floating-point number, text or bytes. Nothing converts
// behind the caller's back; the to...() helpers convert on request and say
// what NULL becomes.
class Value {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : data_(std::int64_t{v}) {}
    Value(long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(long long v) : data_(static_cast<std::int64_t>(v)) {}
    Value(bool v) : data_(std::int64_t{v ? 1 : 0}) {} // flags are stored as 0 or 1
    Value(double v) : data_(v) {}
    Value(const QString& v) : data_(v) {}
    Value(const char* utf8) : data_(QString::fromUtf8(utf8)) {}
    Value(const QByteArray& v) : data_(v) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // NULL gives an empty string; a number its shortest exact decimal form;
    // bytes are read as UTF-8.
    QString toString() const;
    // NULL gives `ifNull`. A real is rounded to the nearest whole number; text
    // must hold a number in the C locale's form. Anything else, or a result
    // outside the 64-bit range, throws EConvertError.
    std::int64_t toInt64(std::int64_t ifNull) const;
    // NULL gives `ifNull`; text must hold a number in the C locale's form;
    // bytes throw EConvertError.
    double toDouble(double ifNull) const;
    // Bytes as stored; text as UTF-8; NULL empty; numbers as their text.
    QByteArray toByteArray() const;
    // A number, or text holding one in the C locale's form (blanks around
    // it allowed); nothing for NULL, other text and bytes.
    std::optional<double> number() const;
    // A BOOLEAN column's meaning: a number other than 0, or the text "true"
    // (any letter case) or a number other than 0; NULL and anything else are
    // false.
    bool isTrue() const;

    // The same storage class and the same content (NULL equals NULL):
    // Value(1) != Value(1.0), as the storage class is part of the value.
    friend bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

    // The order of SQLite's ORDER BY: NULL, then numbers (whole and real
    // compared by value), then text (binary), then bytes. Zero means the
    // values match as `IS` matches them, so Value(1) matches Value(1.0).
    static int compare(const Value& a, const Value& b);

    // Access without conversion; the type must match.
    std::int64_t integer() const { return std::get<std::int64_t>(data_); }
    double real() const { return std::get<double>(data_); }
    const QString& text() const { return std::get<QString>(data_); }
    const QByteArray& blob() const { return std::get<QByteArray>(data_); }

private:
    std::variant<std::monostate, std::int64_t, double, QString, QByteArray> data_;
};

// How the program reads and edits a column, taken from its declared type word.
enum class FieldKind {
    Integer,  // INTEGER: whole number
    String,   // VARCHAR: text of up to 255 characters
    Float,    // DOUBLE: floating-point number
    Date,     // DATE: 'YYYY-MM-DD'
    DateTime, // DATETIME: 'YYYY-MM-DD HH:MM:SS'
    Boolean,  // BOOLEAN: flag stored as 0 or 1
    Memo,     // TEXT: long text
    Blob,     // BLOB: raw bytes
    Untyped,  // no declared type (an expression or a pragma): shown as stored
};

// The eight type words of the schema map directly (letter case and a length
// such as "VARCHAR(40)" do not matter). Any other word follows SQLite's column
// affinity rules: containing "INT" is Integer; "CHAR", "CLOB" or "TEXT" is
// Memo (no length limit is known); "BLOB" is Blob; "REAL", "FLOA" or "DOUB"
// is Float; anything else (NUMERIC, DECIMAL ...) is Float. An empty word is
// Untyped.
FieldKind fieldKindFromDeclaredType(QStringView declaredType);
