/*
 * Checks the table of settings keys in two ways. The first tests walk keys::allKeys() and look at
 * the definitions alone: unique names, counts per section, defaults that parse as their kind, and
 * which keys are on or encoded. The tests built on SettingsKeysIniTest then hand the same key
 * objects to MainIni, which writes and reads an ini file in a temporary directory, and compare the
 * stored text with what the typed calls give back. A key added to the registry has to be matched
 * in the counts here.
 */
#include "base/mainini.h"
#include "base/settingskeys.h"
#include "core/encode64.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <map>
#include <ostream>

// gtest finds PrintTo by looking in the namespace of the argument's type. QString is in the global
// namespace, so this function has to stay outside the unnamed namespace below, or failure messages
// would not show the text as a readable string.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

using keys::Kind;

QString sectionOf(const keys::KeyDef& def) {
    return QString(def.section);
}

TEST(SettingsKeysTest, EverySectionAndKeyIsRegisteredOnce) {
    QSet<QString> seen;
    std::map<QString, int> perSection;
    for (const keys::KeyDef* def : keys::allKeys()) {
        const QString id = sectionOf(*def) + QLatin1Char('/') + QString(def->name);
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
        ++perSection[sectionOf(*def)];
    }
    // Counted from the settings file's tables: Settings has 22 window and
    // start-up keys, 10 formats, 17 record behaviour, 10 numbering, 21
    // reminder/backup/odometer/reliability/online keys and 27 dashboard
    // switches; Company 14 identity + 8 insurance + 7 tax rates; Email 6
    // texts, the port, 4 switches and the server the password belongs to;
    // Modules 23 switches. Consumptions has
    // only per-type keys. Two more Settings keys hold the web addresses the
    // left menu opens, one the size limit of attached documents. Network
    // holds the addresses and accounts of the online services.
    const std::map<QString, int> expected = {
        {QStringLiteral("Settings"), 22 + 10 + 17 + 10 + 21 + 27 + 2 + 1},
        {QStringLiteral("Company"), 14 + 8 + 7},
        {QStringLiteral("Email"), 6 + 1 + 4 + 1},
        {QStringLiteral("Modules"), 23},
        {QStringLiteral("Network"), 1 + 3 + 3},
    };
    // Comparing the whole maps also catches a section that the expected list lacks, not just a
    // wrong count. Settings must come to 22 + 10 + 17 + 10 + 21 + 27 + 2 + 1 = 110 keys.
    EXPECT_EQ(perSection, expected);
}

TEST(SettingsKeysTest, DefaultsAreStoredInTheFormTheirKindReads) {
    for (const keys::KeyDef* def : keys::allKeys()) {
        SCOPED_TRACE(QString(def->name).toStdString());
        const QString text = def->defaultText;
        bool ok = false;
        switch (def->kind) {
        case Kind::Boolean:
            EXPECT_TRUE(text == QLatin1String("0") || text == QLatin1String("1"));
            break;
        case Kind::Integer:
        case Kind::IntegerText:
            // The number itself is dropped; only ok counts. An empty text sets ok to false, so a
            // key of these kinds needs a default that is written out.
            text.toInt(&ok);
            EXPECT_TRUE(ok);
            break;
        case Kind::Number:
        case Kind::NumberText:
            text.toDouble(&ok);
            EXPECT_TRUE(ok);
            break;
        case Kind::Date:
        case Kind::Text:
            break;
        }
        // An empty text passes only in the Date and Text branches above, so this check also means
        // that a key with a caller's default cannot be a Boolean or one of the number kinds.
        if (def->callerDefault() || def->encoded()) {
            EXPECT_TRUE(text.isEmpty());
        }
        if (def->encoded()) {
            EXPECT_EQ(def->kind, Kind::Text);
        }
    }
}

