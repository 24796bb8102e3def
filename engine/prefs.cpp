#include "engine/prefs.h"

#include "engine/log.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {
namespace {

using json = nlohmann::json;

PreferenceStore* gPrefs = nullptr;

std::string errnoText(int err) { return std::strerror(err); }

// A key from the file, fit for one log line: short and printable.
std::string printableKey(const std::string& key);

// "a", "b" and 3 more: a list of keys for one log line.
std::string keyList(const std::vector<std::string>& keys) {
    std::string out;
    const size_t shown = std::min<size_t>(keys.size(), 5);
    for (size_t i = 0; i < shown; ++i) out += (i ? ", \"" : "\"") + printableKey(keys[i]) + "\"";
    if (keys.size() > shown) out += " and " + std::to_string(keys.size() - shown) + " more";
    return out;
}

// A key from the file, fit for one log line: short and printable.
std::string printableKey(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, 64)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
    return key.size() > 64 ? out + "..." : out;
}

// Checks the file while it streams through the parser, so a hostile file (deep
// nesting, huge arrays) never becomes a tree. The file must be one JSON object;
// inside it, only int32 integers and strings are values. A key holding anything
// else (a float, a boolean, null, an integer beyond 32 bits, an array or object)
// is left out, so it reads as its default, and is reported in `oddKeys`; the
// other keys are kept.
class FlatObjectReader : public nlohmann::json_sax<json> {
public:
    std::map<std::string, PreferenceStore::Value> values;
    std::vector<std::pair<std::string, std::string>> oddKeys;  // key, what it held
    std::vector<std::string> repeatedKeys;
    std::string problem;

    bool null() override { return odd("null"); }
    bool boolean(bool) override { return odd("a boolean"); }
    bool number_integer(number_integer_t v) override {
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return odd("an integer out of range");
        return put(static_cast<int>(v));
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(std::numeric_limits<int>::max()))
            return odd("an integer out of range");
        return put(static_cast<int>(v));
    }
    bool number_float(number_float_t, const string_t&) override { return odd("a non-integer number"); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t&) override { return odd("binary data"); }
    bool start_object(std::size_t) override { return open("an object"); }
    bool start_array(std::size_t) override { return open("an array"); }
    bool key(string_t& k) override {
        if (depth_ != 1) return true;
        if (!seen_.insert(k).second && std::find(repeatedKeys.begin(), repeatedKeys.end(), k) == repeatedKeys.end())
            repeatedKeys.push_back(k);
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) override {
        // e.what() carries the library's id prefix; the byte offset is what helps.
        std::string what = e.what();
        auto colon = what.find(": ");
        if (colon != std::string::npos && what.compare(0, 5, "[json") == 0) what = what.substr(colon + 2);
        // Drop the echo of the offending token: it can be huge or binary.
        auto echo = what.find("; last read: '");
        if (echo != std::string::npos) {
            auto end = what.rfind("'; expected");
            what.erase(echo, end != std::string::npos && end > echo ? end + 1 - echo : std::string::npos);
        }
        return fail("invalid JSON at byte " + std::to_string(pos) + ": " + what);
    }

private:
    bool fail(std::string why) {
        problem = std::move(why);
        return false;
    }
    bool open(const char* what) {
        if (depth_ == 0) {
            if (std::string(what) != "an object") return fail("not a JSON object");
            depth_ = 1;
            return true;
        }
        if (depth_ == 1) odd(what);
        ++depth_;  // everything inside is skipped
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    bool odd(const char* what) {
        if (depth_ == 0) return fail("not a JSON object");
        if (depth_ > 1) return true;  // inside a skipped array or object
        values.erase(key_);  // a repeated key keeps the last value, like any JSON reader
        oddKeys.emplace_back(key_, what);
        return true;
    }
    bool put(PreferenceStore::Value v) {
        if (depth_ == 0) return fail("not a JSON object");  // a bare number or string
        if (depth_ > 1) return true;
        values[key_] = std::move(v);
        return true;
    }
    int depth_ = 0;
    std::string key_;
    std::set<std::string> seen_;
};

