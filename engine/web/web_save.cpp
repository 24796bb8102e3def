// The save file in localStorage. The preference store keeps working on its
// file, in Emscripten's in-memory file system, with all its rules (the bad
// file kept aside, the warning, the fresh start); these two functions carry
// that file to and from localStorage around it.
#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include "engine/log.h"
#include "engine/web/web.h"

// localStorage may be missing or refuse (a private window, a full quota):
// then the game plays on without keeping its progress.
EM_JS(void, escape_js_restore_save, (const char* file, const char* key), {
    var path = UTF8ToString(file), k = UTF8ToString(key);
    var value = null;
    try { value = window.localStorage.getItem(k); } catch (e) {}
    var dir = path.substring(0, path.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    if (value !== null) FS.writeFile(path, value);
    Module.escapeSave = {node: undefined, text: value};  // the first mirror looks at the file
});

// 0: in step; 1: localStorage refused a write.
EM_JS(int, escape_js_mirror_save, (const char* file, const char* key), {
    var path = UTF8ToString(file), k = UTF8ToString(key);
    var st = Module.escapeSave || (Module.escapeSave = {node: undefined, text: null});
    var failed = 0;
    function put(name, text) {
        try {
            if (text === null) window.localStorage.removeItem(name); else window.localStorage.setItem(name, text);
        } catch (e) {
            failed = 1;
        }
    }
    var aside = path + '.corrupt';
    if (FS.analyzePath(aside).exists) {
        put(k + '.corrupt', FS.readFile(aside, {encoding: 'utf8'}));
        FS.unlink(aside);
    }
    // Every save writes a new file and renames it over the old one, so a new
    // node means new contents; the text is compared only then.
    var found = FS.analyzePath(path);
    var node = found.exists ? found.object : null;
    if (node === st.node && (node === null || node.timestamp === st.stamp)) return failed;
    var text = node ? FS.readFile(path, {encoding: 'utf8'}) : null;
    st.node = node;
    st.stamp = node ? node.timestamp : 0;
    if (text !== st.text) {
        st.text = text;
        put(k, text);
    }
    return failed;
});

namespace eng::web {

void restoreSave(const std::string& file, const std::string& key) { escape_js_restore_save(file.c_str(), key.c_str()); }

void mirrorSave(const std::string& file, const std::string& key) {
    static bool warned = false;
    if (escape_js_mirror_save(file.c_str(), key.c_str()) != 0 && !warned) {
        warned = true;
        logWarning("prefs: the browser refused to keep the save in localStorage; progress lasts until the page closes");
    }
}

}  // namespace eng::web
