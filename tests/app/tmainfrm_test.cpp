#include "app/tmainfrm.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(Tmainfrm, OpensAsTheNamedMainWindow) {
    Tmainfrm mainfrm;
    mainfrm.show();
    QApplication::processEvents();
    EXPECT_TRUE(mainfrm.isVisible());
    EXPECT_EQ(mainfrm.objectName(), QStringLiteral("mainfrm"));
    bool found = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        found = found || w->objectName() == QStringLiteral("mainfrm");
    EXPECT_TRUE(found);
}
