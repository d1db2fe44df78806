#include "base/quantityquery.h"

#include "base/appcontext.h"
#include "core/numberformat.h"

// Keeps three outcomes apart: nothing for cancel or blank text, a number, or StrToFloat's
// exception, which passes through.
std::optional<double> askQuantity(AppContext& app, const char* captionId, const char* promptId,
                                  const QString& prefill, const char* missingCaptionId) {
    const std::optional<QString> answer =
        app.dialogs().input(app.texts.text(captionId), app.texts.text(promptId), prefill);
    if (!answer)
        return std::nullopt;
    // Tested on the trimmed text, so spaces alone count as missing instead of reaching StrToFloat.
    if (answer->trimmed().isEmpty()) {
        app.dialogs().showMessage(app.texts, missingCaptionId, "msg_37", Dialogs::Kind::Error,
                                  Dialogs::Ok);
        return std::nullopt;
    }
    return StrToFloat(answer->trimmed(), app.formats);
}