// Reads at most limit + 1 bytes, so an oversized file is noticed without
// swallowing all of it. 0, or the errno of a failed read.
int readSmallFile(int fd, std::size_t limit, std::string& out) {
    char buf[65536];
    while (out.size() <= limit) {
        ssize_t n = prefsSystemCalls().read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return 0;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = prefsSystemCalls().write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes a folder, so the names made or removed in it survive a power cut.
// Some filesystems cannot sync a folder (EINVAL); that is no failure. 0 or errno.
int syncFolder(const std::string& dir) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return errno;
    int err = prefsSystemCalls().fsync(dfd) != 0 && errno != EINVAL ? errno : 0;
    ::close(dfd);
    return err;
}

std::string folderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// Makes the missing folders of `dir`, each flushed into its parent. 0 or errno.
int makeFolders(const std::string& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (errno != ENOENT) return errno;
    const std::string parent = folderOf(dir);
    if (parent != dir)
        if (int err = makeFolders(parent)) return err;
    if (::mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return errno;
    return syncFolder(parent);
}

// What stands at the path: a regular file, nothing, or something else.
enum class AtPath { Regular, Nothing, Other };
AtPath whatIsAt(const std::string& path, int& err) {
    struct stat st {};
    err = 0;
    if (::lstat(path.c_str(), &st) == 0) return S_ISREG(st.st_mode) ? AtPath::Regular : AtPath::Other;
    err = errno;
    return AtPath::Nothing;  // ENOENT, or ENOTDIR (a file where a folder should be), or unreachable
}

std::string kindOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "not a regular file";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISFIFO(st.st_mode)) return "a pipe";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

// The file as the store writes it: one object, a key a line, sorted.
std::string contentOf(const std::map<std::string, PreferenceStore::Value>& values) {
    json doc = json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            doc[key] = *i;
        else
            doc[key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 cannot go into JSON; replacing it beats refusing to save.
    return doc.dump(1, '\t', false, json::error_handler_t::replace) + "\n";
}

// The pid in "<base>.tmp.<pid>", or 0 when `name` is no such name.
pid_t temporaryOf(const std::string& name, const std::string& base) {
    const std::string prefix = base + ".tmp.";
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 10 || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits[0] == '0') return 0;
    const long long pid = std::stoll(digits);
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

bool processLives(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

ssize_t sysRead(int fd, void* b, size_t n) { return ::read(fd, b, n); }
ssize_t sysWrite(int fd, const void* b, size_t n) { return ::write(fd, b, n); }
int sysFsync(int fd) { return ::fsync(fd); }
int sysRename(const char* a, const char* b) { return std::rename(a, b); }
int sysUnlink(const char* p) { return ::unlink(p); }

}  // namespace

PrefsSystemCalls& prefsSystemCalls() {
    static PrefsSystemCalls calls{sysRead, sysWrite, sysFsync, sysRename, sysUnlink};
    return calls;
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) load();
}

void PreferenceStore::warnOnce(const std::string& topic, const std::string& message) const {
    if (warnedOnce_.insert(topic).second) logWarning(message);
}

// A save killed between writing its temporary file and the rename leaves that
// file behind; nothing else would ever remove it. A live process's (another
// store of this process is never halfway through a save: saves do not nest)
// is left alone, and so is anything but a regular file.
void PreferenceStore::removeStaleTemporaries() {
    const std::string dir = folderOf(path_);
    const std::string base = std::filesystem::path(path_).filename().string();
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const pid_t pid = temporaryOf(e->d_name, base);
        if (pid == 0 || (pid != ::getpid() && processLives(pid))) continue;
        const std::string file = dir + "/" + e->d_name;
        struct stat st {};
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) stale.push_back(e->d_name);
    }
    ::closedir(d);
    std::vector<std::string> removed;
    for (const std::string& name : stale)
        if (prefsSystemCalls().unlink((dir + "/" + name).c_str()) == 0) removed.push_back(name);
    if (!removed.empty())
        logLine("prefs: removed " + std::to_string(removed.size()) + " temporary file(s) of saves cut short (" +
                keyList(removed) + ")");
}

