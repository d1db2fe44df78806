/*
 * Turns a press of a Home button into a left page: the pending edits are tested, the user is
 * asked, the edits are dropped, the Main page is shown and the table's further steps are run.
 * LeaveModules and homeClick both end in runHome, which looks up the registered page and picks
 * runFull or runShort by the handler's `full` flag. The session's ModulesLeft carries the result:
 * LeaveModules clears it and leave() sets it, so a handler that returns early leaves it false.
 */
#include "app/pageleave.h"

#include "app/moduletable.h"
#include "base/appcontext.h"
#include "base/guarded.h"
#include "base/settingskeys.h"

#include <stdexcept>

PageLeave::PageLeave(AppContext& app, ModuleHost& host) : app_(app), host_(host) {}

// The page is stored under the handler's name and not the button's, so two Home buttons that share
// a handler reach one entry. A second registration for the same handler replaces the first. Only
// the pointer is kept, so a page has to be unregistered before it is destroyed.
void PageLeave::registerPage(const QString& homeButton, LeavablePage& page) {
    const HomeHandler* handler = findHomeHandler(homeButton);
    if (!handler)
        throw std::invalid_argument("no Home button named " + homeButton.toStdString());
    pages_.insert(QString::fromLatin1(handler->handler), &page);
}

void PageLeave::unregisterPage(const QString& homeButton) {
    if (const HomeHandler* handler = findHomeHandler(homeButton))
        pages_.remove(QString::fromLatin1(handler->handler));
}

bool PageLeave::LeaveModules() {
    Session& session = app_.session;
    // Cleared first, so that a true left over from an earlier switch cannot pass for an answer to
    // this one.
    session.ModulesLeft = false;
    if (const PageKey* key = findPageKey(session.ActiveModule)) {
        const HomeHandler& handler = *findHomeHandler(QLatin1String(key->homeButton));
        // A full handler reports its own errors inside runFull. A short one has no guard of its
        // own and gets it here, under the name of LeaveModules; homeClick makes the same choice
        // but reports under the handler's name.
        if (handler.full)
            runHome(handler);
        else
            guarded(app_.report, "LeaveModules", [&] { runHome(handler); });
    }
    if (session.ActiveModule.isEmpty())
        session.ModulesLeft = true;
    return session.ModulesLeft;
}

bool PageLeave::homeClick(const QString& homeButton) {
    const HomeHandler* handler = findHomeHandler(homeButton);
    if (!handler)
        return false;
    if (handler->full)
        runHome(*handler);
    else
        guarded(app_.report, handler->handler, [&] { runHome(*handler); });
    return true;
}

void PageLeave::runHome(const HomeHandler& handler) {
    LeavablePage* page = pages_.value(QString::fromLatin1(handler.handler));
    if (handler.full)
        runFull(handler, page);
    else
        runShort(handler, page);
}

// Each pending edit is dropped on its own Yes, and the page is left at the
// first one; a No to a later question still ends the handler.
void PageLeave::runFull(const HomeHandler& handler, LeavablePage* page) {
    guarded(app_.report, handler.handler, [&] {
        HostWait wait(host_);
        try {
            for (const LeaveTest& test : handler.tests) {
                // pending() is false without a page, so `page` is not null below. With
                // ConfirmNoSave off the test is passed over and the edits are left to the final
                // steps.
                if (!pending(test, page) || !app_.ini.get(keys::ConfirmNoSave))
                    continue;
                if (!app_.dropEditsConfirmed())
                    return;
                for (const char* cancel : test.cancels)
                    page->cancel(QString::fromLatin1(cancel));
                dropCachedChanges(test);
                leave(handler, page);
            }
            runSteps(handler.final, page);
            leave(handler, page);
            runSteps(handler.closing, page);
        } catch (...) {
            // Ends the hourglass before the error steps; the destructor of `wait` then does
            // nothing more.
            wait.release();
            try {
                // An error in these steps is swallowed, so that the rethrow below passes on the
                // first error, the one that explains the failure.
                runSteps(handler.onError, page);
            } catch (...) {
            }
            throw;
        }
    });
}

// Every question comes before anything is dropped.
void PageLeave::runShort(const HomeHandler& handler, LeavablePage* page) {
    std::vector<const LeaveTest*> dropped;
    for (const LeaveTest& test : handler.tests) {
        if (!pending(test, page))
            continue;
        if (!app_.dropEditsConfirmed())
            return;
        dropped.push_back(&test);
    }
    for (const LeaveTest* test : dropped)
        dropCachedChanges(*test);
    runSteps(handler.final, page);
    leave(handler, page);
    runSteps(handler.closing, page);
}

// A page that has not registered holds no edits.
bool PageLeave::pending(const LeaveTest& test, const LeavablePage* page) const {
    if (!page)
        return false;
    if (test.kind == LeaveTest::Kind::SaveEnabled)
        return page->saveEnabled(QString::fromLatin1(test.name));
    const Dataset& query = app_.db.dataset(*test.query);
    // Cached changes the page reports as untouched do not count as edits, so they raise no
    // question.
    return query.isOpen() && query.changeCount() > 0 &&
           !page->untouchedChanges(QString::fromLatin1(test.query->name));
}

// Leaving a page drops the edits its question was about: a dataset's cached
// changes do not linger after the user agreed to lose them.
void PageLeave::dropCachedChanges(const LeaveTest& test) {
    if (test.kind != LeaveTest::Kind::Changes)
        return;
    Dataset& query = app_.db.dataset(*test.query);
    if (!query.isOpen())
        return;
    // The row still being edited is cancelled first, then the changes already cached.
    if (query.isEditing())
        query.cancel();
    query.cancelUpdates();
}

void PageLeave::leave(const HomeHandler& handler, LeavablePage* page) {
    host_.selectPage(0);
    host_.showModuleCaption(QStringLiteral("btnHome1"));
    app_.session.ModulesLeft = true;
    runSteps(handler.afterLeave, page);
}

void PageLeave::runSteps(const std::vector<LeaveStep>& steps, LeavablePage* page) {
    for (const LeaveStep& step : steps) {
        const QString name = QString::fromLatin1(step.name);
        switch (step.kind) {
        case LeaveStep::Kind::Cancel:
            if (page)
                page->cancel(name);
            break;
        case LeaveStep::Kind::CancelIfOpen:
            if (page && app_.db.dataset(*step.dataset).isOpen())
                page->cancel(name);
            break;
        case LeaveStep::Kind::Close:
            app_.db.dataset(*step.dataset).close();
            break;
        case LeaveStep::Kind::MarkSeen:
            app_.db.markSeen();
            break;
        case LeaveStep::Kind::Hide:
            host_.setControlVisible(name, false);
            break;
        case LeaveStep::Kind::Enable:
            host_.setControlEnabled(name, true);
            break;
        case LeaveStep::Kind::Run:
            host_.runRoutine(step.routine);
            break;
        }
    }
}
