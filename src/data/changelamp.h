#pragma once

#include <cstdint>

class Tdbmodule;

// The status-bar lamp that tells whether another connection (another copy of
// the program, a backup) has committed to the file since this program last
// refreshed or committed. Colours are $00BBGGRR values.
class ChangeLamp {
public:
    enum Colour : std::uint32_t {
        Grey = 0xE9E9E9,  // no tick yet
        Green = 0x008000, // nothing new from others
        Red = 0x0000FF,   // another connection committed
    };

    Colour colour() const { return colour_; }
    bool enabled() const { return enabled_; }

    // One tick of the lamp's timer: reads the data version and compares it
    // with the one last taken as seen; reloads nothing. A file another
    // connection keeps locked past the busy timeout, or whose disk fails to
    // read or write it, leaves the colour as it was until a later tick; any
    // other error switches the lamp off for the rest of the run (colour
    // kept) and is passed on.
    Colour tick(Tdbmodule& db);

private:
    Colour colour_ = Grey;
    bool enabled_ = true;
};