PreferenceStore::Parsed PreferenceStore::parse(const std::string& content) {
    Parsed out;
    if (content.size() > kMaxFileBytes) {
        out.problem = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return out;
    }
    if (content.find_first_not_of(" \t\r\n") == std::string::npos) {
        out.problem = "empty";
        return out;
    }
    FlatObjectReader reader;
    if (json::sax_parse(content, &reader)) {
        out.values = std::move(reader.values);
        out.oddKeys = std::move(reader.oddKeys);
        out.repeatedKeys = std::move(reader.repeatedKeys);
        return out;
    }
    out.problem = reader.problem.empty() ? "invalid JSON" : reader.problem;
    return out;
}

bool PreferenceStore::refuse(const std::string& what) {
    if (!refused_) logWarning("prefs: " + what + "; playing on without saving");
    refused_ = true;
    return false;
}

bool PreferenceStore::block(const std::string& what) {
    if (!blocked_) logWarning("prefs: " + what + "; playing on without saving while it is there");
    blocked_ = true;
    return false;
}

// Something other than a regular file stood at the path. Saving resumes once
// nothing is there, or the file this store knows is back; a file it has never
// read is someone else's and stays as it is.
bool PreferenceStore::unblocked() {
    int err = 0;
    switch (whatIsAt(path_, err)) {
        case AtPath::Other:
            return false;
        case AtPath::Regular:
            if (!knowsFile_) {
                warnOnce("unread file", "prefs: a save file this game has not read is now at " + path_ +
                                            "; it is left as it is, and progress is still not saved");
                return false;
            }
            break;
        case AtPath::Nothing:
            break;
    }
    blocked_ = false;
    commitFailed_ = true;  // what the file holds is not known any more: the next commit writes
    logLine("prefs: " + path_ + " can hold the save again; saving resumes");
    return true;
}

void PreferenceStore::load() {
    values_.clear();
    std::string problem;
    std::string content;
    int err = 0;
    switch (whatIsAt(path_, err)) {
        case AtPath::Other:
            block("the save path " + path_ + " is " + kindOf(path_) + ", not a regular file");
            return;
        case AtPath::Nothing:
            if (err == ENOENT || err == ENOTDIR) {
                if (err == ENOENT) removeStaleTemporaries();
                logLine("prefs: no save file at " + path_ + ", starting fresh");
                return;
            }
            break;  // unreachable for another reason: open says why
        case AtPath::Regular:
            break;
    }
    // O_NOFOLLOW and O_NONBLOCK: whatever is swapped in after the check, a link
    // is not followed and a FIFO cannot hang the start-up.
    // A file the game may not read is no proof of a bad save: it stays as it
    // is, and nothing is written over it.
    auto unreadable = [&](int why) {
        refuse("could not read the save file " + path_ + " (" + errnoText(why) + "); it is left as it is");
    };
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ELOOP) {
            block("the save path " + path_ + " is a symbolic link, not a regular file");
            return;
        }
        unreadable(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        unreadable(errno);
        ::close(fd);
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        block("the save path " + path_ + " is not a regular file");
        return;
    }
    const bool large = static_cast<std::uintmax_t>(st.st_size) > kMaxFileBytes;
    const int readErr = large ? 0 : readSmallFile(fd, kMaxFileBytes, content);
    ::close(fd);
    if (readErr != 0) {
        unreadable(readErr);
        return;
    }
    removeStaleTemporaries();
    if (large || content.size() > kMaxFileBytes) problem = "larger than " + std::to_string(kMaxFileBytes) + " bytes";

    if (problem.empty()) {
        Parsed parsed = parse(content);
        if (parsed.problem.empty()) {
            values_ = std::move(parsed.values);
            onDisk_ = values_;
            knowsFile_ = true;
            for (const auto& [key, what] : parsed.oddKeys) {
                logWarning("prefs: \"" + printableKey(key) + "\" in " + path_ + " is " + what +
                           ", not an int32 or a string; it reads as its default");
                warnedKinds_.insert(key);
            }
            if (!parsed.repeatedKeys.empty())
                logWarning("prefs: " + path_ + " holds " + keyList(parsed.repeatedKeys) +
                           " more than once; the last value of each is kept");
            return;
        }
        problem = parsed.problem;
    }

    // Keep the bad file for a post-mortem and carry on with an empty store;
    // a broken save must never stop the game. Only a regular file is moved, and
    // only over nothing or an older regular .corrupt.
    const std::string aside = path_ + ".corrupt";
    std::string msg = "prefs: save file " + path_ + " is unusable (" + problem + ")";
    int asideErr = 0;
    if (whatIsAt(aside, asideErr) == AtPath::Other)
        msg += "; could not move it to " + aside + " (" + kindOf(aside) + " is there), starting fresh";
    else if (prefsSystemCalls().rename(path_.c_str(), aside.c_str()) == 0)
        msg += "; kept it as " + aside + ", starting fresh";
    else
        msg += "; could not move it to " + aside + " (" + errnoText(errno) + "), starting fresh";
    logWarning(msg);
}

