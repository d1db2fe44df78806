#pragma once

#include <QWidget>

class AppContext;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

// The Alcoholmeter sheet (TabSheet62) of the Calculator page: drinks are
// collected in a list and the blood and breath alcohol content estimated
// from them, as a text report that can be saved.
class AlcoholSheet : public QWidget {
    Q_OBJECT
public:
    explicit AlcoholSheet(AppContext& app, QWidget* parent = nullptr);

public slots:
    void btnAlcoholAddDrinkClick();
    void btnAlcoholClearDrinkClick();
    void btnAlcoholCalculateClick();
    void btnAlcoholSaveClick();

public:
    // The drink list's order of two rows by their elapsed hours: the larger
    // first (the list's sort is ascending, so the comparison is negated).
    int drinklistCompareCells(int firstRow, int secondRow);

private:
    QWidget* buildInputs();
    void addDrink();
    void calculate();
    // Sorts the drink list's rows by drinklistCompareCells: the drink taken
    // longest ago first.
    void sortDrinks();
    void save();
    bool missing(std::initializer_list<const QLineEdit*> edits);

    AppContext& app_;
    QLineEdit* alcoholquantity = nullptr;
    QLineEdit* alcoholpercent = nullptr;
    QLineEdit* alcoholvolume = nullptr;
    QComboBox* qunit = nullptr;
    QComboBox* hours = nullptr;
    QRadioButton* male = nullptr;
    QRadioButton* female = nullptr;
    QLineEdit* alcoholweight = nullptr;
    QComboBox* wunit = nullptr;
    QLineEdit* legallimit = nullptr;
    QRadioButton* metabolism[3] = {};
    QCheckBox* cbcumulative = nullptr;
    QTableWidget* drinklist = nullptr;
    QPlainTextEdit* notes = nullptr;
};
