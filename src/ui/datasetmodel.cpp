#include "ui/datasetmodel.h"

#include "base/texttable.h"
#include "core/dateformat.h"
#include "core/formatsettings.h"
#include "core/numberformat.h"
#include "data/dataset.h"

#include <QEvent>

#include <algorithm>

namespace {

DatasetModel::FaultHandler& faultHandler() {
    static DatasetModel::FaultHandler handler;
    return handler;
}

} // namespace

QString cellText(const Value& v, FieldKind kind, const FormatSettings& fs,
                 const QString& realPattern) {
    if (v.isNull())
        return {};
    // A cell shows the start of a long text and the size of a blob: laying
    // out millions of characters would hold the window for seconds. What is
    // exported or copied is the whole value.
    if (v.type() == Value::Type::Blob)
        return QStringLiteral("(BLOB, %1 bytes)").arg(v.blob().size());
    if (v.type() == Value::Type::Text && v.text().size() > kCellCharacters)
        return v.text().left(kCellCharacters) + QChar(0x2026);
    switch (kind) {
    case FieldKind::Date: {
        const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? DateToStr(d, fs) : v.toString();
    }
    case FieldKind::DateTime:
        // A moment is stored with its seconds; a booking or a stop may hold
        // its day alone, which reads as a date.
        return storedDateShown(v.toString(), fs);
    case FieldKind::Float:
        if (v.type() == Value::Type::Integer)
            return FloatToStr(v.toDouble(0), fs);
        [[fallthrough]];
    default:
        // A computed column has no declared type: a real number it holds is
        // still written as the program writes numbers (225.58, never the
        // 17 digits of the stored double).
        return v.type() == Value::Type::Real ? FormatFloat(realPattern, v.toDouble(0), fs)
                                             : v.toString();
    }
}

DatasetModel::DatasetModel(Dataset& dataset, const FormatSettings& formats, QObject* parent)
    : QAbstractTableModel(parent), dataset_(dataset), formats_(formats) {
    listener_ = dataset_.listen([this](Dataset::Change change) {
        if (change == Dataset::Change::Stale)
            readIfStaleInSight();
        else
            followDataset(change == Dataset::Change::Rows);
    });
    if (parent)
        parent->installEventFilter(this);
    noteShownRows();
}

bool DatasetModel::unreadOutOfSight() const {
    const QObject* view = parent();
    return dataset_.isOpen() && !dataset_.rowsRead() && view && view->isWidgetType() &&
           !view->property("visible").toBool();
}

bool DatasetModel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Show) {
        if (unreadShown_) {
            reset();
            emit datasetChanged(true);
        }
        readIfStaleInSight();
    }
    return QAbstractTableModel::eventFilter(watched, event);
}

// What the program wrote since the rows were read is shown once the view is
// in sight; a view out of sight reads nothing until it is shown, and one the
// user is typing into once the cell is left (reading would close its editor).
void DatasetModel::readIfStaleInSight() {
    const QObject* view = parent();
    if (view && view->isWidgetType() && !view->property("visible").toBool())
        return;
    if (view && view->property(kEditingCell).toBool())
        return; // see editorClosed()
    try {
        dataset_.refreshIfStale();
    } catch (...) {
        // The rows stay as they were read; the next Refresh reports why.
    }
}

DatasetModel::~DatasetModel() {
    dataset_.unlisten(listener_);
}

void DatasetModel::editorClosed() {
    readIfStaleInSight();
}

void DatasetModel::setFaultHandler(FaultHandler handler) {
    faultHandler() = std::move(handler);
}

void DatasetModel::fault(const char* where) const noexcept {
    if (faultReported_)
        return;
    faultReported_ = true;
    try {
        if (faultHandler()) {
            faultHandler()(where, std::current_exception());
            return;
        }
        try {
            throw;
        } catch (const std::exception& e) {
            qWarning("DatasetModel::%s: %s", where, e.what());
        }
    } catch (...) {
        // Nothing more can be done from inside a paint.
    }
}

void DatasetModel::reset() {
    unreadShown_ = false;
    faultReported_ = false;
    beginResetModel();
    styledRow_ = dataset_.rowsRead() ? dataset_.recNo() - 1 : -1;
    noteShownRows();
    endResetModel();
}

void DatasetModel::noteShownRows() {
    shown_.clear();
    shownRecords_.clear();
    shownKnown_ = dataset_.rowsRead();
    if (!shownKnown_)
        return;
    shownReading_ = dataset_.reading();
    const int count = dataset_.recordCount();
    shown_.reserve(static_cast<std::size_t>(count) + 1);
    shownRecords_.reserve(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        shown_.push_back(dataset_.rowToken(i));
        shownRecords_.push_back(dataset_.rowRecord(i));
    }
    if (appendedRowShown()) {
        // Its values are the edit buffer's: never taken for unchanged.
        shown_.push_back(0);
        shownRecords_.push_back(dataset_.appendingRecord());
    }
}

