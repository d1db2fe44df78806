#pragma once

class PageEntry;

// The Vehicle module's entry: the vehicle list keeps its rows and filter
// setting "all"; it moves to the current vehicle (when one is picked and
// listed) and shows that row. New starts on an empty list.
void vehicleEntry(PageEntry& entry);
