#pragma once

#include "core/duerow.h"

#include <QString>

#include <functional>

// What the last due-item scan left: whether it sounded the alarm, the due
// items of one vehicle (the Main page's, when it ran) and, after a scan of
// the whole database, the whole list. The Main page takes its vehicle's rows
// from here, the reminder e-mail the whole list. The lists are shared with
// whoever shows them, not copied.
struct DueItems {
    bool alarm = false;
    // Whose rows `rows` are; `listed` false: nobody's yet.
    QString vehicle;
    bool listed = false;
    SharedDueList rows;
    // The due-item list as the Reminder page lists it: the rows of the last
    // scan of the whole database, or what "Show only active vehicle" left of
    // them. None: the last scan read only what the Main page shows, or it
    // failed, or none ran yet.
    SharedDueList list;
    // Runs after a scan changed the alarm or the rows: whoever shows them
    // shows them again. Empty: nobody shows them.
    std::function<void()> changed;

    void notify() const {
        if (changed)
            changed();
    }
};