void DatasetModel::followDataset(bool rows) {
    if (rows && !showChangedRows())
        reset();
    else
        restyleCurrentRow();
    emit datasetChanged(rows);
}

// A save adds a row and reads a few again; a list of years is not drawn
// anew for it. The rows the old and the new list have alike at either end
// stay; what lies between them changed, and the rows the new list has more
// were added after it.
bool DatasetModel::showChangedRows() {
    if (!shownKnown_ || unreadShown_ || !dataset_.rowsRead() || dataset_.reading() != shownReading_)
        return false;
    const std::vector<std::uintptr_t> was = std::move(shown_);
    const std::vector<std::uint32_t> wasRecords = std::move(shownRecords_);
    noteShownRows();
    const std::vector<std::uintptr_t>& now = shown_;
    const auto same = [&](std::size_t a, std::size_t b) { return was[a] != 0 && was[a] == now[b]; };
    std::size_t head = 0;
    while (head < was.size() && head < now.size() && same(head, head))
        ++head;
    std::size_t tail = 0;
    while (head + tail < was.size() && head + tail < now.size() &&
           same(was.size() - 1 - tail, now.size() - 1 - tail))
        ++tail;
    if (now.size() < was.size())
        return false; // rows went
    const int changed = static_cast<int>(was.size() - head - tail);
    const int added = static_cast<int>(now.size() - was.size());
    const int last = columnCount() - 1;
    if (added > 0) {
        const int at = static_cast<int>(head) + changed;
        announcedRows_ = static_cast<int>(was.size());
        beginInsertRows({}, at, at + added - 1);
        announcedRows_.reset();
        endInsertRows();
    }
    if (changed > 0) {
        keepRecordsOfChangedRows(wasRecords, static_cast<int>(head), changed,
                                 static_cast<int>(now.size() - tail));
        if (last >= 0)
            emit dataChanged(index(static_cast<int>(head), 0),
                             index(static_cast<int>(head) + changed - 1, last));
    }
    restyleCurrentRow();
    return true;
}

// A view's selection, current cell and open cell editor on a changed row
// stay with their record: an edit posted, a record appended or stored, a row
// read again. Where the record is no longer shown they are dropped, as a
// reset drops them.
void DatasetModel::keepRecordsOfChangedRows(const std::vector<std::uint32_t>& was, int first,
                                            int count, int end) {
    const auto begin = shownRecords_.begin() + first;
    const auto stop = shownRecords_.begin() + end;
    const QModelIndexList held = persistentIndexList();
    for (const QModelIndex& old : held) {
        const int row = old.row();
        if (row < first || row >= first + count)
            continue;
        const auto at = std::find(begin, stop, was[static_cast<std::size_t>(row)]);
        if (at == stop)
            changePersistentIndex(old, QModelIndex());
        else if (at - shownRecords_.begin() != row)
            changePersistentIndex(
                old, index(static_cast<int>(at - shownRecords_.begin()), old.column()));
    }
}

void DatasetModel::restyleCurrentRow() {
    if (!rowStyle_)
        return;
    const int current = dataset_.rowsRead() ? dataset_.recNo() - 1 : -1;
    const int last = columnCount() - 1;
    for (int row : {styledRow_, current}) {
        if (row >= 0 && row < rowCount() && last >= 0)
            emit dataChanged(index(row, 0), index(row, last));
        if (styledRow_ == current)
            break;
    }
    styledRow_ = current;
}

void DatasetModel::setColumnTitle(const QString& field, const QString& title) {
    if (titles_.value(field) == title)
        return;
    if (title.isEmpty())
        titles_.remove(field);
    else
        titles_.insert(field, title);
    for (int c = 0; c < columnCount(); ++c) {
        if (fieldAt(c) == field)
            emit headerDataChanged(Qt::Horizontal, c, c);
    }
}

void DatasetModel::setFields(const QStringList& fields) {
    beginResetModel();
    fields_ = fields;
    endResetModel();
}