TEST(SettingsKeysTest, SampleOfKeysHasItsSectionKindAndDefault) {
    struct Case {
        const keys::KeyDef& def;
        const char* section;
        const char* name;
        Kind kind;
        const char* defaultText;
    };
    const Case cases[] = {
        {keys::FullScreen.def, "Settings", "FullScreen", Kind::Boolean, "0"},
        {keys::Height.def, "Settings", "Height", Kind::Integer, "1024"},
        {keys::Width.def, "Settings", "Width", Kind::Integer, "1280"},
        {keys::Starts.def, "Settings", "Starts", Kind::Integer, "1"},
        {keys::ToolbarStyle.def, "Settings", "ToolbarStyle", Kind::Integer, "1"},
        {keys::FontName.def, "Settings", "FontName", Kind::Text, "Times New Roman"},
        {keys::FontCharSet.def, "Settings", "FontCharSet", Kind::Integer, "238"},
        {keys::LastSite.def, "Settings", "LastSite", Kind::Integer, "-1"},
        {keys::LastVehicle.def, "Settings", "LastVehicle", Kind::Integer, "-1"},
        {keys::DownloadMessages.def, "Settings", "DownloadMessages", Kind::Boolean, "1"},
        {keys::DefaultDateFormat.def, "Settings", "DefaultDateFormat", Kind::Text, "DD/MM/YYYY"},
        {keys::DefaultDecimalValue.def, "Settings", "DefaultDecimalValue", Kind::Text, "2"},
        {keys::DefaultDecimal.def, "Settings", "DefaultDecimal", Kind::Text, "0.00"},
        {keys::Decimal.def, "Settings", "Decimal", Kind::Text, "2"},
        {keys::AutoIDLength.def, "Settings", "AutoIDLength", Kind::IntegerText, "6"},
        {keys::TravelOrderPrefix.def, "Settings", "TravelOrderPrefix", Kind::Text, "TO_"},
        {keys::ReminderStatusLimit.def, "Settings", "ReminderStatusLimit", Kind::NumberText, "100"},
        {keys::LimitYellow.def, "Settings", "LimitYellow", Kind::Number, "75"},
        {keys::RIRedLimit.def, "Settings", "RIRedLimit", Kind::NumberText, "-10"},
        {keys::O_Offset.def, "Settings", "O_Offset", Kind::NumberText, "1"},
        {keys::LastBackup.def, "Settings", "LastBackup", Kind::Date, ""},
        {keys::CompanyFreightTax.def, "Company", "CompanyFreightTax", Kind::NumberText, "0"},
        {keys::EmailPort.def, "Email", "EmailPort", Kind::Text, ""},
        {keys::EmailTLS.def, "Email", "EmailTLS", Kind::Boolean, "1"},
        {keys::EmailFullSSL.def, "Email", "EmailFullSSL", Kind::Boolean, "0"},
        {keys::ModuleOnlineData.def, "Modules", "Online Data", Kind::Boolean, "1"},
        {keys::ModuleDatabaseImport.def, "Modules", "Database Import", Kind::Boolean, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString(c.def.section), QLatin1String(c.section));
        EXPECT_EQ(QString(c.def.name), QLatin1String(c.name));
        EXPECT_EQ(c.def.kind, c.kind);
        EXPECT_EQ(QString(c.def.defaultText), QLatin1String(c.defaultText));
    }
    // The registry's default for EmailPort is empty, as the table above checks; 587 is a separate
    // constant and does not come out of a plain read of the key.
    EXPECT_EQ(QString(keys::EmailPortFallback), QStringLiteral("587"));
}

TEST(SettingsKeysTest, OnlyTheNamedSwitchesAreOnByDefault) {
    QStringList dashboardOn;
    for (const keys::KeyDef* def : keys::allKeys()) {
        const QString name = def->name;
        // Dashboard switches are told apart by shape: a V and at most four characters, which takes
        // in Vf1 and Vs10. Longer Settings names that start with V are left out.
        if (sectionOf(*def) == QLatin1String("Settings") && name.size() <= 4 &&
            name.startsWith(QLatin1Char('V')) && def->defaultText == QLatin1String("1"))
            dashboardOn << name;
        if (sectionOf(*def) == QLatin1String("Modules")) {
            EXPECT_EQ(def->kind, Kind::Boolean) << name.toStdString();
            EXPECT_EQ(QString(def->defaultText), QStringLiteral("1")) << name.toStdString();
        }
    }
    // The lists are compared in order, so this follows the order of allKeys(): Vs5 comes before
    // Vs10, which sorting as text would reverse.
    EXPECT_EQ(dashboardOn,
              (QStringList{QStringLiteral("Vf1"), QStringLiteral("Vo1"), QStringLiteral("Vs5"),
                           QStringLiteral("Vs10"), QStringLiteral("Vt1")}));
}

TEST(SettingsKeysTest, EncodedKeysAreTheDatabaseCompanyAndCredentialValues) {
    QStringList encoded;
    for (const keys::KeyDef* def : keys::allKeys()) {
        if (def->encoded())
            encoded << QString(def->name);
    }
    // The sum is 27. The 14 and 8 are the identity and insurance keys of Company; its 7 tax rates
    // stay plain, which the check on CompanyPartTax samples.
    EXPECT_EQ(encoded.size(), 1 + 14 + 8 + 1 + 2 + 1);
    for (const char* name : {"DatabaseName", "CompanyName", "CompanyInsuranceLimit",
                             "EmailSMTPPassword", "OnlineUN", "OnlinePW", "OnlineDbPassword"})
        EXPECT_TRUE(encoded.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(encoded.contains(QLatin1String("CompanyPartTax")));
    EXPECT_FALSE(encoded.contains(QLatin1String("EmailSMTPUserName")));
}

// gtest builds a new fixture for each test, so each one starts with its own empty directory and no
// ini file. The directory is deleted with the fixture.
class SettingsKeysIniTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Rodavo.ini")); }
    // Gives an empty array both for a file that cannot be opened and for one with no content. The
    // test of encoded keys therefore also reads the stored values, and does not rely on a text
    // being absent.
    QByteArray fileBytes() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FormatSettings fs;
};

