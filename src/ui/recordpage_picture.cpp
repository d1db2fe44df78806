// The picture labels of a record page: Change and Clear.
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "core/exceptions.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "ui/widgets/picturefield.h"

#include <QLabel>

#include <algorithm>

namespace {

PictureField* pictureControl(const QWidget& page, const QString& name) {
    auto* field = page.findChild<PictureField*>(name);
    if (!field)
        throw EInvalidOperation(
            QStringLiteral("%1: no picture named %2").arg(page.objectName(), name));
    return field;
}

} // namespace

// A view shows the field of its picture control.
void RecordPage::addPictureViews(std::vector<FieldBinder::Binding>& bindings) const {
    for (const Picture& picture : decl_.pictures) {
        if (picture.views.isEmpty())
            continue;
        const auto bound =
            std::find_if(bindings.cbegin(), bindings.cend(), [&](const FieldBinder::Binding& b) {
                return b.control == picture.control;
            });
        if (bound == bindings.cend())
            throw EInvalidOperation(
                QStringLiteral("%1: the picture %2 is not bound").arg(decl_.page, picture.control));
        const QString field = bound->field;
        for (const QString& view : picture.views)
            bindings.push_back({view, field});
    }
}

void RecordPage::connectPictureLabels() {
    for (const Picture& picture : decl_.pictures) {
        PictureField* field = pictureControl(*this, picture.control);
        std::vector<PictureField*> views;
        for (const QString& view : picture.views)
            views.push_back(pictureControl(*this, view));
        // Change and Clear reach the views before Save or Cancel decides.
        if (!views.empty())
            connect(field, &PictureField::edited, this, [field, views] {
                for (PictureField* view : views)
                    view->showBytes(field->bytes());
            });
        for (const auto& [label, clear] :
             {std::pair{picture.changeLabel, false}, std::pair{picture.clearLabel, true}}) {
            auto* l = findChild<QLabel*>(label);
            if (!l)
                throw EInvalidOperation(
                    QStringLiteral("%1: no label named %2").arg(decl_.page, label));
            connect(l, &QLabel::linkActivated, this, [this, picture, clear, label] {
                guardedRun(label + QStringLiteral("Click"), [this, &picture, clear] {
                    if (clear)
                        clearPicture(picture);
                    else
                        changePicture(picture);
                });
            });
        }
    }
}

// The file stays where it is; only its bytes go into the row, and only when
// the page's Save stores the row.
void RecordPage::changePicture(const Picture& picture) {
    Dataset& ds = *dataset_;
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    Dialogs::FileChoice choice;
    choice.initialDir = app_.ini.get(keys::AttachmentFolderName);
    if (choice.initialDir.isEmpty())
        choice.initialDir = app_.programFolder();
    choice.filter = QStringLiteral("Pictures|*.png;*.jpg;*.jpeg;*.bmp;*.gif|All files|*.*");
    const std::optional<QString> file = app_.dialogs().openFile(choice);
    if (!file)
        return;
    if (!ds.isEditing())
        ds.edit();
    // The field reports the new picture as the user's edit: the binder writes
    // it into the row and the edit state enables Save and Cancel.
    pictureControl(*this, picture.control)->loadFile(*file);
}

// A stored row without unsaved edits is written at once with no picture. A
// new row, or one with edits that have not passed Save's checks, only loses
// its picture in the pending edit: Save or Cancel decides.
void RecordPage::clearPicture(const Picture& picture) {
    Dataset& ds = *dataset_;
    if (!ds.isOpen() || (ds.isEmpty() && !ds.isEditing()))
        return;
    PictureField* field = pictureControl(*this, picture.control);
    const bool pending =
        creating_ || ds.isEditing() || ds.changeCount() > 0 || (binder_ && binder_->hasChanges());
    if (pending) {
        field->clearPicture();
        return;
    }
    if (!app_.rightGranted('S', "msg_26"))
        return;
    const QString column = binder_->fieldOf(picture.control);
    ds.edit();
    ds.setValue(column, Value());
    ds.post();
    ds.applyUpdates(app_.db.connection());
    binder_->showRecord();
}
