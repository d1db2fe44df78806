#pragma once

class PageEntry;

// The Tires module's entry: the vehicle gets its wheel configuration (a row
// is made for a vehicle without one), the tires free to mount and those on
// the vehicle are listed, the whole inventory shown; then the page with the
// vehicle's tire records and today's mount and dismount dates.
void tiresEntry(PageEntry& entry);