TEST_F(SettingsKeysIniTest, TypedReadsOfAnEmptyFileGiveTheDefaults) {
    const MainIni ini(path());
    EXPECT_FALSE(ini.get(keys::FullScreen));
    EXPECT_TRUE(ini.get(keys::DownloadMessages));
    EXPECT_EQ(ini.get(keys::Height), 1024);
    EXPECT_EQ(ini.get(keys::LastVehicle), -1);
    EXPECT_EQ(ini.get(keys::FontName), QStringLiteral("Times New Roman"));
    EXPECT_EQ(ini.get(keys::DefaultDecimal), QStringLiteral("0.00"));
    EXPECT_EQ(ini.get(keys::BackupDay), QStringLiteral("30"));
    EXPECT_EQ(ini.getInt(keys::RecurrPartCheckDay), 365);
    // For a number kept as text, get() returns the text and getInt() or getFloat() converts it:
    // RIYellowLimit gives "-5" one way and -5.0 the other.
    EXPECT_EQ(ini.get(keys::RIYellowLimit), QStringLiteral("-5"));
    EXPECT_DOUBLE_EQ(ini.getFloat(keys::RIYellowLimit, fs), -5.0);
    EXPECT_DOUBLE_EQ(ini.get(keys::LimitYellow, fs), 75.0);
    EXPECT_EQ(ini.get(keys::CompanyName), QString());
    EXPECT_EQ(ini.get(keys::EmailPort), QString());
    EXPECT_TRUE(ini.get(keys::ModuleOnlineData));

    // Keys whose default the caller gives.
    EXPECT_EQ(ini.get(keys::AttachmentFolderName), QString());
    EXPECT_EQ(ini.get(keys::AttachmentFolderName, QStringLiteral("/opt/rodavo")),
              QStringLiteral("/opt/rodavo"));
    EXPECT_EQ(ini.get(keys::LastBackup, QDate(2026, 3, 5), fs), QDate(2026, 3, 5));
    // Reading with a default must not store it: the key is still absent, and the last check shows
    // that not even the file has been created.
    EXPECT_FALSE(ini.exists(keys::LastBackup));

    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(SettingsKeysIniTest, EncodedKeysAreStoredEncodedAndReadDecoded) {
    const QString database = QStringLiteral("/home/ana/Vozni park/Rodavo.db");
    const QString company = QStringLiteral("Prevoz Đurić d.o.o.");
    {
        // The writer is gone before the second MainIni opens the path, so the values below come
        // from the file and not from the writer's memory.
        MainIni ini(path());
        ini.set(keys::DatabaseName, database);
        ini.set(keys::CompanyName, company);
        ini.set(keys::EmailSMTPUserName, QStringLiteral("ana"));
    }
    const MainIni ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Settings"), QStringLiteral("DatabaseName"), {}),
              Encode64(database));
    EXPECT_EQ(ini.readString(QStringLiteral("Company"), QStringLiteral("CompanyName"), {}),
              Encode64(company));
    EXPECT_FALSE(fileBytes().contains("Rodavo.db"));
    EXPECT_EQ(ini.get(keys::DatabaseName), database);
    EXPECT_EQ(ini.get(keys::CompanyName), company);
    EXPECT_EQ(ini.readString(QStringLiteral("Email"), QStringLiteral("EmailSMTPUserName"), {}),
              QStringLiteral("ana"))
        << "the user name is plain";
}

TEST_F(SettingsKeysIniTest, TypedWritesStoreTheKindsForm) {
    MainIni ini(path());
    ini.set(keys::ModuleWorkOrder, false);
    ini.set(keys::Starts, 2);
    ini.set(keys::BackupDay, 30);
    ini.set(keys::DefaultReminderDay, QStringLiteral("abc"));
    ini.set(keys::A_Offset, QStringLiteral("99,5"));
    ini.set(keys::LastBackup, QDate(2026, 3, 5), fs);
    // Built from a type name at run time, so such keys are not in allKeys() and the counts above
    // have no Consumptions section.
    ini.set(keys::ConsumptionKey(QStringLiteral("AdBlue")), QStringLiteral("0.85"));

    // ini is still alive here, so the bytes show that set() reaches the file without waiting for
    // the destructor. Sections and keys stand in the order in which they were first written, false
    // is stored as 0, and 5 March 2026 as 05/03/2026.
    EXPECT_EQ(fileBytes(), "[Modules]\n"
                           "Work Order=0\n"
                           "[Settings]\n"
                           "Starts=2\n"
                           "BackupDay=30\n"
                           "DefaultReminderDay=abc\n"
                           "A_Offset=99,5\n"
                           "LastBackup=05/03/2026\n"
                           "[Consumptions]\n"
                           "AdBlue=0.85\n");
    EXPECT_EQ(ini.get(keys::DefaultReminderDay), QStringLiteral("abc"));
    EXPECT_EQ(ini.getInt(keys::DefaultReminderDay), 15) << "junk reads as the default's value";
    // With this fs the stored 99,5 is not taken as 99.5; the read gives 100.0.
    EXPECT_DOUBLE_EQ(ini.getFloat(keys::A_Offset, fs), 100.0);
    EXPECT_EQ(ini.get(keys::ConsumptionKey(QStringLiteral("AdBlue"))), QStringLiteral("0.85"));
    EXPECT_EQ(ini.get(keys::ConsumptionKey(QStringLiteral("Engine oil"))), QStringLiteral("0"));
}

} // namespace
