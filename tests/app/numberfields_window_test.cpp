// Every number field of every record form, as a user slips while typing:
// each field the pages bind is found through the pages' own declarations
// (so a field added later is covered without a line here), typed into with
// a sign where none belongs, a zero, a number beyond any record, twenty
// digits and a word, and saved. No slip reaches the error report, no number
// outside what its column measures reaches the file, and each refusal names
// the field as the user reads it, quotes what was typed and shows the field.
#include "app/moduletable.h"
#include "core/measure.h"
#include "data/tables/tabledef.h"
#include "support/answeringdialogs.h"
#include "support/vanfleet.h"
#include "support/windowtest.h"
#include "ui/fieldcaption.h"
#include "ui/recordpage.h"

#include <QToolButton>

#include <set>

namespace {

struct Slip {
    const char* typed;
    std::optional<double> number; // nullopt: no number at all
};
constexpr Slip kSlips[] = {
    {"-1", -1.0}, {"0", 0.0}, {"1e308", 1e308}, {"99999999999999", 99999999999999.0}, {"abc", {}},
};

class NumberFieldsWindowTest : public WindowTest {
protected:
    // The window over dialogs that answer every question and keep a line
    // of each.
    void startAnswering() {
        context = std::make_unique<AppContext>(
            Platform{answers, opener, restarter, clock, folder.path(), shippedFolder});
        window = std::make_unique<Tmainfrm>(*context, services);
        window->setScreenSize([] { return QSize(1280, 768); });
        window->resize(QSize(1280, 768));
        window->show();
        settle();
    }

    QPushButton* button(const QString& name) const {
        return name.isEmpty() ? nullptr : window->findChild<QPushButton*>(name);
    }

    // The numbers of every described table's column that lie outside what
    // the column measures, one line each.
    QStringList storedOutOfRange() {
        QStringList found;
        Connection db;
        db.open(databaseFile());
        for (const TableDef* table : allTables()) {
            for (const ColumnDef& column : table->columns) {
                if (column.type != ColumnType::Double && column.type != ColumnType::Integer)
                    continue;
                const MeasureRange range = rangeOf(column.measure);
                const QString sql =
                    QStringLiteral(
                        "SELECT COUNT(*) FROM \"%1\" WHERE typeof(\"%2\") IN ('integer', "
                        "'real') AND NOT (\"%2\" BETWEEN %3 AND %4)")
                        .arg(QLatin1String(table->name), QLatin1String(column.name))
                        .arg(range.lowest, 0, 'g', 17)
                        .arg(range.highest, 0, 'g', 17);
                if (firstValue(db, sql).toInt() > 0)
                    found << QStringLiteral("%1.%2").arg(QLatin1String(table->name),
                                                         QLatin1String(column.name));
            }
        }
        return found;
    }

    AnsweringDialogs answers;
};

TEST_F(NumberFieldsWindowTest, EverySlipInEveryNumberFieldIsRefusedNamingItsField) {
    exec(vanfleet::kVan);
    exec(vanfleet::kFillUps);
    ini().set(keys::FleetManagement, true);
    startAnswering();
    login();
    ASSERT_EQ(window->pnlToolbar->vehicle->text(), QStringLiteral("VAN-1"));

    std::set<const RecordPage*> visited;
    int fieldsTried = 0;
    for (const SwitchMember& s : moduleTable().switches()) {
        QToolButton* ribbon = window->toolButton(QString::fromLatin1(s.button));
        if (!ribbon || !ribbon->isEnabled())
            continue;
        ribbon->click();
        settle();
        QList<RecordPage*> pages = currentPage()->findChildren<RecordPage*>();
        if (auto* own = qobject_cast<RecordPage*>(currentPage()))
            pages.prepend(own);
        for (RecordPage* page : pages) {
            if (!visited.insert(page).second)
                continue;
            const RecordDeclaration::ButtonNames names = page->declaration().buttonNames();
            QPushButton* newButton = button(names.newButton);
            QPushButton* saveButton = button(names.saveButton);
            QPushButton* cancelButton = button(names.cancelButton);
            if (!newButton || !saveButton)
                continue;
            const Dataset& ds = page->dataset();
            for (const FieldBinder::Binding& b : page->binder().numberBindings()) {
                const bool whole =
                    ds.columns()[static_cast<std::size_t>(ds.columnIndex(b.field))].kind ==
                    FieldKind::Integer;
                auto* edit = qobject_cast<QLineEdit*>(page->binder().control(b.control));
                ASSERT_NE(edit, nullptr);
                const Measure measure = columnMeasure(ds.table(), b.field);
                const QString caption = fieldCaption(edit);
                bool tried = false;
                for (const Slip& slip : kSlips) {
                    SCOPED_TRACE(
                        QStringLiteral("%1 %2 \"%3\"")
                            .arg(page->objectName(), b.control, QString::fromLatin1(slip.typed))
                            .toStdString());
                    if (!saveButton->isEnabled() && newButton->isEnabled()) {
                        newButton->click();
                        settle();
                    }
                    // What a user cannot type into is left alone.
                    if (!saveButton->isEnabled() || edit->isReadOnly() || !edit->isEnabled() ||
                        edit->isHidden())
                        break;
                    tried = true;
                    answers.clearShown();
                    const QString typed = QString::fromLatin1(slip.typed);
                    edit->setText(typed);
                    emit edit->textEdited(typed);
                    saveButton->click();
                    settle();
                    const QStringList shown = answers.shown();
                    for (const QString& line : shown)
                        EXPECT_FALSE(line.startsWith(QStringLiteral("message ERROR")))
                            << line.toStdString();
                    EXPECT_TRUE(context->report.CalledBy().isEmpty())
                        << context->report.ErrMsg().toStdString();
                    const bool refused = !slip.number || (whole && slip.number == 1e308) ||
                                         !fits(measure, *slip.number);
                    if (refused) {
                        const QString named = QStringLiteral("\"%1\"").arg(caption);
                        bool told = false;
                        for (const QString& line : shown)
                            told = told || (line.contains(named) && line.contains(typed));
                        EXPECT_TRUE(told) << "not named: " << caption.toStdString() << " in "
                                          << shown.join(QLatin1Char('|')).toStdString();
                        EXPECT_TRUE(saveButton->isEnabled()) << "the typed record was dropped";
                        EXPECT_EQ(edit->text(), typed) << "the slip was not kept for mending";
                        EXPECT_FALSE(edit->visibleRegion().isEmpty())
                            << "the field refused is out of view";
                    }
                    if (cancelButton && cancelButton->isEnabled()) {
                        cancelButton->click();
                        settle();
                    }
                }
                fieldsTried += tried ? 1 : 0;
            }
        }
    }
    // The pages' number fields, but for those shown and not edited.
    EXPECT_GE(fieldsTried, 80);
    EXPECT_EQ(storedOutOfRange().join(QStringLiteral(", ")).toStdString(), "");
}

} // namespace
