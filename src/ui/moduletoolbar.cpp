#include "ui/moduletoolbar.h"

#include "ui/modulerights.h"
#include "ui/texttable.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

namespace {

// A button's caption entry is its name in small letters followed by "_1".
QString captionOf(const TextTable& texts, const QString& name) {
    const QByteArray id = name.toLower().toLatin1() + "_1";
    return texts.contains(id.constData()) ? texts.text(id.constData()) : name;
}

} // namespace

ModuleToolbar::ModuleToolbar(const TextTable& texts, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlToolbar"));
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(2, 2, 2, 2);
    const auto add = [&](const QString& name, bool enabled) {
        auto* b = new QToolButton(strip);
        b->setObjectName(name);
        b->setEnabled(enabled);
        row->addWidget(b);
    };
    add(QStringLiteral("btnLogout"), false);
    for (const ModuleRight& m : moduleRights())
        add(QString::fromLatin1(m.ribbonButton), false);
    add(QStringLiteral("btnExit"), true);
    row->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setFixedHeight(56);
    applyCaptions(texts);
}

QToolButton* ModuleToolbar::button(const QString& name) const {
    return findChild<QToolButton*>(name);
}

void ModuleToolbar::applyCaptions(const TextTable& texts) {
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setText(captionOf(texts, b->objectName()));
}
