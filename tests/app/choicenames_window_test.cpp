// Every choice of a group of radio buttons can be found by name from
// outside: the group's name and the choice's place, counted from 1.
#include "support/windowtest.h"

#include <QRadioButton>

namespace {

class ChoiceNamesWindowTest : public WindowTest {};

TEST_F(ChoiceNamesWindowTest, EachChoiceCarriesItsGroupsNameAndPlace) {
    exec("INSERT INTO VEHICLE (IDNAME, ACTIVE) VALUES ('VAN-1', 1)");
    start(QSize(1280, 768));
    login();
    const struct {
        const char* ribbon; // null: the Main page
        const char* home;
        const char* choice;
        const char* caption;
    } cases[] = {
        {nullptr, nullptr, "rgMainReportType_1", nullptr},
        {"mbtn19", "btnHome23", "lbtttype_3", "labor"},
        {"mbtn39", "btnHome25", "lbtttype2_2", "expense"},
        {"mbtn38", "btnHome6", "gbservicetype_2", nullptr},
        {"mbtn38", "btnHome6", "dbservicelabordoneby_2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        if (c.ribbon)
            clickRibbon(c.ribbon);
        auto* choice = named<QRadioButton>(c.choice);
        ASSERT_NE(choice, nullptr);
        if (c.caption) {
            EXPECT_EQ(choice->text(), QString::fromLatin1(c.caption));
        }
        if (c.home)
            click(c.home);
    }
}

} // namespace
