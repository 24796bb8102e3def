// What the build sets reaches the program: the version `--version` prints,
// and the ad unit and keyword the banner is made and asked with. The values
// expected are the CMake cache's, handed to this test beside the program's
// (tests/build/configured_settings.cmake checks a value other than the default).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "fixture.h"

namespace {

using nlohmann::json;

// The real executable at the title with these options and ad settings in its
// environment (the caller's own are dropped): the `state` it printed.
json titleState(const std::string& env, const std::string& options) {
    const std::string dir = fixture::tempDir();
    std::ofstream(dir + "/script.txt") << "frames 3\nstate\n";
    const std::string cmd = "env -u ESCAPE_AD_UNIT -u ESCAPE_AD_KEYWORD " + env + " '" + ESCAPE_BIN +
                            "' --headless --assets '" + ASSETS_DIR + "' --prefs '" + dir + "/save.json' --script '" +
                            dir + "/script.txt' " + options + " 2>/dev/null";
    int status = -1;
    std::istringstream out(fixture::runCommand(cmd, status));
    EXPECT_EQ(status, 0) << cmd;
    std::string line;
    while (std::getline(out, line))
        if (!line.empty() && line[0] == '{') return json::parse(line, nullptr, false);
    ADD_FAILURE() << "no state from " << cmd;
    return json::object();
}

TEST(BuildSettings, TheBannerIsMadeAndAskedWithTheConfiguredUnitAndKeyword) {
    struct Case {
        const char* what;
        std::string env, options;
        std::string unit, keyword;
    };
    const std::vector<Case> cases = {
        {"the build's values", "", "", EXPECTED_AD_UNIT, EXPECTED_AD_KEYWORD},
        {"the environment over the build", "ESCAPE_AD_UNIT=unit-from-env ESCAPE_AD_KEYWORD=word-from-env", "",
         "unit-from-env", "word-from-env"},
        {"the command line over the environment", "ESCAPE_AD_UNIT=unit-from-env ESCAPE_AD_KEYWORD=word-from-env",
         "--ad-unit unit-from-option --ad-keyword word-from-option", "unit-from-option", "word-from-option"},
        {"an empty environment value is none", "ESCAPE_AD_UNIT= ESCAPE_AD_KEYWORD=", "", EXPECTED_AD_UNIT,
         EXPECTED_AD_KEYWORD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const json ads = titleState(c.env, c.options).value("ads", json::object());
        EXPECT_EQ(ads.value("created", 0), 1) << ads.dump();
        EXPECT_EQ(ads.value("requests", 0), 1) << ads.dump();
        EXPECT_EQ(ads.value("unit", ""), c.unit) << ads.dump();
        EXPECT_EQ(ads.value("keywords", json::array()), json::array({c.keyword})) << ads.dump();
    }
}

TEST(BuildSettings, VersionIsTheProjects) {
    int status = -1;
    EXPECT_EQ(fixture::runCommand(std::string("'") + ESCAPE_BIN + "' --version", status),
              std::string("escape ") + EXPECTED_VERSION + "\n");
    EXPECT_EQ(status, 0);
}

}  // namespace
