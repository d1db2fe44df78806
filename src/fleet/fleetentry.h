#pragma once

class PageEntry;

// The Fleet module's entry: whether the logged-in user approves bookings is
// read first, then the vehicle's bookings with the first one's details and
// the lists, and the page is shown.
void fleetEntry(PageEntry& entry);
