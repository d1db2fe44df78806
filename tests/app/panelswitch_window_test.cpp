// The Settings page's panel switches as the user meets them: each shows or
// hides a panel of another page (or the ribbon's vehicle picture) at once,
// and the stored choice holds at the next start.
#include "app/workarea.h"
#include "support/windowtest.h"
#include "ui/widgets/picturefield.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>

namespace {

// These tests drive the main window from one table that ties a checkbox to its panel, its stored
// key and its default. The first test clicks through the table and compares panel and ini after
// each click; the second writes the opposite of each default before the window starts and expects
// the same end state without a click. The last leaves the table aside and follows the picture
// bytes from the database to the ribbon as the current row changes.
struct PanelSwitch {
    const char* control;
    const char* panel;
    const keys::BoolKey* key;
    bool shownAtFirst; // the setting's default
};

// Both directions are covered: the first five rows start shown and are hidden by a click, the last
// starts hidden and is shown by one.
const PanelSwitch kSwitches[] = {
    {"cbTripSubModule", "pnlCost1", &keys::TripSubModule, true},
    {"cbTireSubModule", "pnlCost", &keys::TireSubModule, true},
    {"cbaccidentSubModule", "pnlCost2", &keys::AccidentSubModule, true},
    {"cbBreakdownSubModule", "pnlCost3", &keys::BreakdownSubModule, true},
    {"cbServiceSubModule", "pnPObottom1", &keys::ServiceSubModule, true},
    {"cbShowActiveVehicle", "tbpicturepanel", &keys::ShowActiveVehicle, false},
};

class PanelSwitchWindowTest : public WindowTest {
protected:
    // A missing panel is recorded as a failure, but null is still returned, so a caller that goes
    // on to use the pointer needs its own ASSERT.
    QWidget* panel(const char* name) {
        QWidget* w = named(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A small picture as an image file holds it.
    static QByteArray pictureBytes(Qt::GlobalColor colour) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
};

TEST_F(PanelSwitchWindowTest, EachSwitchShowsOrHidesItsPanelAtOnce) {
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1)");
    start(QSize(1280, 768));
    login();
    for (const PanelSwitch& s : kSwitches) {
        SCOPED_TRACE(s.control);
        QWidget* p = panel(s.panel);
        ASSERT_NE(p, nullptr);
        // isHidden() asks for the panel's own state; isVisible() would also be false for a shown
        // panel whose page is not the current one.
        EXPECT_EQ(p->isHidden(), !s.shownAtFirst);
        auto* box = named<QCheckBox>(s.control);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->isChecked(), s.shownAtFirst);
    }

    clickRibbon("mbtn2");
    ASSERT_EQ(page(), QStringLiteral("tab5"));
    for (const PanelSwitch& s : kSwitches) {
        SCOPED_TRACE(s.control);
        named<QCheckBox>(s.control)->click();
        settle();
        // After one click, hidden equals the old default: pnlCost1 (true) is now hidden,
        // tbpicturepanel (false) is not.
        EXPECT_EQ(panel(s.panel)->isHidden(), s.shownAtFirst);
        EXPECT_EQ(context->ini.get(*s.key), !s.shownAtFirst);
    }
    EXPECT_TRUE(named("tbpicturepanel")->isVisible());

    // The Trip page opens without its cost lists, and has them again once
    // the switch is ticked anew.
    clickRibbon("mbtn34");
    ASSERT_EQ(page(), QStringLiteral("tab15"));
    // With the Trip page open isVisible() is meaningful, and the grid below proves that the page
    // itself is drawn.
    EXPECT_FALSE(panel("pnlCost1")->isVisible());
    EXPECT_TRUE(named("DBGrid15")->isVisible());
    clickRibbon("mbtn2");
    named<QCheckBox>("cbTripSubModule")->click();
    clickRibbon("mbtn34");
    EXPECT_TRUE(panel("pnlCost1")->isVisible());
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(PanelSwitchWindowTest, TheStoredChoiceHoldsAtTheNextStart) {
    {
        // The block ends this MainIni before start(), so the choices are written ahead of the
        // window.
        MainIni ini(folder.file(QStringLiteral("Rodavo.ini")));
        for (const PanelSwitch& s : kSwitches)
            ini.set(*s.key, !s.shownAtFirst);
    }
    start(QSize(1280, 768));
    login();
    for (const PanelSwitch& s : kSwitches) {
        SCOPED_TRACE(s.control);
        EXPECT_EQ(panel(s.panel)->isHidden(), s.shownAtFirst);
        EXPECT_EQ(named<QCheckBox>(s.control)->isChecked(), !s.shownAtFirst);
    }
}

// The ribbon's picture is the picture of the vehicle picked on the Main page.
TEST_F(PanelSwitchWindowTest, TheRibbonShowsThePickedVehiclesPicture) {
    const QByteArray red = pictureBytes(Qt::red);
    {
        Connection db;
        db.open(databaseFile());
        db.exec(QStringLiteral("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1), "
                               "('CAR-2', 1)"));
        // The PNG is binary, so it is bound as a parameter instead of being spelt in the SQL text.
        Statement st =
            db.prepare(QStringLiteral("UPDATE VEHICLE SET PICTURE = ? WHERE IDNAME = 'VAN-1'"));
        st.bind(1, Value(red));
        st.step();
    }
    // The picture panel is hidden by default, so it is switched on before the start.
    ini().set(keys::ShowActiveVehicle, true);
    start(QSize(1280, 768));
    login();
    auto* picture = named<PictureField>("toolbarpicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(named("tbpicturepanel")->isVisible());
    ASSERT_EQ(editText("vehicle"), QStringLiteral("VAN-1"));
    EXPECT_EQ(picture->bytes(), red);
    EXPECT_FALSE(picture->pixmap().isNull());

    // CAR-2 has no picture, so the field must empty itself rather than keep the red one; the click
    // back to row 0 must load it again.
    clickRow("DBGrid8", 1);
    ASSERT_EQ(editText("vehicle"), QStringLiteral("CAR-2"));
    EXPECT_TRUE(picture->bytes().isEmpty());
    clickRow("DBGrid8", 0);
    EXPECT_EQ(picture->bytes(), red);
}

} // namespace
