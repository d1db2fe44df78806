#pragma once

#include "ui/recordpage.h"

class PersonRecordsPage;

// The People page: every person the records name by FULLNAME, with the
// person's company data, availability, site and picture. Clicking a stored
// person opens that person's trainings (tblTraining) and penalties
// (tblPenalty).
//
// The filter radios all2 / active2 / inactive2 filter tblPeople by ACTIVE and
// the Main page's chosen site.
class PeoplePage : public RecordPage {
    Q_OBJECT
public:
    PeoplePage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    PersonRecordsPage* trainings = nullptr;
    PersonRecordsPage* penalties = nullptr;

public slots:
    void LoadTrainingLists();
    void LoadPenaltyLists();

protected:
    void onRowSelected() override;
    void afterCommit() override;
    void selectRow() override;

private:
    void openPersonRecords(const QString& person);
    void returnToOpenPerson();

    QString openPerson_; // whose trainings and penalties are shown
};
