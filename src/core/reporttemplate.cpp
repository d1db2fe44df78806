/*
 * Reads a page description from XML into a Template and works out the text each memo prints.
 * loadTemplate passes a file's bytes to parseTemplate, whose Reader walks the elements once, front
 * to back, and throws at the first thing it does not accept. Afterwards a program may fix a memo's
 * text with setMemoText; printedText then prefers that text over the template's own with its
 * placeholders filled.
 */
#include "core/reporttemplate.h"

#include "core/exceptions.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

namespace report {

namespace {

// One Reader serves one document, as its stream only moves forward. Each element's method reads
// the attributes first and then consumes the element up to its end tag, which the loop in
// readReport relies on.
class Reader {
public:
    explicit Reader(const QByteArray& xml) : xml_(xml) {}

    Template read() {
        Template t;
        bool seenReport = false;
        while (!xml_.atEnd()) {
            xml_.readNext();
            // Passes over the XML declaration, comments and white space around the root element.
            if (!xml_.isStartElement())
                continue;
            if (xml_.name() != u"report" || seenReport)
                fail(QStringLiteral("unexpected element <%1>").arg(xml_.name()));
            seenReport = true;
            readReport(t);
        }
        // Empty input also ends as a premature end of document; it is reported as a lacking
        // <report> instead of in the parser's words. Other XML errors keep the parser's own text.
        const bool ended = xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        if (!seenReport && (!xml_.hasError() || ended))
            fail(QStringLiteral("no <report> element"));
        if (xml_.hasError())
            fail(xml_.errorString());
        return t;
    }

private:
    // Being noreturn, it lets flag and choice end in a call to it without returning a value.
    [[noreturn]] void fail(const QString& what) const {
        throw EParserError(
            QStringLiteral("report template, line %1: %2").arg(xml_.lineNumber()).arg(what));
    }

    // Turns a misspelt attribute into an error, where it would otherwise silently leave the
    // default in force. Works on the current start element, so it must run before the element's
    // content is read.
    void allowOnly(std::initializer_list<const char*> names) {
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            bool known = false;
            for (const char* n : names)
                known = known || a.name() == QLatin1String(n);
            if (!known)
                fail(QStringLiteral("unknown attribute %1 of <%2>").arg(a.name(), xml_.name()));
        }
    }

    // Tells an absent attribute from an empty one, which text alone cannot do, as it gives an
    // empty string for both.
    bool has(const char* attribute) const { return xml_.attributes().hasAttribute(attribute); }
    QString text(const char* attribute) const {
        return xml_.attributes().value(QLatin1String(attribute)).toString();
    }

    // A number written with a '.' decimal point, whatever the user's settings.
    double number(const char* attribute, std::optional<double> fallback = std::nullopt) {
        // Without a fallback the attribute is required. A present but empty attribute does not
        // take the fallback; it fails as no number.
        if (!has(attribute)) {
            if (!fallback)
                fail(QStringLiteral("<%1> lacks %2").arg(xml_.name(), QLatin1String(attribute)));
            return *fallback;
        }
        bool ok = false;
        const double v = text(attribute).trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("%1=\"%2\" is no number")
                     .arg(QLatin1String(attribute), text(attribute)));
        return v;
    }

    bool flag(const char* attribute, bool fallback) {
        if (!has(attribute))
            return fallback;
        const QString v = text(attribute).trimmed().toLower();
        if (v == u"true" || v == u"1")
            return true;
        if (v == u"false" || v == u"0")
            return false;
        fail(QStringLiteral("%1=\"%2\" is neither true nor false")
                 .arg(QLatin1String(attribute), text(attribute)));
    }

    template <typename E>
    E choice(const char* attribute, std::initializer_list<std::pair<const char*, E>> options,
             E fallback) {
        if (!has(attribute))
            return fallback;
        const QString v = text(attribute).trimmed().toLower();
        for (const auto& [word, value] : options) {
            if (v == QLatin1String(word))
                return value;
        }
        fail(QStringLiteral("%1=\"%2\" is not allowed")
                 .arg(QLatin1String(attribute), text(attribute)));
    }

