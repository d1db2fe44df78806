#pragma once

#include "core/storedfile.h"
#include "masterdata/documentfile.h"
#include "ui/recordpage.h"

class QCheckBox;
class QPushButton;

// The Document page (tab11): documents of vehicles and persons in
// tblDocument, each with an optional file kept in the database. The list is
// read without the files' content; Save File writes a stored file out,
// Open File hands a private copy of it to the system's viewer, Delete File
// drops it and keeps the document. "Filtered for Active Vehicle" and "Only
// active documents" narrow the list.
class DocumentPage : public RecordPage {
    Q_OBJECT
public:
    DocumentPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);
    // The page's declaration, which its registration names too.
    static Declaration pageDeclaration();

    // Reads the list again as the two boxes say.
    void docfilterChange();

public slots:
    void DBGrid11CellClick();
    void LoadDocumentLists();
    void btnNewClick() override;
    void btnAttachDocumentFileClick();
    void btnSaveAttachDocumentClick();
    void btnOpenDocumentClick();
    void btnDeleteDocumentFileClick();

protected:
    void onRowSelected() override;
    void selectRow() override;
    void afterSave() override;
    void afterCancel() override;
    void afterDelete() override;
    void afterRefresh() override;
    bool liftListFilter() override;
    void showEvent(QShowEvent* event) override;

private:
    void addBarControls();
    void reopenList(std::int64_t keepId);
    void setFileButtons(bool attach, bool deleteFile, bool save, bool open);
    std::int64_t currentId() const;
    void attachFile();
    void saveFile();
    void openFile();
    void deleteFile();

    QCheckBox* docfilter_ = nullptr;
    QCheckBox* onlyactivedocuments_ = nullptr;
    QPushButton* btnOpenDocument_ = nullptr;
    QPushButton* btnSaveAttachDocument_ = nullptr;
    QPushButton* btnAttachDocumentFile_ = nullptr;
    QPushButton* btnDeleteDocumentFile_ = nullptr;
    bool refilling_ = false;
    storedfile::PrivateCopies copies_;
};
