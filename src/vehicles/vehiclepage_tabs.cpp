// The Vehicle page's tabs that are pages of their own: payments,
// accessories, pictures and the five kinds of sub-records. Each shows the
// records of the vehicle clicked in the page's grid.
#include "vehicles/vehiclepage.h"

#include "base/appcontext.h"
#include "data/dataset.h"
#include "vehicles/accessoriespage.h"
#include "vehicles/paymentspage.h"
#include "vehicles/picturespage.h"
#include "vehicles/subrecordpage.h"
#include "vehicles/vehiclerecord.h"
#include "vehicles/vehiclereminderstab.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace {

template <typename Page> Page* placeInto(QWidget* tab, Page* page) {
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return page;
}

} // namespace

void VehiclePage::buildRecordTabs() {
    using Kind = SubRecordPage::Kind;
    const std::pair<QWidget*, Kind> kinds[] = {
        {tabInsurance, Kind::Insurance}, {tabLicense, Kind::Licence},
        {tabWarranties, Kind::Warranty}, {tabDataSheet, Kind::DataSheet},
        {tabEmission, Kind::Emission},
    };
    for (const auto& [tab, kind] : kinds) {
        SubRecordPage* page = placeInto(tab, new SubRecordPage(app_, kind, shell_, tab));
        subRecords_.push_back(page);
        recordPages_.push_back(page);
        addChildPage(page);
    }
    payments_ = placeInto(tabPayment, new PaymentsPage(app_, shell_, tabPayment));
    accessories_ = placeInto(tabAccessories, new AccessoriesPage(app_, shell_, tabAccessories));
    pictures_ = placeInto(tabPictures, new PicturesPage(app_, shell_, tabPictures));
    reminders_ = placeInto(tabReminders, new VehicleRemindersTab(app_, shell_, tabReminders));
    for (RecordPage* page :
         {static_cast<RecordPage*>(accessories_), static_cast<RecordPage*>(pictures_),
          static_cast<RecordPage*>(reminders_)}) {
        recordPages_.push_back(page);
        addChildPage(page);
    }
    // A selected insurance policy prepares its payment, also when the
    // insurance payment is chosen already.
    connect(subRecords_.front(), &SubRecordPage::insuranceSelected, this, [this] {
        auto* radio = payments_->findChild<QRadioButton*>(QStringLiteral("paymentinsurance"));
        if (!radio)
            return;
        if (radio->isChecked())
            payments_->paymentinsuranceChange();
        else
            radio->setChecked(true);
    });
}

// The tabs' pages open their own lists; the lists without a page of their
// own are opened here.
void VehiclePage::openVehicleRecords(const QString& vehicle) {
    QStringList opened;
    for (RecordPage* page : recordPages_)
        opened << page->declaration().datasetName();
    for (SubRecordPage* page : subRecords_)
        page->openFor(vehicle);
    accessories_->openFor(vehicle);
    pictures_->openFor(vehicle);
    reminders_->openFor(vehicle);
    payments_->openFor(vehicle);
    for (const DatasetDefinition* records : vehiclerecord::vehicleRecordLists()) {
        if (opened.contains(QLatin1String(records->name)))
            continue;
        Dataset& ds = app_.db.dataset(*records);
        ds.close();
        ds.setSql(vehiclerecord::vehicleRecordsSql(*records),
                  {{QStringLiteral(":vehicle"), Value(vehicle)}});
        ds.open(app_.db.connection());
    }
    emit vehicleRecordsOpened(vehicle);
}
