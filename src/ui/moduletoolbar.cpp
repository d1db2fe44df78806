/*
 * Builds a sideways scrolling strip of buttons: logout, one for each module right, then exit.
 * Object names tie the parts together, since lookup and both caption methods find buttons by them.
 * The constructor creates the buttons first and captions them last; either caption method can run
 * again later, and the latest text set on a button stands.
 */
#include "ui/moduletoolbar.h"

#include "ui/modulerights.h"
#include "ui/texttable.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>

#include "ui/translation.h"

namespace {

// Captions of the buttons whose text the text table does not give.
const char* designCaption(const QString& name) {
    static const struct {
        const char* name;
        const char* caption;
    } captions[] = {{"btnSearch", "Search"},        {"btnComparison", "Comparison"},
                    {"btnFleet", "Fleet"},          {"btnTravelOrder", "Travel Order"},
                    {"btnReports", "Fuel Content"}, {"btnConsumptions", "Consumptions"},
                    {"mbtn74", "Online Data"},      {"mbtn76", "Certificate"}};
    for (const auto& c : captions) {
        if (name == QLatin1String(c.name))
            return c.caption;
    }
    // Null tells applyCaptions to leave the button's text as it is.
    return nullptr;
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
    // Only btnExit starts enabled; the others stay disabled until code outside this constructor
    // enables them.
    add(QStringLiteral("btnLogout"), false);
    for (const ModuleRight& m : moduleRights())
        add(QString::fromLatin1(m.ribbonButton), false);
    add(QStringLiteral("btnExit"), true);
    row->addStretch(1);

    auto* scroll = new QScrollArea(this);
    // The scroll area takes ownership of the strip, which was created without a parent.
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    setFixedHeight(56);
    // Must follow setWidget: the captions are set through findChildren, which reaches the buttons
    // only once the strip hangs below this widget.
    applyCaptions(texts);
}

QToolButton* ModuleToolbar::button(const QString& name) const {
    return findChild<QToolButton*>(name);
}

void ModuleToolbar::applyCaptions(const TextTable& texts) {
    for (QToolButton* b : findChildren<QToolButton*>()) {
        if (const char* caption = designCaption(b->objectName()))
            b->setText(QString::fromLatin1(caption));
    }
    // Runs second, so a text-table caption replaces a design caption for the same button. Captions
    // for controls that are not on this toolbar find no button and are skipped.
    for (const Caption& c : ribbonCaptions(texts)) {
        if (QToolButton* b = button(c.control))
            b->setText(c.text);
    }
}

void ModuleToolbar::applyDesignCaptions(const QHash<QString, QString>& captions) {
    for (QToolButton* b : findChildren<QToolButton*>()) {
        // Buttons missing from `captions` keep their text. A later applyCaptions overwrites what
        // is set here wherever it has a caption of its own, so the order of the two calls matters.
        const auto it = captions.constFind(b->objectName());
        if (it != captions.constEnd())
            b->setText(*it);
    }
}
