#pragma once

#include <QByteArray>
#include <QLabel>

// A record's picture: the bytes of an image file kept in a BLOB column and
// shown scaled into the field. The bytes are stored exactly as the file holds
// them; a file is taken only when it reads as an image.
class PictureField : public QLabel {
    Q_OBJECT
public:
    explicit PictureField(QWidget* parent = nullptr);

    // Shows stored bytes (empty: no picture) without reporting a change.
    // Bytes that are not an image are kept and shown as no picture.
    void showBytes(const QByteArray& bytes);
    const QByteArray& bytes() const { return bytes_; }
    bool isEmpty() const { return bytes_.isEmpty(); }

    // Takes the file's bytes as the new picture and reports the change.
    // Throws EInOutError when the file cannot be read and EConvertError when
    // it is not an image; the shown picture then stays.
    void loadFile(const QString& path);
    // Removes the picture and reports the change.
    void clearPicture();

signals:
    // A picture was loaded by the user.
    void edited();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    QByteArray bytes_;
    QPixmap pixmap_;
};
