/*
 * Exercises the round trip between a dataset row and the widgets bound to it. The fixture creates
 * a two-row table, opens a dataset on it, puts named controls on a page and hands page, dataset
 * and bindings to a FieldBinder. A test then loads the row with showRecord(), drives the controls
 * with synthetic key events and clicks, and calls commit() to move changed values into the
 * dataset. applyUpdates() carries them on to the table, where stored() reads them back by its own
 * query. The edited list collects the binder's signals along the way, so tests can also tell what
 * did not count as an edit.
 */
#include "ui/fieldbinder.h"

#include "base/texttable.h"
#include "core/exceptions.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "support/fixedclock.h"
#include "support/qtprinters.h"
#include "support/tempfolder.h"
#include "ui/widgets/dateedit.h"
#include "ui/widgets/lookupcombo.h"
#include "ui/widgets/picturefield.h"
#include "ui/widgets/radiogroup.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// Sends one key press per character with key code 0, so the character travels as the event's text.
// Text goes in at the cursor or replaces the selection. sendEvent() delivers synchronously, which
// is why the event may live on the stack.
void typeInto(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// The event carries no text, so this suits keys that act through their code, such as Backspace,
// Down or Ctrl+V; typeInto() is for characters.
void pressKey(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
}

// Replaces the content the way a user would. setText() would be no substitute, as QLineEdit emits
// textEdited for user edits but not for setText().
void retype(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    // The first typed character replaces the selection, but an empty text types nothing, so the
    // selection has to be deleted by key.
    if (text.isEmpty())
        pressKey(edit, Qt::Key_Backspace);
    typeInto(edit, text);
}

// Encodes the same 2 x 2 red image on each call, so a test can compare a control's or a column's
// bytes with a fresh call instead of keeping the inserted array.
QByteArray pngBytes() {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// One control of every kind on a page, bound to a table with a column of
// every kind; row 1 has a value everywhere, row 2 none.
class FieldBinderTest : public ::testing::Test {
protected:
    // The order counts: the table must exist before the dataset opens on it, and the controls must
    // have their object names before the binder is built, since its constructor refuses a name it
    // cannot find.
    FieldBinderTest() {
        db.open(folder.file(QStringLiteral("binder.db3")), Connection::OpenMode::ReadWriteCreate);
        db.exec(QStringLiteral(
            "CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR, AMOUNT DOUBLE, COUNT INTEGER, "
            "DAY DATE, FLAG BOOLEAN, KIND INTEGER, MEMO TEXT, PIC BLOB, LOOK VARCHAR)"));
        Statement st = db.prepare(
            QStringLiteral("INSERT INTO T VALUES (1, 'Van', 1234.5, 7, '2026-03-05', 1, 2, "
                           "'line one', ?, 'Gone'), (2, NULL, NULL, NULL, NULL, NULL, NULL, "
                           "NULL, NULL, NULL)"));
        // Parameters count from 1, so this fills the single question mark, the picture; result
        // columns, as in stored(), count from 0.
        st.bind(1, Value(pngBytes()));
        st.step();
        ds.open(db);

        // With this separator the stored 1234.5 is shown as "1234,5", and a typed "12,25" is saved
        // as 12.25.
        formats.DecimalSeparator = QLatin1Char(',');
        name = add<QLineEdit>("name");
        amount = add<QLineEdit>("amount");
        count = add<QLineEdit>("count");
        day = add<DateEdit>("day");
        flag = add<QCheckBox>("flag");
        kind = add<RadioGroup>("kind");
        // Captions first, then the values they stand for: KIND 2 in row 1 selects "Person", which
        // is index 1.
        kind->setItems({QStringLiteral("Partner"), QStringLiteral("Person")},
                       {QStringLiteral("1"), QStringLiteral("2")});
        memo = add<QPlainTextEdit>("memo");
        pic = add<PictureField>("pic");
        look = add<LookupCombo>("look");
        // Row 1 holds "Gone", which is not offered here, so loading it covers a stored value that
        // has dropped out of the list.
        look->setOffered({QStringLiteral("Alpha"), QStringLiteral("Beta")});
        // The order of the bindings matters: invalidInput() reports the first bad control in this
        // order, not in the order of typing.
        binder =
            std::make_unique<FieldBinder>(page, ds, formats, texts, clock,
                                          std::vector<FieldBinder::Binding>{{"name", "NAME"},
                                                                            {"amount", "AMOUNT"},
                                                                            {"count", "COUNT"},
                                                                            {"day", "DAY"},
                                                                            {"flag", "FLAG"},
                                                                            {"kind", "KIND"},
                                                                            {"memo", "MEMO"},
                                                                            {"pic", "PIC"},
                                                                            {"look", "LOOK"}});
        // Keeps repeats, so a test can count signals as well as see which control sent them.
        QObject::connect(binder.get(), &FieldBinder::edited,
                         [this](const QString& control) { edited << control; });
    }

    // The page becomes the parent and so deletes the control. The object name is what a binding
    // refers to.
    template <typename W> W* add(const char* objectName) {
        auto* w = new W(&page);
        w->setObjectName(QString::fromLatin1(objectName));
        return w;
    }

    // Reads row 1 from the database and not from the dataset, so a committed value shows up here
    // only after applyUpdates(). The column name is pasted into the SQL because a parameter can
    // stand for a value but not for a column.
    Value stored(const char* field) {
        Statement st =
            db.prepare(QStringLiteral("SELECT %1 FROM T WHERE ID=1").arg(QLatin1String(field)));
        st.step();
        return st.value(0);
    }

    // Members are destroyed in reverse order, so the declarations put the binder after the page
    // and dataset it works on, and the connection after the folder that holds its file.
    TempFolder folder;
    Connection db;
    Dataset ds{QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T")};
    // The binder follows later changes to these settings: one test switches the date separator
    // after construction and expects the new one in the reported format.
    FormatSettings formats;
    const TextTable texts;
    FixedClock clock;
    QWidget page;
    QLineEdit* name;
    QLineEdit* amount;
    QLineEdit* count;
    DateEdit* day;
    QCheckBox* flag;
    RadioGroup* kind;
    QPlainTextEdit* memo;
    PictureField* pic;
    LookupCombo* look;
    std::unique_ptr<FieldBinder> binder;
    QStringList edited;
};

} // namespace

TEST_F(FieldBinderTest, ShowsEachFieldInItsControlAndEmptiesThemForNulls) {
    binder->showRecord();
    EXPECT_EQ(name->text(), QStringLiteral("Van"));
    EXPECT_EQ(amount->text(), QStringLiteral("1234,5"));
    EXPECT_EQ(count->text(), QStringLiteral("7"));
    // Stored as 2026-03-05 and shown day first.
    EXPECT_EQ(day->text(), QStringLiteral("05/03/2026"));
    EXPECT_TRUE(flag->isChecked());
    EXPECT_EQ(kind->itemIndex(), 1);
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("line one"));
    EXPECT_EQ(pic->bytes(), pngBytes());
    EXPECT_EQ(look->currentText(), QStringLiteral("Gone"));
    EXPECT_TRUE(edited.isEmpty()); // showing is no edit
    EXPECT_FALSE(binder->hasChanges());

    ds.next();
    binder->showRecord();
    // controlText() gives one textual view of different widget kinds, so one loop can check them.
    // The check box and the radio group are tested apart, as their empty states are unchecked and
    // index -1.
    for (QWidget* w : std::initializer_list<QWidget*>{name, amount, count, day, memo, look, pic})
        EXPECT_EQ(FieldBinder::controlText(w), QString()) << w->objectName().toStdString();
    EXPECT_FALSE(flag->isChecked());
    EXPECT_EQ(kind->itemIndex(), -1);
}

// The controls stand for the row they were loaded with, and only for it:
// a save must not take them for another row.
TEST_F(FieldBinderTest, KnowsWhetherItShowsTheCurrentRow) {
    EXPECT_FALSE(binder->showsCurrentRow()); // never loaded
    binder->showRecord();
    EXPECT_TRUE(binder->showsCurrentRow());
    ds.edit(); // editing the shown row is still that row
    EXPECT_TRUE(binder->showsCurrentRow());
    // Ends the edit before moving on, so the next step tests the change of row alone.
    ds.cancel();
    ds.next();
    EXPECT_FALSE(binder->showsCurrentRow());
    binder->showRecord();
    EXPECT_TRUE(binder->showsCurrentRow());
    // An appended row is a different row even before it is stored, so the controls stop matching
    // until they are loaded again.
    ds.append();
    EXPECT_FALSE(binder->showsCurrentRow());
    binder->showRecord();
    EXPECT_TRUE(binder->showsCurrentRow());
    // Loading from a closed dataset must not throw, and it must also drop the match with the row
    // shown before.
    ds.close();
    binder->showRecord();
    EXPECT_FALSE(binder->showsCurrentRow()); // no row to stand for
}

// A line edit cuts its text at 32767 characters by default: a long stored
// text, edited, or a long pasted one must be saved whole.
TEST_F(FieldBinderTest, LongTextsAreShownAndSavedWhole) {
    // Longer than the 32767 default, so a cut would show in the size and in the stored value.
    const QString longText(40000, QLatin1Char('x'));
    db.exec(QStringLiteral("UPDATE T SET NAME='%1' WHERE ID=1").arg(longText));
    // The UPDATE went straight to the database, so the dataset has to fetch the row again before
    // it can be shown.
    ds.refresh();
    binder->showRecord();
    EXPECT_EQ(name->text().size(), 40000);
    // Moves the cursor to the end without selecting, so the "y" is appended and the result has
    // 40001 characters.
    name->end(false);
    typeInto(name, QStringLiteral("y"));
    binder->commit();
    ds.applyUpdates(db);
    EXPECT_TRUE(stored("NAME") == Value(longText + QLatin1Char('y')));

    binder->showRecord();
    // Pasting over the selection replaces the whole text in one insertion, a different route from
    // typing a single character at the end.
    name->selectAll();
    QApplication::clipboard()->setText(longText + QLatin1Char('z'));
    name->paste();
    binder->commit();
    ds.applyUpdates(db);
    EXPECT_TRUE(stored("NAME") == Value(longText + QLatin1Char('z')));
}

// Changes six of the nine controls, each in the way its kind is used, and leaves name, count and
// picture alone.
TEST_F(FieldBinderTest, CommitWritesOnlyTheChangedControlsInTheFieldsTypes) {
    binder->showRecord();
    retype(amount, QStringLiteral("12,25"));
    retype(day, QStringLiteral("31/12/2026"));
    flag->click();
    // The row starts with KIND 2, so clicking the button for value 1 is a real change.
    kind->findChild<QRadioButton*>(kind->objectName() + QStringLiteral("_1"))->click();
    // "Gone" is not in the list, so Down goes to the first offered item, "Alpha".
    pressKey(look, Qt::Key_Down);
    memo->setPlainText(QStringLiteral("line two"));
    // Typing can signal once per character. Dropping repeats keeps the first of each, which leaves
    // the controls in the order they were first edited.
    edited.removeDuplicates();
    EXPECT_EQ(edited, (QStringList{QStringLiteral("amount"), QStringLiteral("day"),
                                   QStringLiteral("flag"), QStringLiteral("kind"),
                                   QStringLiteral("look"), QStringLiteral("memo")}));
    binder->commit();
    ds.applyUpdates(db);

    // The first six rows are the edits in their column's form: a number with a point, an ISO date,
    // 0 for the cleared flag. The last three were not touched and must still hold what the fixture
    // inserted.
    const struct {
        const char* field;
        Value value;
    } cases[] = {{"AMOUNT", 12.25}, {"DAY", "2026-12-31"}, {"FLAG", 0},
                 {"KIND", 1},       {"LOOK", "Alpha"},     {"MEMO", "line two"},
                 {"NAME", "Van"},   {"COUNT", 7},          {"PIC", pngBytes()}};
    for (const auto& c : cases)
        EXPECT_TRUE(stored(c.field) == c.value)
            << c.field << ": " << stored(c.field).toString().toStdString();
}

// An emptied number, date or lookup becomes NULL, while an emptied text column gets an empty
// string, which is a value and not NULL.
TEST_F(FieldBinderTest, EmptiedControlsStoreNullAndTextStaysText) {
    binder->showRecord();
    retype(amount, QString());
    retype(count, QString());
    retype(day, QString());
    retype(name, QString());
    pressKey(look, Qt::Key_Delete);
    binder->commit();
    ds.applyUpdates(db);
    for (const char* field : {"AMOUNT", "COUNT", "DAY", "LOOK"})
        EXPECT_TRUE(stored(field).isNull()) << field;
    EXPECT_TRUE(stored("NAME") == Value(""));
}

TEST_F(FieldBinderTest, TextThatIsNoNumberOrDateIsRefusedAndTheRowKeepsItsValues) {
    // A number too large for any record is a slip as well, told with the
    // text as typed.
    const struct {
        // input_3 is for text that does not convert, including 31 February, a well-formed date
        // that does not exist. input_4 is for text that reads as a number but is too large.
        QLineEdit* edit;
        const char* text;
        const char* refusal;
    } cases[] = {{amount, "12.5.1", "input_3"},
                 {count, "seven", "input_3"},
                 {day, "31/02/2026", "input_3"},
                 {amount, "1e308", "input_4"},
                 {count, "99999999999999", "input_4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        binder->showRecord();
        // A valid change in the control bound first. If commit() wrote control by control, "Bus"
        // would reach the dataset before the bad text was met; the check for "Van" below proves
        // that nothing is taken.
        retype(name, QStringLiteral("Bus"));
        retype(c.edit, QString::fromLatin1(c.text));
        try {
            binder->commit();
            ADD_FAILURE() << "taken";
        } catch (const ERefused& refused) {
            EXPECT_STREQ(refused.textId(), c.refusal);
            EXPECT_EQ(refused.args().value(1).trimmed(), QString::fromLatin1(c.text));
        }
        EXPECT_TRUE(ds.value(u"NAME") == Value("Van"));
        // Leaves any edit state the refused commit() may have begun, so the next case starts from
        // the stored row.
        ds.cancel();
    }
}

TEST_F(FieldBinderTest, InvalidInputNamesTheControlAndTheFormatItExpectsAndKeepsTheText) {
    formats.DateSeparator = QLatin1Char('.');
    // Each text fails for its own reason: a real date in the wrong order, the right pattern with
    // an impossible day, a point where the comma is the decimal separator, and letters.
    const struct {
        QLineEdit* edit;
        const char* text;
        InputProblem::Expected expected;
        const char* format;
    } cases[] = {{day, "2027-03-31", InputProblem::Expected::Date, "DD.MM.YYYY"},
                 {day, "31.02.2026", InputProblem::Expected::Date, "DD.MM.YYYY"},
                 {amount, "12.5", InputProblem::Expected::Number, "1234,5"},
                 {count, "seven", InputProblem::Expected::Integer, "1234"}};
    // The answer must be the same whether or not the dataset is already in edit state, so the four
    // cases run twice.
    for (const bool editing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (editing ? " while editing" : ""));
            binder->showRecord();
            if (editing)
                ds.edit();
            retype(name, QStringLiteral("Bus"));
            retype(c.edit, QString::fromLatin1(c.text));
            const auto problem = binder->invalidInput();
            // Fatal on purpose, because the lines below dereference the result.
            ASSERT_TRUE(problem);
            EXPECT_EQ(problem->control, c.edit->objectName());
            EXPECT_EQ(problem->text, QString::fromLatin1(c.text));
            EXPECT_EQ(problem->expected, c.expected);
            EXPECT_EQ(problem->format, QString::fromLatin1(c.format));
            // Asking for problems neither corrects the text nor clears the pending change, so the
            // user can go on from what was typed.
            EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.text));
            EXPECT_TRUE(binder->hasChanges());
            ds.cancel();
        }
    }
}

