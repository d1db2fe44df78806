#pragma once

#include "base/odometer.h"

#include <QString>

#include <functional>
#include <utility>

// The vehicle the program works on, as the Main page chose it and its
// odometer box summarises it: the Main page writes it when a pick or a
// summary changes it, and the pages read it here. Each text is the one the
// Main page shows; empty when there is none.
struct WorkingVehicle {
    QString vehicle; // IDNAME of the vehicle picked in the Main page's list
    QString site;    // NAME of the site chosen in the Main page's site list
    // The odometer box's texts. Its last odometer is the current odometer
    // the saves compare their odometer values with. The source captions
    // read "..." until something fills them.
    odoregister::BoxTexts box{{}, {}, QStringLiteral("..."), {}, QStringLiteral("...")};
    // Runs after work below the window changed `box` (a registered reading):
    // whoever shows the box shows it again. Empty: nobody shows it.
    std::function<void()> boxChanged;
    // The vehicle's service-cost total as the Main page's cost figures show
    // it (s5); the due-item scan tests it against the vehicle's limit.
    QString serviceCostTotal;

    // New texts of the odometer box, shown at once, or when the last
    // HeldBox goes.
    void showBox(const odoregister::BoxTexts& shown) {
        box = shown;
        boxTextsChanged();
    }

    // `box` changed: whoever shows it shows it again, now or when the last
    // HeldBox goes.
    void boxTextsChanged() {
        if (held_ > 0)
            pending_ = true;
        else if (boxChanged)
            boxChanged();
    }

    // While one lives, the box's new texts are kept and shown once, when
    // the last goes: a summary made in steps (zero, the fill-ups, the
    // readings) does not set each step into the box, whose captions would
    // change back and forth and have the page laid out again.
    class HeldBox {
    public:
        explicit HeldBox(WorkingVehicle& working) : working_(working) { ++working_.held_; }
        ~HeldBox() {
            if (--working_.held_ == 0 && std::exchange(working_.pending_, false))
                working_.boxTextsChanged();
        }
        HeldBox(const HeldBox&) = delete;
        HeldBox& operator=(const HeldBox&) = delete;

    private:
        WorkingVehicle& working_;
    };

    const QString& odometer() const { return box.odometer; }
    const QString& coveredDistance() const { return box.covereddistance; }

private:
    int held_ = 0;
    bool pending_ = false;
};
