#include "base/guarded.h"

#include "base/errorreport.h"
#include "core/exceptions.h"
#include "core/refusal.h"

bool guarded(ErrorReport& report, const char* calledBy,
             const std::function<void()>& body) noexcept {
    try {
        body();
        return true;
    } catch (const ERefused& refused) {
        report.ShowRefusal(refused.captionId(), refused.textId());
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
