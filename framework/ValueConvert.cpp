/*
 * Turns text into an int in one pass, clamping while it reads.
 */
#include "ValueConvert.h"
#include <climits>
#include <cwctype>

namespace Qelvo {

int ReadDecimal(LPCWSTR text) {
    if (!text) return 0;
    while (*text && iswspace(*text)) ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') negative = *text++ == L'-';
    // Accumulate towards the negative side, which holds INT_MIN.
    long long value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        value = value * 10 + (*text - L'0');
        // Capping at each digit keeps long input from overflowing; the cap, 2147483648, negates
        // exactly to INT_MIN.
        if (value > (long long)INT_MAX + 1) value = (long long)INT_MAX + 1;
    }
    if (negative) return (int)-value;
    return value > INT_MAX ? INT_MAX : (int)value;
}

} // namespace Qelvo
