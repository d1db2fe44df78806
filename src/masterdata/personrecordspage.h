#pragma once

#include "ui/recordpage.h"

// A list of records that belong to the person selected on the People page:
// the person's trainings (tblTraining) or penalties (tblPenalty). Each is a
// small record page of its own on a sub-page of the People page, with its
// own buttons and edit state; the People page opens the lists for the
// person clicked in its grid.
class PersonRecordsPage : public RecordPage {
    Q_OBJECT
public:
    enum class Kind { Trainings, Penalties };

    PersonRecordsPage(AppContext& app, Kind kind, PageShell& shell, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }

    // Shows the records of the person (FULLNAME) and nothing else.
    void openFor(const QString& person);

protected:
    bool canCreate() const override;
    void fillNewRecord() override;

private:
    QString selectedPerson() const;

    Kind kind_;
};
