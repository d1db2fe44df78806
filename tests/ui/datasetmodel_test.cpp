#include "ui/datasetmodel.h"

#include "base/texttable.h"
#include "core/formatsettings.h"
#include "data/connection.h"
#include "data/dataset.h"

#include <gtest/gtest.h>

TEST(DatasetModel, ShowsVisibleRowsWithTheProgramsFormats) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral(
        "CREATE TABLE T (ID INTEGER PRIMARY KEY, D DATE, S DATETIME, Q DOUBLE, A BOOLEAN, "
        "N VARCHAR, P BLOB);"
        "INSERT INTO T VALUES (1, '2026-03-05', '2026-03-05 07:08:09', 40.5, 1, 'Diesel', x'00');"
        "INSERT INTO T VALUES (2, NULL, '2026-12-31 00:00:00', 35, 0, NULL, NULL);"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T"));
    ds.open(db);

    FormatSettings fs;
    fs.ShortDateFormat = QStringLiteral("DD/MM/YYYY");
    fs.DateSeparator = QLatin1Char('.');
    fs.LongTimeFormat = QStringLiteral("hh:mm:ss");
    fs.DecimalSeparator = QLatin1Char(',');
    DatasetModel model(ds, fs);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 7);

    const auto cell = [&](int r, int c) { return model.data(model.index(r, c)).toString(); };
    EXPECT_EQ(cell(0, 1), QStringLiteral("05.03.2026"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("05.03.2026 07:08:09"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("31.12.2026"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("40,5"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("35"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("Diesel"));
    EXPECT_EQ(cell(1, 5), QString());
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(model.data(model.index(0, 4), Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(model.data(model.index(1, 4), Qt::CheckStateRole), QVariant(Qt::Unchecked));

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    model.setColumnTitle(0, QStringLiteral("Record"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Record"));

    // A filter on the dataset shows through after reset().
    ds.setFilter([](const Row& r) { return r.value(u"N").isNull(); }, QStringLiteral("N IS NULL"));
    model.reset();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("2"));
}

TEST(DatasetModel, AFieldListChoosesAndOrdersTheColumnsWithTheirGridTitles) {
    Connection db;
    db.open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
    db.exec(QStringLiteral("CREATE TABLE T (ID INTEGER PRIMARY KEY, NAME VARCHAR, PW VARCHAR);"
                           "INSERT INTO T VALUES (7, 'admin', 'secret');"));
    Dataset ds(QStringLiteral("tblT"), QStringLiteral("SELECT * FROM T"), QStringLiteral("T"));
    ds.open(db);
    FormatSettings fs;
    DatasetModel model(ds, fs);
    model.setFields({QStringLiteral("NAME"), QStringLiteral("ID"), QStringLiteral("MISSING")});
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("admin"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("7"));
    EXPECT_FALSE(model.data(model.index(0, 2)).isValid());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NAME"));

    // Grid 4's titles: column 0 is "ID", column 1 "Username".
    const TextTable texts;
    model.setGridTitles(texts, 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Username"));
}
