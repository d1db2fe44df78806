// The Vehicle page's form: its tabs and controls, and the tabs that are
// pages of their own (filled by buildRecordTabs).
#include "vehicles/vehiclepage.h"

#include "ui/formtable.h"

#include <QTabWidget>

// The order of the calls is the order of the layout: a control goes into the tab and column opened
// last, so moving a line moves the control. The usual arguments are the control's name, its
// caption and the vehicle column it edits. The order of the tab calls also fixes the tab indexes,
// counted from 0: Picture 0, General 1, Technical Data 2, Purchase 3, Unit 4, then Specification
// at 5, as the header notes for tabDataSheet. A tab inserted earlier would shift those after it.
form::Form VehiclePage::vehicleForm() {
    form::Builder f("vehiclepage");
    f.tab(nullptr, "Picture");
    // This edits the PICTURE column of the vehicle row itself and is separate from the records
    // shown on the Pictures tab further down.
    f.picture("picvehicle", "PICTURE").minimum({240, 180}).grow();
    f.link("lblchangevehiclepic", "Change");
    f.beside().link("lbclearvehiclepic", "Clear");

    f.tab(nullptr, "General");
    f.stretch(0);
    // The IDNAME typed here is what other records store as their VEHICLEID. saveRefusal turns down
    // an empty name and one with a single or double quote in it.
    f.text("dbvehiclename", "Vehicle Unique ID", "IDNAME");
    f.text("dbvehicleyear", "Production Year", "YEAR");
    f.text("dbvehiclemaker", "Maker", "MAKER");
    f.text("dbvehiclemodel", "Model", "MODEL");
    f.text("dbvehiclevin", "VIN", "VIN");
    // The list number and the button name are independent of each other: list 1 goes with btnadd1,
    // but list 21 goes with btnadd5 and list 44 with btnadd88. Neither can be worked out from the
    // other when a lookup is added.
    f.lookup("dbvehicletype", "Body Type", "TYPE").offers(offers::list(1)).plus("btnadd1");
    f.lookup("dbvehiclecategory", "Category", "CATEGORY").offers(offers::list(2)).plus("btnadd2");
    f.lookup("dbvehiclegroup", "Group", "GROUP").offers(offers::list(13)).plus("btnadd3");
    f.lookup("dbvehiclestatus", "Status", "STATUS").offers(offers::list(3)).plus("btnadd4");
    f.lookup("dbvehiclelocation", "Location", "LOCATION").offers(offers::list(21)).plus("btnadd5");
    // The sites come from a source of their own instead of a numbered list, and this lookup has no
    // plus button.
    f.lookup("dbvehiclesite", "Site / location", "SITE").offers(offers::sites);
    f.lookup("dbvehicleaccount", "Account", "ACCOUNT").offers(offers::list(44)).plus("btnadd88");
    f.memo("dbvehiclenote", "Note", "NOTE");
    f.check("dbvehicleactive", "Active", "ACTIVE");
    f.column().stretch(0);
    f.group("Driver (partner)");
    f.lookup("dbvehicledriver", "Name", "DRIVER")
        .offers(offers::people(offers::Driver))
        .plus("btnadd31");
    f.memo("dbvehicledrivernote", "Note", "DRIVERNOTE");
    f.group("Cards");
    f.text("dbvehicleezpass", "E-ZPass", "EZPASS");
    f.text("dbvehiclefuelcard", "Fuel Card", "FUELCARD");
    f.group("Alarms");
    f.text("dbvehiclealarm1", "Fuel consumption less than", "ALARM1");
    f.text("dbvehiclealarm2", "Fuel consumption higher than", "ALARM2");

    f.tab(nullptr, "Technical Data");
    f.stretch(0);
    f.text("dbvehicleengine", "Engine type", "ENGINE");
    f.text("dbvehicleengineid", "Engine ID", "ENGINEID");
    f.text("dbvehicleenginesize", "Engine size", "ENGINESIZE");
    f.text("dbvehiclehp", "BHP", "HP");
    f.text("dbvehiclekw", "kW", "KW");
    f.text("dbvehiclefueltank", "Fuel tank capacity", "FUELTANK");
    f.text("dbvehicletransmission", "Transmission type", "TRANSMISSION");
    f.text("dbvehiclecolor", "Color", "COLOR");
    f.text("dbvehiclegvw", "Gross Vehicle Weight", "GVW");
    f.radios("co2fuelradio", "CO2 - fuel type", "CO2",
             {"gasoline (petrol) with litre and kilometer", "gasoline (petrol) with gal and mile",
              "diesel with litre and kilometer", "diesel with gal and mile"});
    f.column();
    // The inner tabs sit in the second column of Technical Data and take no index of their own in
    // vehiclepage: four of them follow, and Purchase is still index 3.
    f.subTab(nullptr, "Registration");
    f.text("dbvehicleplate", "Plate / Tag No.", "PLATE");
    f.text("dbvehicleregtitle", "Title No.", "REGTITLE");
    f.text("dbvehicleregno", "Reg. No.", "REGNO");
    f.text("dbvehicleregfee", "Fee", "REGFEE");
    f.text("dbvehicleregstate", "State / Prov.", "REGSTATE");
    f.date("dbvehiclerenewal", "Renewal Date Due", "RENEWAL");
    f.subTab(nullptr, "Inspection");
    f.date("dbvehiclelastinspection", "Last Inspection was", "LASTINSPECTION");
    f.text("dbvehiclecertno", "Certification No.", "CERTNO");
    f.text("dbvehicleinspectedby", "Inspected by", "INSPECTEDBY");
    f.memo("dbvehicleinspectionnote", "Note", "INSPECTIONNOTE");
    f.date("dbvehiclenextinspection", "Next Inspection is Due", "NEXTINSPECTION");
    // Nothing is declared inside this inner tab. The widget kept in tabEmission gets its contents
    // from buildRecordTabs, which needs the pointer to be set before it runs.
    f.subTab(nullptr, "Emission").to(tabEmission);
    f.subTab(nullptr, "Tire Specification");
    f.group("Front");
    f.text("dbvehiclewheelsizef", "Wheel Size", "WHEELSIZEF");
    // The front size uses the column TIRESIZE, without the F that WHEELSIZEF and TIREPRESSUREF
    // carry; the rear size is TIRESIZER. The two differ by one letter, and swapping them would
    // exchange front and rear.
    f.text("dbvehicletiresizef", "Tire Size", "TIRESIZE");
    f.text("dbvehicletirepressuref", "Pressure", "TIREPRESSUREF");
    f.column();
    f.group("Rear");
    f.text("dbvehiclewheelsizer", "Wheel Size", "WHEELSIZER");
    f.text("dbvehicletiresizer", "Tire Size", "TIRESIZER");
    f.text("dbvehicletirepressurer", "Pressure", "TIREPRESSURER");

    f.tab(nullptr, "Purchase");
    f.date("dbvehiclepurchasedate", "Date of purchase", "PURCHASEDATE");
    f.text("dbvehiclepurchaseodometer", "Odometer on purchase", "PURCHASEODOMETER");
    f.text("dbvehiclepurchasefrom", "Dealer", "PURCHASEFROM");
    f.date("dbvehiclewarrantydate", "General warranty expires on", "WARRANTYDATE");
    f.text("dbvehiclewarrantyodometer", "Odometer warranty", "WARRANTYODOMETER");
    f.date("dbvehicleassistancedate", "Assistance expires on", "ASSISTANCEDATE");
    f.date("dbvehiclewarrantybody", "Body warranty expires on", "WARRANTYBODY");
    f.text("dbvehicledepreciation", "Depreciation since purchase", "DEPRECIATION");
    f.text("dbvehicleactualvalue", "Actual resale value", "ACTUALVALUE");
    f.column();
    f.group("Payments details");
    f.text("dbvehiclepurchaseprice", "Cost of the vehicle", "PURCHASEPRICE");
    // The exchange button finds its amount by control name, so this string has to change together
    // with the name of the price edit above.
    f.beside().exchange("btnexchange3", "dbvehiclepurchaseprice");
    f.text("dbvehiclepricepaid", "Paid so far", "PRICEPAID");
    f.text("dbvehiclepricebalance", "Remaining balance", "PRICEBALANCE");
    f.text("dbvehiclepaymentfrequency", "Payments frequency (days)", "PAYMENTFREQUENCY");
    f.date("dbvehiclepaymentfrom", "Payments from", "PAYMENTFROM");
    f.date("dbvehiclepaymentto", "Payments until", "PAYMENTTO");
    // kindDefaults reads PAYMENTCOST from the current vehicle row to suggest the amount of a
    // purchase payment. The control's name differs from the column's, and it is the column that
    // matters there.
    f.text("dbvehiclepaymentamount", "Amount of payments", "PAYMENTCOST");
    f.group("Replacement threshold");
    f.text("dbvehiclemaxodometer", "Maximum odometer/hour", "MAXODOMETER");
    f.text("dbvehiclemaxservicecost", "Maximum service cost", "MAXSERVICECOST");
    f.date("dbvehiclefixdate", "Fix date", "FIXDATE");

    f.tab(nullptr, "Unit");
    f.stretch(0);
    f.lookup("dbvehicledistanceunit", "Distance Unit", "DISTANCEUNIT")
        .offers(offers::list(18))
        .plus("btnadd6");
    // Fuel type 1 is required: saveRefusal returns MissingFuelType when it is empty. Fuel type 2
    // is not checked there and may stay blank.
    f.lookup("dbvehiclefueltype1", "Fuel Type #1", "FUELTYPE1")
        .offers(offers::list(4))
        .plus("btnadd7");
    f.lookup("dbvehiclequantityunit1", "Quantity Unit #1", "QUANTITYUNIT1")
        .offers(offers::list(19))
        .plus("btnadd9");
    f.lookup("dbvehiclemeasure1", "Measure #1", "MEASURE1")
        .offers(offers::list(24))
        .plus("btnadd26");
    // The second fuel shares the lists of the first (4, 19 and 24), so both offer the same
    // entries, but it has its own plus buttons. The pairs are 7 and 8, 9 and 10, and for the
    // measures 26 and 25, where the higher number belongs to the first.
    f.lookup("dbvehiclefueltype2", "Fuel Type #2", "FUELTYPE2")
        .offers(offers::list(4))
        .plus("btnadd8");
    f.lookup("dbvehiclequantityunit2", "Quantity Unit #2", "QUANTITYUNIT2")
        .offers(offers::list(19))
        .plus("btnadd10");
    f.lookup("dbvehiclemeasure2", "Measure #2", "MEASURE2")
        .offers(offers::list(24))
        .plus("btnadd25");
    f.column().stretch(0);
    // By the captions, 400 km on 32 l reads as 12.5 km/l with the first choice, 8 l/100km with the
    // second and 0.08 l/km with the third; 30 kWh/100miles reads as about 112 MPGe (100 / 30 *
    // 33.7). Adjacent string literals join into one caption, so only the commas separate the five
    // choices.
    f.radios("gbfuelconsumption", "Consumption Calculation Method", "CONSUMPTION",
             {"Distance per 1 Quantity Unit (MPG US, MPG UK, MPkWh, Km/l, Km/kWh,..)",
              "Quantity per 100 Distance Unit (l/100km, gal/100miles, kWh/100km, "
              "kWh/100miles...) ",
              "Quantity per 1 Distance Unit (l/km, gal/miles, kWh/km, kWh/miles...)",
              "MPG equivalent (MPGe based on kWh/100miles calculation with 33,7kWh = 1 "
              "gallon gasoline energy)",
              "MPG equivalent (MPGe based on kWh/100km calculation with 33,7kWh = 1 "
              "gallon gasoline energy)"});

    f.tab(nullptr, "Specification").to(tabDataSheet);

    f.tab(nullptr, "Leasing");
    f.text("dbvehicleleasingfrequency", "Payments frequency (days)", "LEASINGFREQUENCY");
    // LEASINGCOST is the leasing counterpart of PAYMENTCOST: kindDefaults suggests it as the
    // amount when a leasing payment is chosen.
    f.text("dbvehicleleasingamount", "Amount of payments", "LEASINGCOST");
    f.date("dbvehicleleasingfrom", "Payments from", "LEASINGFROM");
    f.date("dbvehicleleasingto", "Payments until", "LEASINGTO");

    // Insurance and Payment work together: selecting a policy on the first makes buildRecordTabs'
    // connection choose the insurance payment on the second.
    f.tab(nullptr, "Insurance").to(tabInsurance);
    f.tab(nullptr, "Payment").to(tabPayment);
    f.tab(nullptr, "Accessories").to(tabAccessories);

    // The owner details are columns of the vehicle row, so they belong to the vehicle's own save,
    // unlike the neighbouring tabs filled by pages with records of their own.
    f.tab(nullptr, "Owners");
    f.group("Purchased From");
    f.text("dbvehiclepriorownername", "Prior owner name", "PRIOROWNERNAME");
    f.text("dbvehiclepriorowneraddress", "Prioir owner address", "PRIOROWNERADDRESS");
    f.column();
    f.group("Sold to");
    f.text("dbvehiclesoldtoname", "Sold to", "SOLDTONAME");
    f.text("dbvehiclesoldtoaddress", "Address of the new owner", "SOLDTOADDRESS");
    f.text("dbvehiclesoldprice", "Selling Price", "SOLDPRICE");
    f.date("dbvehiclesolddate", "Selling Date", "SOLDDATE");
    f.column();
    f.group("Owner");
    f.text("dbvehicleowner", "Ownership", "OWNER");
    f.text("dbvehicleowneraddress", "Address/availability", "OWNERADDRESS");

    f.tab(nullptr, "Reminders").to(tabReminders);
    f.tab(nullptr, "Pictures").to(tabPictures);
    f.tab(nullptr, "License").to(tabLicense);
    f.tab(nullptr, "Warranties").to(tabWarranties);
    return f.form();
}
