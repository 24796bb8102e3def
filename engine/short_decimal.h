// Decimal numbers in their common short form, read exactly as strtod reads
// them, without its general algorithm: the web build's strtod (musl's, on
// 128-bit soft floats) costs a scene file's load more than the rest of its
// parse. Anything else is left to strtod.
#pragma once

namespace eng {

// `-?digits(.digits)?([eE][+-]?digits)?` with at most 15 significant digits and
// a decimal exponent within 22 of them: then the value is one exact multiply or
// divide of two doubles, correctly rounded. Sets `value` and `end` (just past
// the number, where strtod would stop) and returns true; false when the text
// is not of that form (nothing set).
bool readShortDecimal(const char* text, double& value, const char*& end);

}  // namespace eng
