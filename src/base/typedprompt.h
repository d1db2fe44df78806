#pragma once

#include "core/refusal.h"

#include <QDate>
#include <QString>

#include <optional>
#include <type_traits>
#include <utility>

class AppContext;

// The prompts that ask for a quantity, an odometer or a date. Every one reads
// the answer with the readers of core/typedinput: a text that does not read
// in the program's format, or a value that makes no sense there, is told
// plainly (input_N under "User input", naming the question) and the prompt
// comes back with the text as typed, until it reads or the user cancels.
namespace prompt {

struct Question {
    Question(const char* caption, const char* prompt, QString prefilled = {}, QString suffix = {})
        : captionId(caption), promptId(prompt), prefill(std::move(prefilled)),
          promptSuffix(std::move(suffix)) {}

    const char* captionId;
    const char* promptId;
    QString prefill;
    // Appended to the prompt text (the vehicle a reading is asked for ...).
    QString promptSuffix;
};

// What a prompt gives. Cancel at the first asking is the prompt's own
// Cancel (some actions go on without the value); Cancel after a refusal
// abandons the action, so that nothing is written after a slip.
template <typename T> struct Answer {
    bool cancelled = false;
    bool abandoned = false;
    std::optional<T> value; // empty when the answer was left empty
    bool given() const { return !cancelled && !abandoned; }
};

// How many of a part to order or move. An empty answer shows msg_37
// "Missing data" under `missingCaptionId` and gives nothing; Cancel gives
// nothing, silently. `Sign::AboveZero` refuses 0 and less in the prompt;
// `Sign::Any` leaves them to the stock ledger, which tells them in its own
// words. A quantity beyond the plausible range is refused in the prompt.
enum class Sign { Any, AboveZero };
std::optional<double> askQuantity(AppContext& app, const Question& question,
                                  const char* missingCaptionId, Sign sign);

// A number above 0 (a quantity); may be left empty.
Answer<double> askPositive(AppContext& app, const Question& question);

// An odometer reading within the plausible range; may be left empty.
Answer<double> askOdometer(AppContext& app, const Question& question);

// A date in the short date format; may be left empty.
Answer<QDate> askDate(AppContext& app, const Question& question);

// The one loop behind them: shows the prompt until `read` (given the field
// name the refusals show and the typed text) returns a value, or nothing for
// an empty answer, without a refusal.
std::optional<QString> askText(AppContext& app, const Question& question, const QString& shown);
void tellRefusal(AppContext& app, const ERefused& refused);
QString fieldName(AppContext& app, const Question& question);

template <typename Read>
auto askRead(AppContext& app, const Question& question, Read read)
    -> Answer<typename std::invoke_result_t<Read, const QString&, const QString&>::value_type> {
    const QString field = fieldName(app, question);
    QString shown = question.prefill;
    bool refused = false;
    for (;;) {
        const std::optional<QString> text = askText(app, question, shown);
        if (!text)
            return {!refused, refused, std::nullopt};
        try {
            return {false, false, read(field, *text)};
        } catch (const ERefused& refusal) {
            tellRefusal(app, refusal);
            shown = *text;
            refused = true;
        }
    }
}

} // namespace prompt
