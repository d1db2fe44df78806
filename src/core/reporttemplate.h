#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Our report templates (.lrf): one printed page described as XML, read here
// without any widget or painter. Lengths are millimetres from the page's top
// left corner; font sizes are points.
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <report name="travelorder" width="210" height="297" font="DejaVu Sans" size="10">
//     <memo name="Title" x="15" y="12" width="180" height="10" size="16" bold="true"
//           align="center">TRAVEL ORDER</memo>
//     <memo name="Memo2" x="60" y="30" width="60" height="6" frame="true"/>
//     <memo x="15" y="40" width="180" height="6">Order [TOID] of [DATE]</memo>
//     <line x1="15" y1="50" x2="195" y2="50" width="0.3"/>
//   </report>
//
// report   the page: width and height (default A4, 210 x 297), the default
//          font family `font` and size `size` of its memos (default 10)
// memo     a text box: x, y, width and height are required; name (unique
//          when given), font, size, bold, italic (true/false), align
//          (left, center, right), valign (top, center, bottom), frame
//          (a thin box around it), wrap (true: long text breaks into lines).
//          Its element text is the text printed; line breaks stay.
// line     a straight line from x1, y1 to x2, y2, `width` thick (default 0.2)
//
// A memo's text may hold placeholders "[NAME]" (letters, digits and '_').
// Printing replaces each whose NAME is one of the values given with that
// value, as plain text and in one pass: a value that itself looks like a
// placeholder is printed as it stands. Anything else in brackets, an unknown
// name or something that looks like an expression ("[A+B]"), is printed as
// written. Nothing in a template is ever evaluated.
//
// A program may also set a named memo's whole text; that text is printed as
// it stands, without placeholders.
namespace report {

// Placeholder name -> value.
using Values = QHash<QString, QString>;

enum class Align : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Center, Bottom };

struct Font {
    QString family;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
};

struct Memo {
    QString name;
    QRectF rect; // millimetres
    Font font;
    Align align = Align::Left;
    VAlign valign = VAlign::Top;
    bool frame = false;
    bool wrap = true;
    QString text;                 // as the template has it
    std::optional<QString> fixed; // set by the program: printed as it stands
};

struct Line {
    QPointF from, to; // millimetres
    double width = 0.2;
};

struct Template {
    QString name;
    QSizeF pageSize{210, 297}; // millimetres
    std::vector<Memo> memos;
    std::vector<Line> lines;

    // The memo of that name; nullptr when there is none.
    Memo* findMemo(const QString& memoName);
    const Memo* findMemo(const QString& memoName) const;
    // Sets the named memo's whole text (printed as it stands); throws
    // EPropertyError when the template has no memo of that name.
    void setMemoText(const QString& memoName, const QString& text);
};

// Reads a template; throws EParserError naming the line for XML that is not
// well formed, an unknown element or attribute, a missing or unreadable
// number, or a memo name used twice.
Template parseTemplate(const QByteArray& xml);
// Reads the template file; EInOutError when it cannot be read.
Template loadTemplate(const QString& path);

// The text with its placeholders replaced (see above).
QString fillPlaceholders(const QString& text, const Values& values);
// What the memo prints: its fixed text, or its text with the placeholders
// replaced.
QString printedText(const Memo& memo, const Values& values);

} // namespace report
