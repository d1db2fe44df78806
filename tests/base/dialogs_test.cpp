/*
 * Checks that a message named by text ids shows whatever the text table holds at the time of the
 * call, and that pipe-separated file filters are turned into Qt's form.
 */
#include "base/dialogs.h"

#include "base/texttable.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

TEST(Dialogs, MessageByTextIdsShowsTheCurrentTexts) {
    TextTable texts;
    ScriptedDialogs dialogs;
    dialogs.expectMessage(QStringLiteral("Login"), QStringLiteral("Login failed!"));
    EXPECT_EQ(dialogs.showMessage(texts, "msg_5", "msg_6", Dialogs::Kind::Error, Dialogs::Ok),
              Dialogs::Ok);

    // Only msg_6 is replaced. The title msg_5 is still expected as "Login", so texts outside the
    // map must keep their value.
    texts.replace(
        {{QStringLiteral("stringsunit.msg_6"), QStringLiteral("Anmeldung fehlgeschlagen!")}});
    dialogs.expectMessage(QStringLiteral("Login"), QStringLiteral("Anmeldung fehlgeschlagen!"),
                          Dialogs::No);
    EXPECT_EQ(dialogs.showMessage(texts, "msg_5", "msg_6", Dialogs::Kind::Confirmation,
                                  Dialogs::Yes | Dialogs::No),
              Dialogs::No);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].kind, Dialogs::Kind::Confirmation);
}

TEST(FileFilter, PipePairsBecomeQtFilters) {
    // Labels and patterns alternate between the pipes. Semicolons inside a pattern become spaces,
    // and pairs are joined with ";;".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Database|*.db3", "Database (*.db3)"},
        {"Excel|*.xls;*.xlsx|All|*.*", "Excel (*.xls *.xlsx);;All (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(toQtFileFilter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}
