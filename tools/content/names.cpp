#include "names.h"

#include <cctype>
#include <set>
#include <sstream>

namespace content {

std::string tapId(const Place& p, const Tap& t) {
    const std::string prefix = "p" + std::to_string(p.no) + "_";
    return t.name.rfind(prefix, 0) == 0 ? t.name.substr(prefix.size()) : "";
}

bool isScriptName(const std::string& s) {
    // the C++ keywords a short name of a thing in a room could be
    static const std::set<std::string> keywords = {
        "and",   "auto",   "bool",   "break",  "case",   "catch", "char",  "class", "const",  "default",
        "delete", "do",    "double", "else",   "enum",   "false", "float", "for",   "goto",   "if",
        "int",   "long",   "new",    "not",    "or",     "return", "short", "static", "struct", "switch",
        "this",  "true",   "try",    "union",  "void",   "while"};
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    for (char ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    return keywords.count(s) == 0;
}

std::string placeNamesHeader(const std::vector<Place>& places) {
    std::ostringstream h;
    h << "// Made by tools/content from its description of the places, with the scenes:\n"
         "// regenerate, do not edit. Each place's tap areas (pN::tap) and overlays\n"
         "// (pN::ov) by name, as the index the scene gives each (tapAreas, bgDiffs and\n"
         "// the automation state number them so). Places with neither have no names.\n"
         "#pragma once\n";
    for (const Place& p : places) {
        if (p.taps.empty() && p.overlays.empty()) continue;
        const std::string ns = "p" + std::to_string(p.no);
        h << "\n// " << p.no << ": " << p.what << "\nnamespace " << ns << " {\n";
        if (!p.taps.empty()) {
            h << "namespace tap {\n";
            for (size_t i = 0; i < p.taps.size(); ++i) h << "constexpr int " << tapId(p, p.taps[i]) << " = " << i << ";\n";
            h << "}  // namespace tap\n";
        }
        if (!p.overlays.empty()) {
            h << "namespace ov {\n";
            for (size_t k = 0; k < p.overlays.size(); ++k) h << "constexpr int " << p.overlays[k].name << " = " << k << ";\n";
            h << "}  // namespace ov\n";
        }
        h << "}  // namespace " << ns << "\n";
    }
    return h.str();
}

}  // namespace content
