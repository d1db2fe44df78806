/*
 * Turns what was typed into a grid cell into a field value, and writes an accepted value to the
 * dataset as a separate step. The first step changes no data and has already told the user when it
 * returns nullopt, so only a returned value may go on to postCellEdit.
 */
#include "ui/celledit.h"

#include "base/appcontext.h"
#include "core/exceptions.h"
#include "core/measure.h"
#include "core/numberformat.h"
#include "data/dataset.h"
#include "data/tables/tabledef.h"
#include "ui/typedvalue.h"

std::optional<Value> editedValue(AppContext& app, const DatasetModel::CellEdit& edit) {
    // A partly checked state counts as false.
    if (edit.kind == FieldKind::Boolean)
        return Value(edit.value.toInt() == Qt::Checked);
    const QString text = edit.value.toString();
    // Blank text gives an optional that holds an empty Value, which is an accepted edit, unlike
    // nullopt.
    if (text.trimmed().isEmpty())
        return Value();
    const QString caption = edit.title.isEmpty() ? edit.field : edit.title;
    Value value;
    try {
        value = typedValue(text, edit.kind, app.formats, app.clock().today());
    } catch (const EConvertError&) {
        app.dialogs().message(app.texts.text("msg_93"),
                              app.texts.text("input_3").arg(
                                  caption, text, typedFormat(edit.kind, app.formats, app.texts)),
                              Dialogs::Kind::Warning, Dialogs::Ok);
        return std::nullopt;
    }
    const bool number = edit.kind == FieldKind::Float || edit.kind == FieldKind::Integer;
    const TableDef* table = findTable(edit.table);
    // A number in a column without a table description skips the range check and is accepted once
    // it reads.
    if (number && table && table->findColumn(edit.field)) {
        const Measure measure = columnMeasure(edit.table, edit.field);
        if (!fits(measure, value.toDouble(0))) {
            InputProblem problem{edit.field,
                                 caption,
                                 text,
                                 InputProblem::Expected::Number,
                                 typedFormat(edit.kind, app.formats, app.texts),
                                 rangeOf(measure),
                                 value.toDouble(0)};
            // The refusal is shown here, not thrown, so the caller sees only nullopt.
            const ERefused refusal = inputRefusal(problem, app.formats);
            app.report.ShowRefusal(refusal.captionId(), refusal.textId(), refusal.args());
            return std::nullopt;
        }
    }
    return value;
}

void postCellEdit(Dataset& dataset, int row, QStringView field, const Value& value) {
    // Records count from 1, so grid row 4 is record 5; the move comes first because edit() works
    // on the current record.
    dataset.setRecNo(row + 1);
    dataset.edit();
    dataset.setValue(field, value);
    dataset.post();
}
