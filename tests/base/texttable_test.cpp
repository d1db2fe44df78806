#include "base/texttable.h"
#include "base/translation.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

TEST(TextTable, HoldsEveryFamilyWithItsCount) {
    const TextTable texts;
    std::map<std::string, int> counts;
    std::set<QByteArray> ids;
    const QRegularExpression family(QStringLiteral(
        "^(msg|errmsg|list|comp|spktab|spkpanel|title|input|db|file|tire|maker|online|net|field|"
        "travelorder|user|mail|chart|preview|language|date|disk|dl)_"));
    for (const auto& e : texts.entries()) {
        EXPECT_TRUE(ids.insert(e.id).second) << "duplicate id " << e.id.toStdString();
        const auto m = family.match(QString::fromLatin1(e.id));
        ++counts[m.hasMatch() ? m.captured(1).toStdString() : std::string("button")];
        EXPECT_FALSE(e.defaultText.isEmpty()) << e.id.toStdString();
        EXPECT_EQ(e.currentText, e.defaultText);
    }
    const std::map<std::string, int> expected{
        {"msg", 249},
        {"errmsg", 9},
        {"list", 49},
        {"comp", 42},
        {"spktab", 6},
        {"spkpanel", 18},
        {"button", 49},
        {"title", 561},
        // The program's own: a typed value the field cannot take; a database
        // of a newer version, and the solutions for database errors that are
        // no fault of the program.
        {"input", 9},
        {"db", 35},
        {"file", 2},
        // A tire operation that found the tire or its axle changed.
        {"tire", 2},
        // The maker's server, the update signature and the support addresses
        // when their settings are missing or fail.
        {"maker", 4},
        // The online vehicle database when its address is not set.
        {"online", 1},
        // A download refused because the server sent too much or stalled.
        {"net", 1},
        // Column titles by field, for grid columns without a grid title.
        {"field", 44},
        // The captions of the travel order printout.
        {"travelorder", 30},
        // A user created, an e-mail the server did not take (and its
        // password asked again, or shown as stored), a chart of values that
        // are no numbers.
        {"user", 2},
        {"mail", 4},
        {"chart", 1},
        // The print preview's button and the titles of the printouts; the
        // language's own name; the letters of day, month and year in a
        // date format shown to the user.
        {"preview", 3},
        {"language", 1},
        {"date", 1},
        // A file that could not be written on a full or failing disk.
        {"disk", 4},
        // A download that does not read as the file it should be, or that
        // was cut short: news, online data, the update description.
        {"dl", 6},
    };
    EXPECT_EQ(counts, expected);
    EXPECT_EQ(texts.entries().size(), 1133u);
}

TEST(TextTable, TextsAreKeptExactlyBlanksAndTyposIncluded) {
    const TextTable texts;
    const struct {
        const char* id;
        const char* text;
    } cases[] = {
        {"msg_4", "User has been created with the same password as username!  Please do not "
                  "forget to modifiy the password!"},
        {"msg_121", "source: "},
        {"msg_263", "Please give the actual odometer of this vehicle: "},
        {"msg_115", "Are you sure to add this database to this vehicle? - "},
        {"msg_5", "Login"},
        {"msg_6", "Login failed!"},
        {"errmsg_1", "ERROR"},
        {"errmsg_9", "Possible solution: you should give an exisitng value which is coming from "
                     "another table! Probably the linked data is incorrect.Try to find and "
                     "eliminate the reason of the different entries."},
        {"list_49", "Consumption equipment"},
        {"comp_42", "Average Income Cost"},
        {"spkpanel_19", "Tasks"},
        {"mbtn54_1", "Movements"},
        {"btnsupportpage_1", "Support Page"},
        {"title_2_0", "ID"},
        {"title_2_13", "Distance per Unit"},
        {"title_68_6", "Standard LAbor Price"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(texts.text(c.id), QString::fromUtf8(c.text));
        EXPECT_EQ(texts.text(QString::fromLatin1(c.id)), QString::fromUtf8(c.text));
    }
}

TEST(TextTable, GapsAndUnknownIdsAreNotEntries) {
    const TextTable texts;
    for (const char* id : {"msg_29", "msg_288", "spkpanel_3", "title_2_14", "errmsg_10"}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(texts.contains(id));
        EXPECT_EQ(texts.text(id), QString::fromLatin1(id));
    }
}

TEST(TextTable, ReplaceTakesTranslationsByFullNameAndRestoresMissingOnes) {
    TextTable texts;
    texts.replace(
        {{QStringLiteral("stringsunit.msg_6"), QStringLiteral("Anmeldung fehlgeschlagen!")},
         {QStringLiteral("stringsunit.msg_5"), QStringLiteral("Anmeldung")}});
    EXPECT_EQ(texts.text("msg_6"), QStringLiteral("Anmeldung fehlgeschlagen!"));
    EXPECT_EQ(texts.text("msg_5"), QStringLiteral("Anmeldung"));
    EXPECT_EQ(texts.text("msg_7"), QStringLiteral("Database"));

    // A second language that lacks msg_5 brings the English default back.
    texts.replace({{QStringLiteral("stringsunit.msg_6"), QStringLiteral("Belépés sikertelen!")},
                   {QStringLiteral("msg_5"), QStringLiteral("wrong key form")}});
    EXPECT_EQ(texts.text("msg_6"), QStringLiteral("Belépés sikertelen!"));
    EXPECT_EQ(texts.text("msg_5"), QStringLiteral("Login"));

    texts.resetToDefaults();
    EXPECT_EQ(texts.text("msg_6"), QStringLiteral("Login failed!"));
}

// German is shipped whole: the translation gives every entry of the table a
// text of its own, and keeps the blanks around the fragments that are joined
// with values, and the places of the values (%1).
TEST(TextTable, TheGermanTranslationGivesEveryEntryAText) {
    const TextTable texts;
    const QHash<QString, QString> german = readPoFile(qEnvironmentVariable("RODAVO_SOURCE_DIR") +
                                                      QStringLiteral("/resources/languages/de.po"));
    QStringList missing;
    for (const auto& e : texts.entries()) {
        const auto it = german.constFind(TextTable::fullName(e.id));
        if (it == german.cend()) {
            missing << QString::fromLatin1(e.id);
            continue;
        }
        SCOPED_TRACE(e.id.toStdString());
        EXPECT_EQ(it->startsWith(u' '), e.defaultText.startsWith(u' '));
        EXPECT_EQ(it->endsWith(u' '), e.defaultText.endsWith(u' '));
        for (const char* place : {"%1", "%2"})
            EXPECT_EQ(it->contains(QLatin1String(place)),
                      e.defaultText.contains(QLatin1String(place)));
    }
    EXPECT_EQ(missing.join(u' '), QString());
}
