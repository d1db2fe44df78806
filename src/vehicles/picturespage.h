#pragma once

#include "core/storedfile.h"
#include "ui/recordpage.h"
#include "vehicles/vehiclepictures.h"

class QPushButton;
class QTableView;

// The Pictures tab of the Vehicle page: any number of named files per
// vehicle in PICTURE (tblPicture). A row is created and saved like any
// record of the vehicle; a file is attached to a saved row afterwards and
// written straight into the database. The stored content is shown on the
// inner tab "Picture", browsed row by row, written back to a file, or opened
// through a private copy with the system's viewer. The vehicle is the current
// row of tblVehicle.
class PicturesPage : public RecordPage {
    Q_OBJECT
public:
    PicturesPage(AppContext& app, PageShell& shell, QWidget* parent = nullptr);

    // Shows the pictures of the vehicle (IDNAME) and nothing else, as the
    // page's Cancel leaves them.
    void openFor(const QString& vehicleIdName);

public slots:
    void btnAttachPictureFileClick();
    void btnOpenPictureClick();
    void btnSaveAttachPictureClick();
    void btnPictureUpClick();
    void btnPictureDownClick();
    // LoadPictureLists for the type combo.
    void loadPictureLists();

protected:
    void fillNewRecord() override;
    void loadLists() override;
    void refresh() override;
    void selectRow() override;

private:
    void buildWidgets();
    void setFileButtons(bool attach, bool open, bool save);
    void showFileButtonsForRow();
    void browse(int step);
    void attachFile();
    void openFile();
    void saveFile();
    QString vehicleIdName() const;
    QPushButton* btnAttachPictureFile_ = nullptr;
    QPushButton* btnOpenPicture_ = nullptr;
    QPushButton* btnSaveAttachPicture_ = nullptr;
    QPushButton* btnPictureUp_ = nullptr;
    QPushButton* btnPictureDown_ = nullptr;
    storedfile::PrivateCopies copies_;
};
