#pragma once

#include <cmath>

// Every scaled size and centring offset of the windows is rounded this way: to the nearest
// integer, a half going to the even neighbour (9.5 -> 10, 10.5 -> 10, -11.5 -> -12).
inline int rnd(double x)
{
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff > 0.5)
        return static_cast<int>(down) + 1;
    if (diff < 0.5)
        return static_cast<int>(down);
    const int d = static_cast<int>(down);
    return d % 2 == 0 ? d : d + 1;
}
