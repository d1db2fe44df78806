#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class AppContext;
class Connection;
class MainIni;
class QWidget;
class ResultCursor;
struct FormatSettings;

// A grid's view of a read-only result that is read as the grid scrolls: the
// first batch at once, the next whenever the view asks for more rows
// (canFetchMore/fetchMore), each as large as all rows read before it, so a
// statement over hundreds of thousands of rows shows its first rows without
// reading the rest.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int Batch = 256;

    explicit ResultModel(const FormatSettings& formats, QObject* parent = nullptr);
    // With the program's formats, its real numbers written as resultRealPattern
    // gives them from the settings in force as a statement's rows are shown.
    ResultModel(const AppContext& app, QObject* parent);
    ~ResultModel() override;

    // How the real numbers of the rows shown from then on are written (see
    // cellText), read as each statement's rows are shown; none: FloatToStr.
    void setRealPattern(std::function<QString()> pattern);

    // Shows `cursor`'s rows, reading its first batch now; null shows nothing.
    void setCursor(std::unique_ptr<ResultCursor> cursor);
    ResultCursor* cursor() const { return cursor_.get(); }
    // Shows the rows the cursor has read meanwhile (by a reader of all rows).
    void showReadRows();

    // How a further batch is read as the grid scrolls: `read` run under the
    // page's statement watch (progress and Cancel when it lasts), and what
    // it threw, which is handed on after the view's own handling is over
    // (a dialog must not open inside it). Without them a batch is read as
    // it stands and a failure ends the reading.
    using BatchReader = std::function<void(const std::function<void()>& read)>;
    using BatchFailure = std::function<void(std::exception_ptr)>;
    void setBatchReading(BatchReader reader, BatchFailure failed);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    const FormatSettings& formats_;
    std::function<QString()> realPatternOf_;
    QString realPattern_;
    std::unique_ptr<ResultCursor> cursor_;
    int shown_ = 0;
    bool holding_ = false; // a new cursor reads its first batch
    bool failed_ = false;  // a batch failed: no more are read from this cursor
    BatchReader reader_;
    BatchFailure failed_handler_;
};

// How a result grid writes a real number: rounded to the decimals the
// program writes amounts with (DefaultDecimal), without trailing zeros, so
// a sum shows 44881.78 and not the binary noise of the stored double.
QString resultRealPattern(const MainIni& ini);

// The batches `model` reads as its grid scrolls run under a statement watch
// on the connection `connection` gives (the one its statements run on), with
// `window` as the progress window's parent; a failure is told as a failed
// run of the statement is, under `calledBy`.
void watchBatches(ResultModel& model, AppContext& app, std::function<Connection&()> connection,
                  QWidget* window, const char* calledBy);
