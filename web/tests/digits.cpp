// The native digits the page's module must give: for each double read (as
// the hexadecimal of its bits, one a line), its capacity with four decimals
// and its text as a workbook's number, plain and percent, tab-separated.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "sizing.h"
#include "values.h"

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::uint64_t bits = std::stoull(line, nullptr, 16);
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        std::cout << line << '\t' << sizing::fourDecimals(value) << '\t'
                  << planning::numberText(value, false) << '\t' << planning::numberText(value, true)
                  << '\n';
    }
}
