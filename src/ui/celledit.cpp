#include "ui/celledit.h"

#include "base/appcontext.h"
#include "core/exceptions.h"
#include "data/dataset.h"
#include "ui/typedvalue.h"

std::optional<Value> editedValue(AppContext& app, const DatasetModel::CellEdit& edit) {
    if (edit.kind == FieldKind::Boolean)
        return Value(edit.value.toInt() == Qt::Checked);
    const QString text = edit.value.toString();
    if (text.trimmed().isEmpty())
        return Value();
    try {
        return typedValue(text, edit.kind, app.formats, app.clock().today());
    } catch (const EConvertError&) {
        app.dialogs().message(
            app.texts.text("msg_93"),
            app.texts.text("input_1").arg(text, typedFormat(edit.kind, app.formats, app.texts)),
            Dialogs::Kind::Warning, Dialogs::Ok);
        return std::nullopt;
    }
}

void postCellEdit(Dataset& dataset, int row, QStringView field, const Value& value) {
    dataset.setRecNo(row + 1);
    dataset.edit();
    dataset.setValue(field, value);
    dataset.post();
}