void PreferenceStore::wrongKind(const std::string& key, const char* held, const char* asked) const {
    if (!warnedKinds_.insert(key).second) return;
    logWarning("prefs: \"" + printableKey(key) + "\"" + (path_.empty() ? "" : " in " + path_) + " holds " + held +
               ", not " + asked + "; it reads as its default");
}

int PreferenceStore::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    wrongKind(key, "a string", "an integer");
    return def;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    wrongKind(key, "an integer", "a string");
    return def;
}

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::setInt(const std::string& key, int v) { values_[key] = v; }

void PreferenceStore::setString(const std::string& key, const std::string& v) { values_[key] = v; }

void PreferenceStore::deleteKey(const std::string& key) { values_.erase(key); }

bool PreferenceStore::dropKeysExcept(const std::function<bool(const std::string&)>& keep, const std::string& who) {
    std::vector<std::string> dropped;
    for (auto it = values_.begin(); it != values_.end();) {
        if (keep(it->first)) {
            ++it;
            continue;
        }
        dropped.push_back(it->first);
        it = values_.erase(it);
    }
    if (dropped.empty()) return false;
    logWarning(who + ": the save held " + std::to_string(dropped.size()) + " key(s) the game does not use (" +
               keyList(dropped) + "); they are dropped");
    return true;
}

// Removing the file needs no free space, where writing an empty one would.
bool PreferenceStore::deleteAll() {
    values_.clear();
    saveAsked_ = false;
    if (blocked_ && !heldElsewhere_ && !refused_) unblocked();
    if (!saving()) return path_.empty();
    int err = 0;
    switch (whatIsAt(path_, err)) {
        case AtPath::Nothing:  // nothing saved yet, or the folder is gone
            onDisk_.clear();
            commitFailed_ = false;
            return true;
        case AtPath::Other:
            return block("could not wipe " + path_ + ": it is " + kindOf(path_) + ", not a regular file");
        case AtPath::Regular:
            break;
    }
    if (prefsSystemCalls().unlink(path_.c_str()) != 0) {
        logWarning("prefs: could not wipe " + path_ + ": " + errnoText(errno) +
                   "; the next start may resume the old game");
        commitFailed_ = true;
        return false;
    }
    onDisk_.clear();
    commitFailed_ = false;
    if (int e = syncFolder(folderOf(path_)))
        logWarning("prefs: wiped " + path_ + ", but could not flush its folder (" + errnoText(e) +
                   "); a power cut now may bring the old game back");
    return true;
}

void PreferenceStore::save() { saveAsked_ = true; }

