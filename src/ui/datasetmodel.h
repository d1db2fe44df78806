#pragma once

#include <QAbstractTableModel>

#include <vector>

class Dataset;
struct FormatSettings;

// A grid's view of a Dataset: one row per visible record, one column per
// field. Dates, times and numbers are shown with the program's formats;
// flags as check marks. The page calls reset() after it reloads, filters or
// sorts the dataset.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    DatasetModel(Dataset& dataset, const FormatSettings& formats, QObject* parent = nullptr);

    Dataset& dataset() const { return dataset_; }
    void reset();
    // Column titles; a column without one shows its field name.
    void setColumnTitle(int column, const QString& title);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    Dataset& dataset_;
    const FormatSettings& formats_;
    std::vector<QString> titles_;
};
