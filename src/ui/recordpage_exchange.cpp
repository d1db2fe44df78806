// The "E" buttons of RecordPage: an amount paid in another currency is
// converted with the exchange dialog and written into the cost control the
// form table names for the button, as if the user had typed it.
#include "ui/recordpage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "ui/exchangedialog.h"
#include "ui/formtable.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The record page a control belongs to: the nearest one holding it.
const RecordPage* owningPage(const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* page = qobject_cast<const RecordPage*>(w))
            return page;
    }
    return nullptr;
}

} // namespace

void RecordPage::connectExchangeButtons() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const QString target = b->property(form::kConvertsInto).toString();
        if (target.isEmpty() || owningPage(b) != this)
            continue;
        connect(b, &QPushButton::clicked, this,
                [this, b, target] { exchangeInto(b->objectName(), target); });
    }
}

void RecordPage::exchangeInto(const QString& button, const QString& control) {
    const QString handler = button + QStringLiteral("Click");
    std::optional<QString> amount;
    guardedRun(handler, [&] {
        amount = ExchangeDialog::of(app_, *this).ask(ExchangeDialog::positionOf(button));
    });
    if (!amount)
        return;
    guardedRun(handler, [&] {
        Dataset& ds = *dataset_;
        if (ds.isOpen() && ds.state() == Dataset::State::Browse && !ds.isEmpty())
            ds.edit();
        auto* edit = findChild<QLineEdit*>(control);
        if (!edit)
            return;
        edit->setText(*amount);
        emit edit->textEdited(*amount);
    });
}
