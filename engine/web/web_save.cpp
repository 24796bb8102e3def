// The save file in localStorage. The preference store keeps working on its
// file, in Emscripten's in-memory file system, with all its rules (the bad
// file kept aside, the warning, the fresh start); these two functions carry
// that file to and from localStorage around it.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/web/web.h"

// localStorage may be missing or refuse (a private window, a full quota):
// then the game plays on, and the save goes in once it is taken again.
//
// One tab plays at a time (the page's window.escapeTab, on a Web Lock): the
// save goes to localStorage only while this tab owns the game, and never over
// a value another tab wrote since this one last read or wrote it (a tab of an
// older build, say): this tab then stops saving and says so, and the other's
// progress stands. Until the page knows whether this tab owns the game (the
// lock's answer takes a moment), the save waits.
// TextEncoder makes a lone surrogate U+FFFD, as everywhere else on the page.
EM_JS(void, escape_js_restore_save, (const char* file, const char* key), {
    var path = UTF8ToString(file), k = UTF8ToString(key);
    var value = null;
    try { value = window.localStorage.getItem(k); } catch (e) {}
    var dir = path.substring(0, path.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    if (value !== null) FS.writeFile(path, new TextEncoder().encode(value));
    // text: what the key holds, or is to hold while `behind` (localStorage
    // refused it); no node yet, so the first mirror reads the file.
    // known: what this tab last saw under the key.
    Module.escapeSave = {node: undefined, stamp: 0, text: value, behind: false, known: value};
});

// Bits: 1, localStorage refused the save (it is tried again at the next call);
// 2, it refused the unusable save kept aside, which is dropped; 4, another tab
// plays the game, so this one writes nothing.
EM_JS(int, escape_js_mirror_save, (const char* file, const char* key), {
    var path = UTF8ToString(file), k = UTF8ToString(key);
    var st = Module.escapeSave || (Module.escapeSave = {node: undefined, stamp: 0, text: null, behind: false, known: null});
    var tab = window.escapeTab, owns = tab ? tab.owns() : true;
    function put(name, text) {
        try {
            if (text === null) window.localStorage.removeItem(name); else window.localStorage.setItem(name, text);
            return true;
        } catch (e) {
            return false;
        }
    }
    var result = owns === false ? 4 : 0;
    var aside = path + '.corrupt';
    if (owns === true && FS.analyzePath(aside).exists) {
        var bad = FS.readFile(aside, {encoding: 'utf8'});
        FS.unlink(aside);
        // The same text is still under the key: when the quota has no room for
        // a second copy, removing that one first makes it.
        if (!put(k + '.corrupt', bad) && !(put(k, null) && (st.known = null, put(k + '.corrupt', bad)))) result |= 2;
    }
    // Every save writes a new file and renames it over the old one, so a new
    // node means new contents; the text is read only then.
    var found = FS.analyzePath(path);
    var node = found.exists ? found.object : null;
    if (node !== st.node || (node !== null && node.timestamp !== st.stamp)) {
        var text = node ? FS.readFile(path, {encoding: 'utf8'}) : null;
        st.node = node;
        st.stamp = node ? node.timestamp : 0;
        if (text !== st.text) {
            st.text = text;
            st.behind = true;
        }
    }
    if (st.behind && owns === true) {
        var now = st.known;
        try { now = window.localStorage.getItem(k); } catch (e) {}
        if (now !== st.known) {
            if (tab) tab.lost();
            result |= 4;
        } else if (put(k, st.text)) {
            st.behind = false;
            st.known = st.text;
        } else {
            result |= 1;
        }
    }
    return result;
});

namespace eng::web {

void restoreSave(const std::string& file, const std::string& key) { escape_js_restore_save(file.c_str(), key.c_str()); }

void mirrorSave(const std::string& file, const std::string& key) {
    static bool refused = false;  // said once for as long as it lasts
    static bool elsewhere = false;
    const int result = escape_js_mirror_save(file.c_str(), key.c_str());
    if (result & 4) {
        // Not a fault: the other tab keeps the progress. Said once.
        if (!elsewhere) logLine("prefs: the game is open in another tab; this tab saves nothing");
        elsewhere = true;
        return;
    }
    if (result & 2)
        logWarning("prefs: the browser refused to keep the unusable save aside as localStorage[\"" + key +
                   ".corrupt\"]; it is dropped");
    const bool now = (result & 1) != 0;
    if (now && !refused)
        logWarning("prefs: the browser refused to keep the save in localStorage; until it takes it again, progress lasts "
                   "only until the page closes");
    else if (!now && refused)
        logLine("prefs: the browser keeps the save in localStorage again");
    refused = now;
    prefs().setCopyFailing(now);
}

}  // namespace eng::web
