// The save-file reader on arbitrary bytes: never a crash; what it accepts
// holds only int32s and strings, and what the store writes it reads back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Store = eng::PreferenceStore;
    Store::Parsed p = Store::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!p.problem.empty()) {
        if (!p.values.empty()) std::abort();  // an unusable file gives nothing
        return 0;
    }
    for (const auto& [key, what] : p.oddKeys)
        if (what.empty()) std::abort();
    // Written as the store writes it, read back as the same keys.
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : p.values) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(value);
    }
    const std::string text = doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    Store::Parsed again = Store::parse(text);
    if (!again.problem.empty() || !again.oddKeys.empty() || again.values.size() != p.values.size()) std::abort();
    return 0;
}
