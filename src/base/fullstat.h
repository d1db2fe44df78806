#pragma once

#include "base/settingskeys.h"

#include <QAnyStringView>
#include <QString>

#include <span>

class Connection;
class SettingsControls;
struct FormatSettings;

// The cost figures of one vehicle: every cost source of the database summed
// for it, a total of the sources the cost switches tick, and the total and
// each group per covered distance. Nothing here writes to the database.

// The switches of the Main page's settings sub-page that make up the total.
// The members carry the names the settings file stores them under.
struct CostSwitches {
    bool Vf1 = true, Vf2 = false;
    bool Vv1 = false, Vv2 = false, Vv3 = false, Vv4 = false, Vv5 = false;
    bool Vs1 = false, Vs2 = false, Vs3 = false, Vs4 = false, Vs5 = true;
    bool Vs6 = false, Vs7 = false, Vs8 = false, Vs9 = false, Vs10 = true;
    bool Vt1 = true, Vt2 = false, Vt3 = false, Vt4 = false;
    bool Vo1 = false, Vo2 = false;
    bool Va1 = false, Va2 = false;
    bool Vb1 = false, Vb2 = false;
};

// A switch is a check box of the Main page's settings sub-page, named and
// stored as its key.
struct CostSwitchDef {
    const keys::BoolKey* key; // its name in the settings file and its default
    const char* group;        // the box the check box stands in
    const char* caption;
    bool CostSwitches::*member;
    bool checkedAtStart = false; // ticked in the design, before the settings are loaded

    QLatin1String name() const { return key->def.name; }
};
// Every switch, in the order the settings are loaded; a group's check boxes
// stand in this order.
std::span<const CostSwitchDef> costSwitchTable();
const CostSwitchDef* findCostSwitch(QAnyStringView name);

// What ticking a switch does to the others: the switches it unticks, and
// whether they stay disabled while it is ticked (a total and its parts, all
// service types and single ones); unticking it enables them again.
struct CostSwitchRule {
    const char* ticked;
    std::span<const char* const> excluded;
    bool disables;
};
std::span<const CostSwitchRule> costSwitchRules();

// The switches as the settings controls hold them now.
CostSwitches costSwitches(const SettingsControls& controls);
// Attaches the rules to the switch controls, so that a ticked switch unticks
// (and writes unticked) the switches it excludes. Attach before the settings
// are loaded: loading runs the handlers and so applies the rules.
void attachCostSwitchRules(SettingsControls& controls);

// The figures as the Main page's cost sub-pages show them. Single sums are
// their shortest decimal text ("0" for no rows); the fuel quantities, the
// total and the per-distance values follow the number pattern, the latter
// with the currency per distance unit ("0.12 EUR/1km").
struct FullStat {
    QString d1, d2, d3;
    QString v1, v2, v3, v4, v5, v6;
    QString f1, f2, f3;
    QString e1, e2;
    QString s1, s2, s3, s4, s5;
    QString t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12;
    QString vp1, vp2, vp3, vp4, vp5, vp6, vp7, vp8, vp9, vp10, vp11, vp12;
    double total = 0; // the total of the ticked switches, unrounded
};

// Where the Main page's cost sub-pages show the figures: the boxes of the
// two data sub-pages, each at its row and column of its sub-page's grid.
struct CostFigureBox {
    const char* caption; // "FUEL"
    int sheet;           // 1: Cost Data I., 2: Cost Data II.
    int row, column;
};
std::span<const CostFigureBox> costFigureBoxes();

// Every figure, in the order the cost sub-pages show them: a box's figures
// in its order, the boxes in theirs, then the analysis result.
struct CostFigure {
    const char* name; // the field that shows it (d1, vp12)
    QString FullStat::*text;
    const char* box;     // its CostFigureBox; nullptr: the analysis result page
    const char* caption; // beside it
    // Its row in the vehicles' comparison, labelled by the text comp_<row>;
    // 0: not compared.
    int comparisonRow;
};
std::span<const CostFigure> costFigures();

struct FullStatInput {
    QString vehicle;         // IDNAME
    CostSwitches switches;   // as ticked now
    QString coveredDistance; // the odometer box's covered distance, as shown
    QString pattern;         // the number pattern (DefaultDecimal)
    QString currency;        // CurrencyUnit
};

// Sums every cost source for the vehicle and forms the total and the
// per-distance figures. The service-type switches name the types the Service
// page stores: Maintenance 1, Repair 2, Other 3, Recall 4 (Warranty, 5, has
// no switch; "All" or no type ticked sums every type). A stored amount that
// is not a number, or a failing statement, throws; nothing is returned then,
// so a caller never shows half of one vehicle's figures over another's.
FullStat MakeFullStat(Connection& db, const FullStatInput& input, const FormatSettings& fs);
