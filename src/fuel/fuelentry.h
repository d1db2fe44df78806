#pragma once

class PageEntry;

// The Fuel module's entry: the vehicle's fill-ups are read again and the
// first row's details shown. From three fill-ups on the Main page's fuel and
// odometer summaries are brought up to date; up to two, the page shows at
// once and New starts on an empty list before the lists are loaded.
void fuelEntry(PageEntry& entry);