TEST_F(FieldBinderTest, InvalidInputIsTheFirstBadControlAndNoneOnceTheTextsConvert) {
    binder->showRecord();
    EXPECT_FALSE(binder->invalidInput());
    // Typed in the order count, day, amount but reported as amount, count, day, which is the order
    // of the bindings. Mending one control brings up the next.
    retype(count, QStringLiteral("seven"));
    retype(day, QStringLiteral("2027-03-31"));
    retype(amount, QStringLiteral("x"));
    EXPECT_EQ(binder->invalidInput()->control, QStringLiteral("amount"));
    retype(amount, QStringLiteral("2,5"));
    EXPECT_EQ(binder->invalidInput()->control, QStringLiteral("count"));
    retype(count, QStringLiteral("8"));
    EXPECT_EQ(binder->invalidInput()->control, QStringLiteral("day"));
    // An empty text is not invalid input; commit() turns it into NULL.
    retype(day, QString());
    EXPECT_FALSE(binder->invalidInput());
    binder->commit();
    EXPECT_TRUE(ds.value(u"DAY").isNull());
}

TEST_F(FieldBinderTest, PictureTakesTheFilesOwnBytesOnlyWhenTheyAreAnImage) {
    binder->showRecord();
    // Differs from the loaded PNG in size, colour and file format, so a picture that was converted
    // or not replaced cannot pass for this one.
    QImage image(3, 1, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.save(folder.file(QStringLiteral("car.bmp")), "BMP");
    folder.write(QStringLiteral("notes.txt"), "not a picture");

    // An unreadable image and a missing file raise different exceptions, and both must leave the
    // old picture in place without signalling an edit.
    EXPECT_THROW(pic->loadFile(folder.file(QStringLiteral("notes.txt"))), EConvertError);
    EXPECT_THROW(pic->loadFile(folder.file(QStringLiteral("missing.png"))), EInOutError);
    EXPECT_EQ(pic->bytes(), pngBytes());
    EXPECT_TRUE(edited.isEmpty());

    pic->loadFile(folder.file(QStringLiteral("car.bmp")));
    EXPECT_EQ(edited, QStringList{QStringLiteral("pic")});
    binder->commit();
    ds.applyUpdates(db);
    // Compared with the file itself: the column gets the bytes as they are on disk, not a picture
    // encoded anew.
    EXPECT_EQ(stored("PIC").toByteArray(), folder.read(QStringLiteral("car.bmp")));
}

TEST_F(FieldBinderTest, LookupTakesNoTypedOrPastedTextButShowsAStoredValueNoLongerOffered) {
    binder->showRecord();
    ASSERT_EQ(look->currentText(), QStringLiteral("Gone"));

    // Tries keys and paste both on the combo box and on its inner line edit, since an event sent
    // to one does not pass through the other first.
    typeInto(look, QStringLiteral("Zed"));
    QApplication::clipboard()->setText(QStringLiteral("Pasted"));
    pressKey(look, Qt::Key_V, Qt::ControlModifier);
    look->lineEdit()->setFocus();
    pressKey(look->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    typeInto(look->lineEdit(), QStringLiteral("Zed"));
    EXPECT_EQ(look->currentText(), QStringLiteral("Gone"));
    EXPECT_TRUE(edited.isEmpty());
    binder->commit();
    EXPECT_TRUE(ds.value(u"LOOK") == Value("Gone"));

    // Text put into the box by other means is not a value either.
    look->setEditText(QStringLiteral("Forged"));
    EXPECT_EQ(look->value(), QStringLiteral("Gone"));

    // The step starts from the value "Gone" and not from the forged text, so the first Down gives
    // "Alpha" and the second "Beta".
    pressKey(look, Qt::Key_Down);
    EXPECT_EQ(look->value(), QStringLiteral("Alpha"));
    pressKey(look, Qt::Key_Down);
    EXPECT_EQ(look->value(), QStringLiteral("Beta"));
    // Exactly one signal per Down; the typing, the pasting and setEditText() added none.
    EXPECT_EQ(edited, (QStringList{QStringLiteral("look"), QStringLiteral("look")}));

    // New items keep the shown value.
    look->setOffered({QStringLiteral("Beta"), QStringLiteral("Gamma")});
    // "Beta" moves from second to first place in the new list, so the value is kept by its text
    // and not by its index.
    EXPECT_EQ(look->currentText(), QStringLiteral("Beta"));
}

TEST_F(FieldBinderTest, ControlsThatCannotBeBoundAreRefusedAtOnce) {
    add<QLabel>("caption");
    // Builds a binder and drops it at once, so the exception has to come from the constructor. The
    // first name matches no control; the second finds a label, a kind that cannot be bound.
    const auto bind = [&](const char* control) {
        FieldBinder b(page, ds, formats, texts, clock, {{control, "NAME"}});
    };
    EXPECT_THROW(bind("nosuchcontrol"), EInvalidOperation);
    EXPECT_THROW(bind("caption"), EInvalidOperation);
}
