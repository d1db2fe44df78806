#include "statistics/quickreport.h"

#include <QWidget>

QuickReport::QuickReport(AppContext& app, QWidget& tab) : QObject(&tab), app_(app) {
    (void)app_;
}
