/*
 * Checks that the control names used by the module table and the page registrations each belong to
 * exactly one control of the window, and to one of a fitting kind. pageControlProblems builds a
 * table from the given pages, indexes the window's controls once and passes each name through
 * NameCheck, which gathers a sentence for each mismatch; checkPageControls turns a non-empty list
 * into an exception. The window has to be complete before the call, since controls added later are
 * not in the index.
 */
#include "app/pagecontrols.h"

#include "app/moduletable.h"
#include "core/exceptions.h"

#include <QAbstractButton>
#include <QMultiHash>
#include <QTabWidget>
#include <QWidget>

namespace {

// Widget accepts a control of any class; Button needs a QAbstractButton and Tabs a QTabWidget,
// subclasses included.
enum class Kind { Widget, Button, Tabs };

// Holds plain pointers to the window's controls, so it must not be used after any of them is
// destroyed.
class NameCheck {
public:
    // The window's controls by name, gathered in one walk: a name looked up
    // one by one would walk the thousands of controls once for each.
    explicit NameCheck(const QWidget& window) {
        // Finds descendants at every depth, but not the window itself. A multi-hash keeps controls
        // that share a name apart, so that expect can count them.
        const QList<QWidget*> all = window.findChildren<QWidget*>();
        byName_.reserve(all.size());
        for (QWidget* w : all) {
            const QString name = w->objectName();
            if (!name.isEmpty())
                byName_.insert(name, w);
        }
    }

    // `name`, given by `user`, is one control of the window of the kind.
    void expect(const QString& user, const QString& name, Kind kind) {
        // Only the first mismatch is reported for a name. The kind is tested last, when exactly
        // one control is left to test.
        const QList<QWidget*> found = byName_.values(name);
        if (found.isEmpty()) {
            problems << QStringLiteral("%1 names %2, no control of the window").arg(user, name);
        } else if (found.size() > 1) {
            problems << QStringLiteral("%1 names %2, which %3 controls of the window carry")
                            .arg(user, name)
                            .arg(found.size());
        } else if (kind == Kind::Button && !qobject_cast<QAbstractButton*>(found.front())) {
            problems << QStringLiteral("%1 names %2, no button").arg(user, name);
        } else if (kind == Kind::Tabs && !qobject_cast<QTabWidget*>(found.front())) {
            problems << QStringLiteral("%1 names %2, no page control").arg(user, name);
        }
    }
    // For names from the tables, where null or empty means that the row names no control; such a
    // name passes without a problem.
    void expect(const QString& user, const char* name, Kind kind) {
        if (name && *name)
            expect(user, QString::fromLatin1(name), kind);
    }

    QStringList problems;

private:
    QMultiHash<QString, QWidget*> byName_;
};

void checkSwitch(NameCheck& check, const SwitchMember& m) {
    const QString user = QStringLiteral("the switch of %1").arg(QLatin1String(m.button));
    check.expect(user, m.button, Kind::Button);
    check.expect(user, m.newButton, Kind::Button);
    for (const SwitchStep& step : m.steps) {
        // Sorts the steps by what their name must be. Without a default label, a compiler that
        // warns about unhandled enum values points here when a kind is added.
        switch (step.kind) {
        case SwitchStepKind::Check:
        case SwitchStepKind::Uncheck:
        case SwitchStepKind::Click:
            check.expect(user, step.name, Kind::Button);
            break;
        case SwitchStepKind::Show:
        case SwitchStepKind::Hide:
        case SwitchStepKind::Disable:
            check.expect(user, step.name, Kind::Widget);
            break;
        case SwitchStepKind::FirstTab:
            check.expect(user, step.name, Kind::Tabs);
            break;
        // The names of these steps are not looked up among the controls.
        case SwitchStepKind::Run:
        case SwitchStepKind::Reload:
        case SwitchStepKind::Close:
        case SwitchStepKind::Page:
            break;
        }
    }
}

void checkHome(NameCheck& check, const HomeHandler& h) {
    const QString user = QLatin1String(h.handler);
    // A test's own name is checked as a button only for SaveEnabled; its cancel buttons are
    // checked whatever the kind.
    for (const LeaveTest& t : h.tests) {
        if (t.kind == LeaveTest::Kind::SaveEnabled)
            check.expect(user, t.name, Kind::Button);
        for (const char* cancel : t.cancels)
            check.expect(user, cancel, Kind::Button);
    }
    // The four step lists are visited through pointers, which avoids copying them.
    for (const auto* steps : {&h.final, &h.afterLeave, &h.closing, &h.onError}) {
        for (const LeaveStep& step : *steps) {
            switch (step.kind) {
            case LeaveStep::Kind::Cancel:
            case LeaveStep::Kind::CancelIfOpen:
                check.expect(user, step.name, Kind::Button);
                break;
            case LeaveStep::Kind::Hide:
            case LeaveStep::Kind::Enable:
                check.expect(user, step.name, Kind::Widget);
                break;
            case LeaveStep::Kind::Close:
            case LeaveStep::Kind::MarkSeen:
            case LeaveStep::Kind::Run:
                break;
            }
        }
    }
}

} // namespace

QStringList pageControlProblems(const std::vector<PageRegistration>& pages, const QWidget& window) {
    // A table of its own rather than moduleTable(), so any set of pages can be checked. The
    // table's own problems() are not part of the result.
    const ModuleTable table(pages);
    NameCheck check(window);
    for (const SwitchMember& m : table.switches())
        checkSwitch(check, m);
    for (const HomeHandler& h : table.homeHandlers())
        checkHome(check, h);
    // Read from the registrations, because the table keeps a page's buttons only as far as they
    // carry a right.
    for (const PageRegistration& r : pages) {
        for (const PageButton& b : r.buttons)
            check.expect(QStringLiteral("page %1").arg(r.page), b.button, Kind::Button);
    }
    // A left-menu button that runs a switch is also a shortcut, so if it is missing it is reported
    // here and again by the next loop.
    for (const SwitchShortcut& s : table.shortcuts())
        check.expect(QStringLiteral("the shortcut to %1").arg(QLatin1String(s.runs)), s.button,
                     Kind::Button);
    for (const LeftMenuButton& b : table.leftMenu())
        check.expect(QStringLiteral("the left menu"), b.name, Kind::Button);
    return check.problems;
}

// Returns quietly when all names fit; otherwise one exception carries the whole list, not just the
// first problem.
void checkPageControls(const std::vector<PageRegistration>& pages, const QWidget& window) {
    const QStringList problems = pageControlProblems(pages, window);
    if (!problems.isEmpty())
        throw EInvalidOperation(QStringLiteral("The module table names controls the window does "
                                               "not hold: ") +
                                problems.join(QStringLiteral("; ")));
}
