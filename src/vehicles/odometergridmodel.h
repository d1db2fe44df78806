#pragma once

#include "ui/datasetmodel.h"

// The Odometer page's grid: the readings' ID, DATE, ODOMETER and SOURCE, the
// odometer values shown with up to four decimals ("0.####").
class OdometerGridModel : public DatasetModel {
    Q_OBJECT
public:
    OdometerGridModel(Dataset& dataset, const FormatSettings& formats, QObject* parent = nullptr);

    // The field shown in a grid column; empty outside the grid.
    static QString field(int column);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const FormatSettings& formats_;
};
