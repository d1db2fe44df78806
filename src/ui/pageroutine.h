#pragma once

#include <QObject>

#include <type_traits>

class RecordPage;

// A routine of a module page (a list loader, a grid's row handler, the
// Main page's vehicle pick), bound by its member function: a routine that
// does not exist does not compile. The window runs it on its page of the
// routine's class, or on the page that holds one (the Tires page's
// inventory); PageShell's routines run on the window itself. Two routines
// are equal when they call the same member of the same class.
struct PageRoutine {
    // Runs the routine on `target` when it is of the routine's class, or,
    // with `within`, when it holds a widget of that class; false otherwise.
    bool (*runOn)(QObject& target, bool within) = nullptr;

    explicit operator bool() const { return runOn != nullptr; }
    bool operator==(const PageRoutine&) const = default;
};

namespace pageroutine {

template <typename Method> struct ClassOf;
template <typename C> struct ClassOf<void (C::*)()> { using type = C; };

template <typename Page, auto Method> bool runOn(QObject& target, bool within) {
    auto* page = dynamic_cast<Page*>(&target);
    if (!page && within) {
        for (QObject* child : target.findChildren<QObject*>()) {
            if ((page = dynamic_cast<Page*>(child)))
                break;
        }
    }
    if (!page)
        return false;
    (page->*Method)();
    return true;
}

} // namespace pageroutine

// The routine `Method` of the page class `Page`; a member the class inherits
// (RecordPage::gridCellClick) names the class it is run on.
template <auto Method, typename Page = typename pageroutine::ClassOf<decltype(Method)>::type>
PageRoutine routine() {
    static_assert(std::is_base_of_v<typename pageroutine::ClassOf<decltype(Method)>::type, Page>);
    static_assert(!std::is_same_v<Page, RecordPage>,
                  "every record page has it: name the page, routine<&RecordPage::x, APage>()");
    return {&pageroutine::runOn<Page, Method>};
}
