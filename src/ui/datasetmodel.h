#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class Dataset;
class Row;
class Value;
enum class FieldKind;
class TextTable;
struct FormatSettings;

// A grid column: its field and the text table entry of its title, or for a
// column the table does not title a title of the grid's own (`design`, in
// English; the language's design captions translate it); with neither the
// field's own title (see DatasetModel::setFieldTitles). A grid lists its
// columns as such pairs, so a column is added or moved without renumbering
// the others, and its title goes with its field.
struct ColumnTitle {
    const char* field;
    const char* textId = nullptr;
    const char* design = nullptr;
};
using ColumnTitles = std::vector<ColumnTitle>;

// How a stored value of a column of `kind` reads in a grid cell: a text of
// more than kCellCharacters is cut there, a blob shows its size. A real
// number is written by `realPattern` (FormatFloat), by FloatToStr without
// one; a whole number stays whole and a text as it is stored.
inline constexpr int kCellCharacters = 4000;
QString cellText(const Value& v, FieldKind kind, const FormatSettings& fs,
                 const QString& realPattern = {});

// A grid's view of a Dataset: one row per visible record, one column per
// field. Dates, times and numbers are shown with the program's formats;
// flags as check marks. The model follows the dataset: whatever opens,
// re-reads, filters, sorts or edits its rows, the grid shows them at once,
// and the dataset's current record is the grid's selected row. Rows a change
// added or changed are told as such (a save draws one row, not the list);
// any other change of the rows resets the grid.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset& dataset, const FormatSettings& formats, QObject* parent = nullptr);
    ~DatasetModel() override;

    Dataset& dataset() const { return dataset_; }
    void reset();
    // The title of the field's column, wherever the column stands. A column
    // without one shows the title the text table pairs with its field
    // (setColumnTitles), else its field's title from the text table
    // (field_<FIELD>, see setFieldTitles), else its field name.
    void setColumnTitle(const QString& field, const QString& title);
    // Shows only these fields, in this order (grid column c is fields[c]);
    // an empty list shows every field of the dataset.
    void setFields(const QStringList& fields);
    // The titles of these fields' columns, read from the text table in the
    // current language whenever the header is drawn; kept for columns the
    // dataset shows only once it is open. A design title is set as the
    // field's own (setColumnTitle), which comes first.
    void setColumnTitles(const TextTable& texts, const ColumnTitles& titles);
    // Shows the fields of `columns` in their order, titled as they say.
    void setColumns(const TextTable& texts, const ColumnTitles& columns);
    // The text table entry that titles this field's column; empty when none.
    QByteArray titleIdOf(const QString& field) const;
    // Every entry paired with a field, shown or not.
    QList<QByteArray> titleIds() const { return titleIds_.values(); }
    // Every field given a title, of the table or its own, shown or not, in
    // name order.
    QStringList titledFields() const;
    // The table whose field_<FIELD> entries title the columns that have no
    // title of their own, read in the current language whenever the header
    // is drawn. The table outlives the model.
    void setFieldTitles(const TextTable& texts);
    // The title a column of this field gets when it has none of its own;
    // empty when the table has none.
    static QString fieldTitle(const TextTable& texts, const QString& field);
    // Shows a number field with a FormatFloat pattern ("0.####") instead of
    // FloatToStr.
    void setNumberFormat(const QString& field, const QString& pattern);
    // The real numbers of the columns without a number format of their own
    // are shown by this pattern (see cellText); a cell editor still gets
    // the whole value.
    void setRealPattern(const QString& pattern);
    // The field shown in grid column `column`; empty outside the grid.
    QString fieldAt(int column) const;
    // The background, text colour and font of a row's cells (every cell of
    // a row alike): the answers for Qt::BackgroundRole, ForegroundRole and
    // FontRole; an invalid one leaves the grid's own.
    struct RowLook {
        QVariant background, foreground, font;
    };
    // `selected` is true for the dataset's current record.
    using RowStyle = std::function<RowLook(const Row&, bool selected)>;
    void setRowStyle(RowStyle style);

    // Editing in place. The cells of `fields` (every shown field when empty)
    // take what the user types into them through the grid's own editor, and
    // a flag's cell a click on its check box: `editor` writes the edit into
    // the dataset, or refuses it (false: the cell keeps what it showed). With
    // an editor set, the record being edited shows its values as edited and
    // a record being appended is shown after the rows, so that an edit shows
    // at once and the new record can be typed into.
    struct CellEdit {
        int row = -1;   // the grid row; the dataset's recordCount() for the
                        // record being appended
        QString field;  // the dataset's field
        FieldKind kind; // and its kind
        QVariant value; // the text typed, or a flag's Qt::CheckState
        QString title;  // the column's title, as the user reads it
        QString table;  // the table the dataset writes
    };
    using CellEditor = std::function<bool(const CellEdit&)>;
    void setCellEditor(CellEditor editor, QStringList fields = {});
    // While its view (the model's parent) has this property set, a cell
    // editor is open on it: rows another write left stale are not read
    // again, since a reset would close the editor and lose what is typed.
    // The view calls editorClosed() when the editor closes.
    static constexpr char kEditingCell[] = "editingCell";
    void editorClosed();
    bool editable() const { return static_cast<bool>(cellEditor_); }
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Where a failure met while a grid asks the model for what it draws goes:
    // no exception may reach Qt's event loop. The program sets it once; a
    // model reports one failure until its rows are shown anew, and meanwhile
    // shows nothing where it failed.
    using FaultHandler = std::function<void(const char* where, std::exception_ptr fault)>;
    static void setFaultHandler(FaultHandler handler);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // All the roles a grid asks of a cell to draw it, with the cell's field
    // found and its row's look worked out once.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    // The dataset changed after the model showed it: its rows (`rows`), or
    // only its current record.
    void datasetChanged(bool rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followDataset(bool rows);
    // Tells the views which rows the dataset's change added and which it
    // changed, as a row insert and a data change; false when only a reset
    // can tell it (rows went, another reading, nothing shown yet).
    bool showChangedRows();
    // Selections, the current cell and an open cell editor on the changed
    // rows `first` to `first + count - 1` follow their records (`was`, as
    // they were shown) among the rows up to `end` of the new list.
    void keepRecordsOfChangedRows(const std::vector<std::uint32_t>& was, int first, int count,
                                  int end);
    // The old and the new current row are drawn again in their looks.
    void restyleCurrentRow();
    // What the views were last told the rows are (see Dataset::rowToken).
    void noteShownRows();
    void readIfStaleInSight();
    // The dataset's rows are not read yet and the view of this model (its
    // parent) is out of sight: the model shows no rows rather than read
    // them, and shows them when the view is shown.
    bool unreadOutOfSight() const;
    // The dataset column shown in grid column `column`, or -1.
    int datasetColumn(int column) const;
    // The rows the dataset has, and with an editor the record being
    // appended after them.
    int shownRowCount() const;
    bool appendedRowShown() const;
    // The value a cell shows: the edit buffer's for the record being edited
    // or appended in an editable grid, else the row's.
    Value cellValue(int row, int field) const;
    bool fieldEditable(int column) const;
    bool applyEdit(const QModelIndex& index, const QVariant& value, int role);
    QVariant headerText(int section, Qt::Orientation orientation) const;
    // Reports the exception being handled (once, see setFaultHandler).
    void fault(const char* where) const noexcept;
    // The answer for `role` of the cell at `row` of dataset column `field`;
    // `look` is the row's, worked out on the first role that needs it.
    QVariant cellData(int row, int field, int role, std::optional<RowLook>& look) const;
    // The pattern of dataset column `field`, named `name`, or null: found by
    // name once per column instead of for every cell drawn.
    const QString* numberFormatOf(int field, const QString& name) const;

    Dataset& dataset_;
    const FormatSettings& formats_;
    const TextTable* fieldTitles_ = nullptr;
    QHash<QString, QString> titles_; // field -> its own title
    const TextTable* titleTexts_ = nullptr;
    QHash<QString, QByteArray> titleIds_; // field -> text table entry
    QStringList fields_;
    QHash<QString, QString> numberFormats_; // field -> pattern
    QString realPattern_;
    struct ColumnFormat {
        QString name;
        const QString* pattern = nullptr; // into numberFormats_
        bool known = false;
    };
    mutable std::vector<ColumnFormat> formatByField_; // by dataset column
    RowStyle rowStyle_;
    int listener_ = 0;
    int styledRow_ = -1; // the row last painted as the current one
    CellEditor cellEditor_;
    QStringList editableFields_;
    mutable bool faultReported_ = false;
    std::vector<std::uintptr_t> shown_;       // the rows' tokens the views were told of
    std::vector<std::uint32_t> shownRecords_; // and the records they show
    std::uint64_t shownReading_ = 0;
    bool shownKnown_ = false;
    std::optional<int> announcedRows_; // the row count while an insert is announced
    mutable bool unreadShown_ = false; // showed no rows for unread ones
};
