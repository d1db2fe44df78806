/*
 * Puts questions to the user and turns the typed answers into numbers and dates. Each asking
 * function hands askRead a small reader; the reader throws ERefused for an answer it does not
 * accept, which makes the loop tell the reason and ask again. The texts, formats and clock come
 * from the AppContext at each call.
 */
#include "base/typedprompt.h"

#include "base/appcontext.h"
#include "core/plausiblevalues.h"
#include "core/typedinput.h"

namespace prompt {

std::optional<QString> askText(AppContext& app, const Question& question, const QString& shown) {
    return app.dialogs().input(app.texts.text(question.captionId),
                               app.texts.text(question.promptId) + question.promptSuffix, shown);
}

void tellRefusal(AppContext& app, const ERefused& refused) {
    app.report.ShowRefusal(refused.captionId(), refused.textId(), refused.args());
}

// The question as the refusal quotes it, without the colon that leads to the
// answer.
QString fieldName(AppContext& app, const Question& question) {
    // Trimming comes first, so that "Quantity: " ends in its colon and becomes "Quantity".
    QString name = (app.texts.text(question.promptId) + question.promptSuffix).trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

Answer<double> askPositive(AppContext& app, const Question& question) {
    return askRead(app, question, [&app](const QString& field, const QString& text) {
        std::optional<double> value = typed::amount(field, text, app.formats);
        // An empty answer has no value to test and passes through as it is.
        if (value)
            typed::above(field, *value, 0, app.formats);
        return value;
    });
}

std::optional<double> askQuantity(AppContext& app, const Question& question,
                                  const char* missingCaptionId, Sign sign) {
    // No store holds more of a part than a plausible quantity: beyond it the
    // stock's prices and sums would be no numbers.
    const Answer<double> answer =
        askRead(app, question, [&app, sign](const QString& field, const QString& text) {
            std::optional<double> value = typed::amount(field, text, app.formats);
            if (value && sign == Sign::AboveZero)
                typed::above(field, *value, 0, app.formats);
            // Runs for both signs; the lower bound matters for Sign::Any, which lets 0 and
            // negative quantities through to the caller.
            if (value)
                typed::within(field, *value, -plausible::kHighest, plausible::kHighest,
                              app.formats);
            return value;
        });
    // Must precede the test for a value, because a cancelled prompt has none either and would
    // bring up the missing-data message.
    if (!answer.given())
        return std::nullopt;
    if (!answer.value) {
        app.dialogs().showMessage(app.texts, missingCaptionId, "msg_37", Dialogs::Kind::Error,
                                  Dialogs::Ok);
        return std::nullopt;
    }
    return answer.value;
}

Answer<double> askOdometer(AppContext& app, const Question& question) {
    return askRead(app, question, [&app](const QString& field, const QString& text) {
        return typed::odometer(field, text, app.formats);
    });
}

Answer<QDate> askDate(AppContext& app, const Question& question) {
    return askRead(app, question, [&app](const QString& field, const QString& text) {
        // An empty text is settled before the date reader sees it, so it counts as no date and not
        // as a refusal.
        return text.trimmed().isEmpty()
                   ? std::optional<QDate>()
                   : std::optional<QDate>(typed::date(field, text, app.formats, app.clock().today(),
                                                      app.texts.text("date_1")));
    });
}

} // namespace prompt
