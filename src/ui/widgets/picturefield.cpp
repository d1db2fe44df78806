/*
 * Keeps the stored bytes apart from the pixmap decoded from them: showBytes sets both, and render
 * draws from the pixmap whenever it or the field's size changes.
 */
#include "ui/widgets/picturefield.h"

#include "core/exceptions.h"

#include <QFile>
#include <QImage>

PictureField::PictureField(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    // A set minimum overrides the label's own, which follows its pixmap and would keep a layout
    // from shrinking the field.
    setMinimumSize(32, 32);
    setFrameShape(QFrame::StyledPanel);
}

void PictureField::showBytes(const QByteArray& bytes) {
    bytes_ = bytes;
    pixmap_ = QPixmap();
    if (!bytes_.isEmpty())
        pixmap_.loadFromData(bytes_);
    render();
}

void PictureField::loadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(path + QStringLiteral(": ") + file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(path + QStringLiteral(": ") + file.errorString());
    if (QImage::fromData(content).isNull())
        throw EConvertError(QStringLiteral("\"%1\" is not a picture").arg(path));
    showBytes(content);
    emit edited();
}

void PictureField::clearPicture() {
    showBytes(QByteArray());
    emit edited();
}

void PictureField::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    render();
}

void PictureField::render() {
    if (pixmap_.isNull()) {
        clear();
        return;
    }
    // Scaled from the full-size pixmap each time, so repeated resizing loses no detail: 200x100 in
    // a 100x100 contents rectangle gives 100x50.
    setPixmap(pixmap_.scaled(contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
