#include "ui/pageregistry.h"

#include <algorithm>

const PageRegistration* findPageRegistration(const std::vector<PageRegistration>& pages,
                                             const QString& page) {
    const auto it = std::find_if(pages.begin(), pages.end(),
                                 [&](const PageRegistration& r) { return r.page == page; });
    return it == pages.end() ? nullptr : &*it;
}
