#include "ui/gridstyle.h"

#include "base/appcontext.h"
#include "core/exceptions.h"
#include "ui/datasetmodel.h"
#include "ui/gridcolours.h"

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace {

// Draws the colours the model answers; the view's own selection colours
// would hide them on the selected row.
class RuleColoursDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->backgroundBrush.style() != Qt::NoBrush)
            option->state &= ~QStyle::State_Selected;
    }
};

// The rule's state on one grid: whether this showing of the rows has
// reported its failure yet.
class GridStyler final : public QObject {
public:
    GridStyler(QTableView& grid, DatasetModel& model, AppContext& app, const GridColourRule& rule,
               std::function<QString()> currentOdometer)
        : QObject(&grid), app_(app), rule_(rule), currentOdometer_(std::move(currentOdometer)) {
        // Rows shown anew (read, saved, filtered) are coloured as of now.
        connect(&model, &DatasetModel::datasetChanged, this, [this](bool rows) {
            if (!rows)
                return;
            reported_ = false;
            inputsKnown_ = false;
        });
        model.setRowStyle([this](const Row& row, bool selected) { return style(row, selected); });
        grid.setItemDelegate(new RuleColoursDelegate(&grid));
    }

private:
    // The settings and the day the colours depend on, read again when the
    // rows are shown anew or the settings changed, not for every cell.
    void readInputs() {
        if (inputsKnown_ && revision_ == app_.ini.revision())
            return;
        settings_ = readGridColourSettings(app_.ini);
        today_ = app_.clock().today();
        revision_ = app_.ini.revision();
        inputsKnown_ = true;
    }

    DatasetModel::RowLook style(const Row& row, bool selected) {
        readInputs();
        const GridColourInputs inputs{
            settings_, today_, currentOdometer_ ? currentOdometer_() : QString(), app_.formats};
        CellPosition position;
        position.rowSelected = selected;
        const CellStyle cell = prepareCell(rule_, row, inputs, position);
        if (cell.failure && !reported_) {
            reported_ = true;
            const CaughtError failure = *cell.failure;
            const QString handler = handlerName(rule_);
            QTimer::singleShot(0, this, [this, failure, handler] {
                app_.report.ShowError(failure.className, failure.message, handler);
            });
        }
        const auto colour = [](const std::optional<GridColour>& c) -> QVariant {
            if (!c || isSystemColour(*c))
                return {};
            return QColor::fromRgb(toRgb(*c));
        };
        DatasetModel::RowLook look{colour(cell.background), colour(cell.text), {}};
        if (cell.bold) {
            QFont bold;
            bold.setBold(true);
            look.font = bold;
        }
        return look;
    }

    AppContext& app_;
    const GridColourRule& rule_;
    std::function<QString()> currentOdometer_;
    bool reported_ = false;
    bool inputsKnown_ = false;
    std::uint64_t revision_ = 0;
    GridColourSettings settings_;
    QDate today_;
};

} // namespace

void styleGrid(QTableView& grid, DatasetModel& model, AppContext& app,
               std::function<QString()> currentOdometer, const GridColourRule* rule) {
    if (!rule)
        return;
    new GridStyler(grid, model, app, *rule, std::move(currentOdometer));
}