void DatasetModel::setColumnTitles(const TextTable& texts, const ColumnTitles& titles) {
    titleTexts_ = &texts;
    for (const ColumnTitle& t : titles) {
        if (t.textId)
            titleIds_.insert(QString::fromLatin1(t.field), QByteArray(t.textId));
        if (t.design)
            titles_.insert(QString::fromLatin1(t.field), QString::fromLatin1(t.design));
    }
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void DatasetModel::setColumns(const TextTable& texts, const ColumnTitles& columns) {
    QStringList fields;
    for (const ColumnTitle& c : columns)
        fields << QString::fromLatin1(c.field);
    setFields(fields);
    setColumnTitles(texts, columns);
}

QByteArray DatasetModel::titleIdOf(const QString& field) const {
    return titleIds_.value(field);
}

QStringList DatasetModel::titledFields() const {
    QStringList fields = titleIds_.keys();
    for (auto t = titles_.cbegin(); t != titles_.cend(); ++t) {
        if (!fields.contains(t.key()))
            fields << t.key();
    }
    fields.sort();
    return fields;
}

void DatasetModel::setFieldTitles(const TextTable& texts) {
    fieldTitles_ = &texts;
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString DatasetModel::fieldTitle(const TextTable& texts, const QString& field) {
    const QByteArray id = QByteArrayLiteral("field_") + field.toLatin1();
    return texts.contains(id.constData()) ? texts.text(id.constData()) : QString();
}

int DatasetModel::datasetColumn(int column) const {
    if (fields_.isEmpty())
        return column;
    return column >= 0 && column < fields_.size() ? dataset_.columnIndex(fields_[column]) : -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !dataset_.isOpen())
        return 0;
    try {
        if (unreadOutOfSight()) {
            unreadShown_ = true;
            return 0;
        }
        return announcedRows_ ? *announcedRows_ : shownRowCount();
    } catch (...) {
        fault("rowCount");
        return 0;
    }
}

int DatasetModel::shownRowCount() const {
    return dataset_.recordCount() + (appendedRowShown() ? 1 : 0);
}

bool DatasetModel::appendedRowShown() const {
    return cellEditor_ && dataset_.rowsRead() && dataset_.state() == Dataset::State::Insert;
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // A grid with its columns declared shows their titles before its
    // dataset is first opened.
    if (!dataset_.isOpen())
        return static_cast<int>(fields_.size());
    try {
        if (fields_.isEmpty() && unreadOutOfSight()) {
            unreadShown_ = true;
            return 0;
        }
        return fields_.isEmpty() ? static_cast<int>(dataset_.columns().size())
                                 : static_cast<int>(fields_.size());
    } catch (...) {
        fault("columnCount");
        return 0;
    }
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    try {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
            return {};
        const int field = datasetColumn(index.column());
        if (field < 0)
            return {};
        std::optional<RowLook> look;
        return cellData(index.row(), field, role, look);
    } catch (...) {
        fault("data");
        return {};
    }
}

void DatasetModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
    try {
        const bool inside =
            index.isValid() && index.row() < rowCount() && index.column() < columnCount();
        const int field = inside ? datasetColumn(index.column()) : -1;
        std::optional<RowLook> look;
        for (QModelRoleData& roleData : roleDataSpan) {
            if (field < 0)
                roleData.clearData();
            else
                roleData.setData(cellData(index.row(), field, roleData.role(), look));
        }
    } catch (...) {
        for (QModelRoleData& roleData : roleDataSpan)
            roleData.clearData();
        fault("multiData");
    }
}

Value DatasetModel::cellValue(int row, int field) const {
    if (cellEditor_ && dataset_.isEditing()) {
        // The record being appended follows the rows; the one being edited
        // is the current one.
        const bool edited = dataset_.state() == Dataset::State::Insert
                                ? row == dataset_.recordCount()
                                : row == dataset_.recNo() - 1;
        if (edited)
            return dataset_.value(field);
    }
    return dataset_.row(row).value(field);
}

