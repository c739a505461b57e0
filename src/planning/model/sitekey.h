// When two site names are one site. Designers write the same building as
// 1号楼, １号楼 (a full-width digit) and 1 号楼; a plan that took these for
// three sites would give the hardware of the first row to a part of the
// cameras only. Plain C++ over UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace planning {

// What makes two site names one site: the name in NFKC with its case folded
// and without default-ignorable code points (U+200B, U+200E, U+2060, ...),
// then without white space next to a CJK character (1 号楼 is 1号楼), other
// runs of white space (U+3000 and tabs too) as one space (5 12室 and 51 2室
// stay apart), none around it. Text that is not UTF-8 is its own key.
std::string siteKey(std::string_view utf8);

} // namespace planning
