#pragma once

#include <QDialog>

#include <optional>

class AppContext;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Exchange" dialog (Texchangefrm): the user types the amount paid in
// another currency, converts it with the stored ratio of that currency to
// the target one and takes the result over into the cost field of the page
// that opened it. One dialog per window, reused: the paid currency keeps its
// last choice.
class ExchangeDialog : public QDialog {
    Q_OBJECT
public:
    ExchangeDialog(AppContext& app, QWidget* parent = nullptr);

    // The window's dialog, made at its first use.
    static ExchangeDialog& of(AppContext& app, QWidget& opener);
    // The opener's number (exchangepos): 1 fuel, 2 expense, 3 trip, 4 vehicle
    // purchase, 5 additional tire cost; 0 for another button.
    static int positionOf(const QString& button);

    // Opens the dialog modally for the opener numbered `position`; the text
    // of the converted amount when "Use" closed it. Throws when the stored
    // ratios cannot be read.
    std::optional<QString> ask(int position);

    QLineEdit* paidcost = nullptr;
    QComboBox* paidcurrency = nullptr;
    QLineEdit* convertcurrency = nullptr;
    QLineEdit* convertcost = nullptr;
    QLabel* lbresult = nullptr;
    QLabel* exchangenote = nullptr;
    QLineEdit* exchangepos = nullptr;
    QPushButton* btnexchangeconvert = nullptr;
    QPushButton* btnexchangeuse = nullptr;
    QPushButton* btnexchangecancel = nullptr;

public slots:
    void btnexchangeconvertClick();
    void btnexchangeuseClick();
    void btnexchangecancelClick();

private:
    void buildWidgets();
    void offerCurrencies();

    AppContext& app_;
};
