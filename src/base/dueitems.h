#pragma once

#include "core/duerow.h"

#include <QString>

#include <functional>
#include <vector>

// What the last due-item scan left for the Main page: whether it sounded
// the alarm, and the due items of one vehicle (the Main page's, when it
// ran). The Reminder page keeps the whole list it shows; the Main page
// takes its vehicle's rows from here.
struct DueItems {
    bool alarm = false;
    // Whose rows `rows` are; `listed` false: nobody's yet.
    QString vehicle;
    bool listed = false;
    std::vector<DueRow> rows;
    // Runs after a scan changed the alarm or the rows: whoever shows them
    // shows them again. Empty: nobody shows them.
    std::function<void()> changed;

    void notify() const {
        if (changed)
            changed();
    }
};