QVariant DatasetModel::cellData(int row, int field, int role, std::optional<RowLook>& look) const {
    if (rowStyle_ &&
        (role == Qt::BackgroundRole || role == Qt::ForegroundRole || role == Qt::FontRole)) {
        if (row >= dataset_.recordCount())
            return {}; // the record being appended has no look of its own yet
        if (!look) {
            look = rowStyle_(dataset_.row(row), dataset_.state() != Dataset::State::Insert &&
                                                    row == dataset_.recNo() - 1);
        }
        return role == Qt::BackgroundRole   ? look->background
               : role == Qt::ForegroundRole ? look->foreground
                                            : look->font;
    }
    const DatasetColumn& column = dataset_.columns()[static_cast<std::size_t>(field)];
    if (column.kind == FieldKind::Boolean) {
        if (role != Qt::CheckStateRole)
            return {};
        const Value v = cellValue(row, field);
        if (v.isNull())
            return cellEditor_ ? QVariant(Qt::Unchecked) : QVariant();
        return QVariant(v.toInt64(0) != 0 ? Qt::Checked : Qt::Unchecked);
    }
    if (role == Qt::DisplayRole || (role == Qt::EditRole && cellEditor_)) {
        const Value v = cellValue(row, field);
        const QString* pattern = numberFormatOf(field, column.name);
        if (pattern && (v.type() == Value::Type::Real || v.type() == Value::Type::Integer))
            return FormatFloat(*pattern, v.toDouble(0), formats_);
        return cellText(v, column.kind, formats_,
                        role == Qt::DisplayRole ? realPattern_ : QString());
    }
    if (role == Qt::TextAlignmentRole &&
        (column.kind == FieldKind::Integer || column.kind == FieldKind::Float))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

void DatasetModel::setCellEditor(CellEditor editor, QStringList fields) {
    beginResetModel();
    cellEditor_ = std::move(editor);
    editableFields_ = std::move(fields);
    noteShownRows();
    endResetModel();
}

bool DatasetModel::fieldEditable(int column) const {
    if (!cellEditor_)
        return false;
    const QString name = fieldAt(column);
    return !name.isEmpty() &&
           (editableFields_.isEmpty() || editableFields_.contains(name, Qt::CaseInsensitive));
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    try {
        if (!index.isValid() || !fieldEditable(index.column()) || !dataset_.isOpen())
            return flags;
        const int field = datasetColumn(index.column());
        if (field < 0)
            return flags;
        return dataset_.columns()[static_cast<std::size_t>(field)].kind == FieldKind::Boolean
                   ? flags | Qt::ItemIsUserCheckable
                   : flags | Qt::ItemIsEditable;
    } catch (...) {
        fault("flags");
        return flags;
    }
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    try {
        return applyEdit(index, value, role);
    } catch (...) {
        fault("setData");
        return false;
    }
}

// The page's editor writes the edit; the dataset tells the views of a row it
// posted, and the row of an edit not posted yet is drawn again here.
bool DatasetModel::applyEdit(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount() || !fieldEditable(index.column()))
        return false;
    const int field = datasetColumn(index.column());
    if (field < 0)
        return false;
    const DatasetColumn& column = dataset_.columns()[static_cast<std::size_t>(field)];
    const bool flag = column.kind == FieldKind::Boolean;
    if (role != (flag ? Qt::CheckStateRole : Qt::EditRole))
        return false;
    CellEdit edit{index.row(),
                  column.name,
                  column.kind,
                  value,
                  headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString(),
                  dataset_.table()};
    // Named as a field of a form is: after the title of the frame the grid
    // sits in.
    if (const QObject* view = QObject::parent()) {
        const QObject* frame = view->parent();
        if (frame && frame->inherits("QGroupBox")) {
            if (const QString title = frame->property("title").toString(); !title.isEmpty())
                edit.title = title + QStringLiteral(" - ") + edit.title;
        }
    }
    const CellEditor editor = cellEditor_; // the editor may replace itself
    if (!editor(edit))
        return false;
    const int last = columnCount() - 1;
    if (edit.row < rowCount() && last >= 0)
        emit dataChanged(this->index(edit.row, 0), this->index(edit.row, last));
    return true;
}

void DatasetModel::setNumberFormat(const QString& field, const QString& pattern) {
    numberFormats_.insert(field, pattern);
    formatByField_.clear();
}

// A column keeps its place's entry while its name is the same (a dataset
// opened on another statement may put another field there).
const QString* DatasetModel::numberFormatOf(int field, const QString& name) const {
    if (numberFormats_.isEmpty())
        return nullptr;
    const auto at = static_cast<std::size_t>(field);
    if (formatByField_.size() <= at)
        formatByField_.resize(at + 1);
    ColumnFormat& format = formatByField_[at];
    if (!format.known || format.name != name) {
        const auto found = numberFormats_.constFind(name);
        format = {name, found == numberFormats_.cend() ? nullptr : &*found, true};
    }
    return format.pattern;
}

void DatasetModel::setRealPattern(const QString& pattern) {
    realPattern_ = pattern;
}

QString DatasetModel::fieldAt(int column) const {
    const int field = datasetColumn(column);
    if (field >= 0)
        return dataset_.columns()[static_cast<std::size_t>(field)].name;
    // A declared column of a dataset not open yet.
    return column >= 0 && column < fields_.size() ? fields_[column] : QString();
}

void DatasetModel::setRowStyle(RowStyle style) {
    rowStyle_ = std::move(style);
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    try {
        return headerText(section, orientation);
    } catch (...) {
        fault("headerData");
        return {};
    }
}

QVariant DatasetModel::headerText(int section, Qt::Orientation orientation) const {
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    const QString name = fieldAt(section);
    if (const QString own = titles_.value(name); !own.isEmpty())
        return own;
    if (titleTexts_ && !name.isEmpty()) {
        if (auto id = titleIds_.constFind(name); id != titleIds_.cend())
            return titleTexts_->text(id->constData());
    }
    if (fieldTitles_ && !name.isEmpty()) {
        const QString title = fieldTitle(*fieldTitles_, name);
        if (!title.isEmpty())
            return title;
    }
    return name.isEmpty() ? QVariant() : QVariant(name);
}
