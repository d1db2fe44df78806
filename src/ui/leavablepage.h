#pragma once

#include <QString>

// What a module page lets the leave protocol see of it. A page registers
// itself under its Home button; until it does, its Home button leaves it at
// once, since a page that is not there holds no edits.
class LeavablePage {
public:
    virtual ~LeavablePage() = default;
    // Whether the page's Save button `saveButton` is enabled: a record is
    // being edited.
    virtual bool saveEnabled(const QString& saveButton) const = 0;
    // Presses the page's Cancel button `cancelButton`, dropping its edits.
    virtual void cancel(const QString& cancelButton) = 0;
    // Whether the pending changes of `dataset` are only a record the page
    // began by New and the user has not changed: leaving loses nothing.
    virtual bool untouchedChanges(const QString& /*dataset*/) const { return false; }
};