    void readReport(Template& t) {
        allowOnly({"name", "width", "height", "font", "size"});
        t.name = text("name");
        t.pageSize = QSizeF(number("width", 210), number("height", 297));
        if (t.pageSize.width() <= 0 || t.pageSize.height() <= 0)
            fail(QStringLiteral("the page has no area"));
        // Carries only family and size to the memos; bold and italic are set by each memo for
        // itself.
        Font font;
        font.family = text("font");
        font.size = number("size", 10);
        QSet<QString> names;
        // Stops at the end tag of <report> or at an XML error; read() checks for the error after
        // its loop.
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"memo") {
                Memo m = readMemo(font);
                // Memos without a name are exempt from the uniqueness check, so a template may
                // hold many of them.
                if (!m.name.isEmpty()) {
                    if (names.contains(m.name))
                        fail(QStringLiteral("memo %1 is named twice").arg(m.name));
                    names.insert(m.name);
                }
                t.memos.push_back(std::move(m));
            } else if (xml_.name() == u"line") {
                t.lines.push_back(readLine());
            } else {
                fail(QStringLiteral("unknown element <%1>").arg(xml_.name()));
            }
        }
    }

    Memo readMemo(const Font& pageFont) {
        allowOnly({"name", "x", "y", "width", "height", "font", "size", "bold", "italic", "align",
                   "valign", "frame", "wrap"});
        Memo m;
        m.name = text("name");
        m.rect = QRectF(number("x"), number("y"), number("width"), number("height"));
        // An empty font attribute counts as given and yields an empty family, not the page's font.
        m.font.family = has("font") ? text("font") : pageFont.family;
        m.font.size = number("size", pageFont.size);
        // Also catches a page size of 0 or less, once a memo inherits it.
        if (m.font.size <= 0)
            fail(QStringLiteral("size must be above 0"));
        m.font.bold = flag("bold", false);
        m.font.italic = flag("italic", false);
        m.align = choice<Align>(
            "align", {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}},
            Align::Left);
        m.valign = choice<VAlign>(
            "valign",
            {{"top", VAlign::Top}, {"center", VAlign::Center}, {"bottom", VAlign::Bottom}},
            VAlign::Top);
        m.frame = flag("frame", false);
        m.wrap = flag("wrap", true);
        // Text only: an element inside a memo is an error.
        m.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // A nested element or broken XML shows only in the reader's error state, so the text just
        // read must not be used before this test.
        if (xml_.hasError())
            fail(xml_.errorString());
        return m;
    }

    Line readLine() {
        allowOnly({"x1", "y1", "x2", "y2", "width"});
        Line l;
        l.from = QPointF(number("x1"), number("y1"));
        l.to = QPointF(number("x2"), number("y2"));
        l.width = number("width", 0.2);
        // Moves on to the end tag of <line>. Without this, the loop in readReport would take that
        // end tag for the end of the report and stop early.
        xml_.skipCurrentElement();
        return l;
    }

    QXmlStreamReader xml_;
};

// Limited to ASCII on purpose of the placeholder syntax: a bracket holding an accented letter is
// left as written.
bool isNameChar(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

} // namespace

// Gives the first match. The pointer leads into the memos vector, so adding or removing memos can
// invalidate it.
Memo* Template::findMemo(const QString& memoName) {
    for (Memo& m : memos) {
        if (m.name == memoName)
            return &m;
    }
    return nullptr;
}

const Memo* Template::findMemo(const QString& memoName) const {
    // Casting const away is sound here because the other overload only reads, and the result is
    // const again.
    return const_cast<Template*>(this)->findMemo(memoName);
}

void Template::setMemoText(const QString& memoName, const QString& text) {
    Memo* m = findMemo(memoName);
    if (!m)
        throw EPropertyError(QStringLiteral("%1: no memo named %2")
                                 .arg(name.isEmpty() ? QStringLiteral("report") : name, memoName));
    // Even an empty text counts as set: the memo then prints nothing instead of falling back to
    // the template's text.
    m->fixed = text;
}

Template parseTemplate(const QByteArray& xml) {
    return Reader(xml).read();
}

Template loadTemplate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return parseTemplate(file.readAll());
}

QString fillPlaceholders(const QString& text, const Values& values) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] == u'[') {
            qsizetype end = i + 1;
            while (end < text.size() && isNameChar(text[end]))
                ++end;
            // Needs a closing bracket straight after at least one name character, so "[]" and
            // "[A+B]" fail here and are copied as written.
            if (end < text.size() && text[end] == u']' && end > i + 1) {
                const QString name = text.mid(i + 1, end - i - 1);
                const auto found = values.constFind(name);
                if (found != values.constEnd()) {
                    // The value goes straight to the output and the scan resumes behind the
                    // bracket, so it is never searched itself. In "Order [TOID]" with TOID as 7, i
                    // is 6 and end 11; "7" is added and i becomes 12.
                    out += *found;
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only this one character is copied when nothing matched, so a placeholder right behind a
        // stray bracket is still found: "[[TOID]" gives "[7".
        out += text[i];
        ++i;
    }
    return out;
}

QString printedText(const Memo& memo, const Values& values) {
    return memo.fixed ? *memo.fixed : fillPlaceholders(memo.text, values);
}

} // namespace report