bool PreferenceStore::commit() {
    if (!saveAsked_) return !commitFailed_ && !blocked_;
    saveAsked_ = false;
    if (blocked_ && !heldElsewhere_ && !refused_) unblocked();
    if (!saving()) return path_.empty();
    if (values_ == onDisk_ && !commitFailed_) return true;

    const std::string tmp = path_ + ".tmp." + std::to_string(::getpid());
    auto fail = [&](int err) {
        logWarning("prefs: could not save " + path_ + ": " + errnoText(err));
        prefsSystemCalls().unlink(tmp.c_str());
        commitFailed_ = true;
        return false;
    };
    int err = 0;
    if (whatIsAt(path_, err) == AtPath::Other)
        return block("could not save " + path_ + ": it is " + kindOf(path_) + ", not a regular file");

    std::string content = contentOf(values_);
    // A file the next start would refuse as oversized must never replace one it reads.
    if (content.size() > kMaxFileBytes && !shedSpareKeys(content)) {
        logWarning("prefs: could not save " + path_ + ": the contents would be larger than " +
                   std::to_string(kMaxFileBytes) + " bytes; the last save stays");
        commitFailed_ = true;
        return false;
    }

    const std::string dir = folderOf(path_);
    if (int e = makeFolders(dir)) return fail(e);

    // O_NOFOLLOW: a link planted at the temporary name is not written through.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return fail(errno);
    if (!writeAll(fd, content) || prefsSystemCalls().fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        return fail(e);
    }
    if (::close(fd) != 0) return fail(errno);
    if (prefsSystemCalls().rename(tmp.c_str(), path_.c_str()) != 0) return fail(errno);
    onDisk_ = values_;
    commitFailed_ = false;
    knowsFile_ = true;

    // The new contents are in place now; only a power cut could still undo
    // the rename before the folder is on disk.
    if (int e = syncFolder(dir))
        logWarning("prefs: saved " + path_ + ", but could not flush its folder (" + errnoText(e) +
                   "); a power cut now may bring the previous save back");
    return true;
}

// Drops spare keys, the largest first, until the contents fit; true when they do.
bool PreferenceStore::shedSpareKeys(std::string& content) {
    if (!spare_) return false;
    std::vector<std::pair<size_t, std::string>> spare;  // size, key
    for (const auto& [key, value] : values_)
        if (spare_(key)) {
            const std::string* s = std::get_if<std::string>(&value);
            spare.emplace_back(key.size() + (s ? s->size() : 11), key);
        }
    std::sort(spare.begin(), spare.end(), std::greater<>());
    std::vector<std::string> dropped;
    for (const auto& [size, key] : spare) {
        if (content.size() <= kMaxFileBytes) break;
        values_.erase(key);
        dropped.push_back(key);
        content = contentOf(values_);
    }
    if (!dropped.empty())
        logWarning("prefs: the save would be larger than " + std::to_string(kMaxFileBytes) + " bytes; " +
                   std::to_string(dropped.size()) + " key(s) kept for another version of the game are dropped (" +
                   keyList(dropped) + ")");
    return content.size() <= kMaxFileBytes;
}

SaveLock::SaveLock(const std::string& savePath) {
    const std::string file = savePath + ".lock";
    if (int e = makeFolders(folderOf(savePath))) {
        why_ = "could not make the folder of " + file + " (" + errnoText(e) + ")";
        return;
    }
    // O_NOFOLLOW and O_NONBLOCK: a link is not followed, a FIFO cannot hang the start.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd_ < 0) {
        why_ = "could not open " + file + " (" + (errno == ELOOP ? "a symbolic link" : errnoText(errno)) + ")";
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        why_ = file + " is " + kindOf(file) + ", not a regular file";
        ::close(fd_);
        fd_ = -1;
        return;
    }
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int e = errno;
        ::close(fd_);
        fd_ = -1;
        if (e == EWOULDBLOCK) {
            state_ = State::Elsewhere;
            return;
        }
        why_ = "could not lock " + file + " (" + errnoText(e) + ")";
        return;
    }
    state_ = State::Held;
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);  // lets go of the lock
}

PreferenceStore& prefs() {
    if (!gPrefs) {
        std::fprintf(stderr, "prefs(): no preference store installed\n");
        std::abort();
    }
    return *gPrefs;
}

void setPrefs(PreferenceStore* p) { gPrefs = p; }

}  // namespace eng
