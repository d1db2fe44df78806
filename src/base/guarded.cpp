#include "base/guarded.h"

#include "base/errorreport.h"
#include "core/exceptions.h"
#include "core/refusal.h"
#include "data/constraintrefusal.h"

bool guarded(ErrorReport& report, const char* calledBy,
             const std::function<void()>& body) noexcept {
    try {
        body();
        return true;
    } catch (const EKeptReport& kept) {
        // Reported while the database was held for writing: shown now that
        // the write is rolled back.
        report.show(kept.kept());
        return false;
    } catch (const ERefused& refused) {
        report.ShowRefusal(refused.captionId(), refused.textId(), refused.args());
        return false;
    } catch (const ESQLDatabaseError& error) {
        // A rule of the tables refused a write the handler made itself, or
        // the user cancelled a statement.
        try {
            if (wasInterrupted(error))
                return false;
            if (const std::optional<ERefused> refused = refusalOf(error))
                report.ShowRefusal(refused->captionId(), refused->textId(), refused->args());
            else
                report.ShowError(QString::fromLatin1(error.className()), error.message(),
                                 QString::fromLatin1(calledBy), error.resultCode());
        } catch (...) {
        }
        return false;
    } catch (...) {
        try {
            const CaughtError e = currentError();
            report.ShowError(e.className, e.message, QString::fromLatin1(calledBy), e.resultCode);
        } catch (...) {
        }
        return false;
    }
}
