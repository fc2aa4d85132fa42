/*
 * Serves reads and writes from an in-memory map and sends the net effect of changes to the file in
 * batches. Edits record only the key as dirty, and Commit looks up each key's current value when
 * it runs. Flush and FlushWaiting both lead to Commit: the first respects the retry pause, the
 * second ignores it and may block. Without a file, edits are not tracked and both report success.
 */
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <system_error>

#include "engine/prefs/PrefsFile.h"
#include "engine/runtime/Format.h"
#include "engine/runtime/Log.h"

namespace engine {

PrefsStore::PrefsStore() = default;

PrefsStore::~PrefsStore() {
    FlushWaiting(options_.closeWaitMs);
}

bool PrefsStore::Open(const std::filesystem::path& directory, Options options) {
    // Must run before options_ is replaced, so the old file is flushed with the wait it was opened
    // with.
    Close();
    options_ = options;
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        problem_ = "cannot create the data directory " + directory.string() + " (" + ec.message() +
                   "); progress is not saved this run";
        Log::Error("Preferences: " + problem_);
        return false;
    }
    file_ = PrefsFile::Open(
        directory / kFileName, options.busyTimeoutMs,
        [this](std::string key, PrefValue value) {
            // Loaded rows go straight into the map, not through Set, so they do not count as
            // pending changes.
            values_.insert_or_assign(std::move(key), std::move(value));
        },
        problem_);
    // True for a read-only file as well; IsReadOnly tells the two apart.
    return file_ != nullptr;
}

void PrefsStore::Close() {
    // The flush needs the file, the values and the dirty keys, so it comes before they are
    // dropped; changes it cannot save are lost with them.
    FlushWaiting(options_.closeWaitMs);
    file_.reset();
    values_.clear();
    dirty_.clear();
    clearAll_ = false;
    lastFlushFailed_ = false;
    retryDelayMs_ = 0;
    problem_.clear();
}

bool PrefsStore::IsReadOnly() const {
    return file_ && file_->readOnly();
}

std::filesystem::path PrefsStore::FilePath() const {
    return file_ ? file_->path() : std::filesystem::path();
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefValue> PrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

void PrefsStore::MarkDirty(std::string_view key) {
    // Nothing to track without a file: a later Open replaces the contents anyway.
    if (!file_) return;
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

// Does not compare with the old value, so setting an equal one still causes a write.
void PrefsStore::Set(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = std::move(value);
    else
        values_.emplace(std::string(key), std::move(value));
    MarkDirty(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // The key is marked though it has left values_; that absence is what Commit turns into a
    // delete.
    MarkDirty(key);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    // The wipe covers earlier edits; keys set after this are marked again and written once the
    // rows are deleted.
    dirty_.clear();
    if (file_) clearAll_ = true;
}

bool PrefsStore::Flush() {
    if (!file_ || !HasPendingChanges()) return true;
    if (file_->readOnly()) return false;  // said once when the file was opened
    if (retryDelayMs_ > 0 && std::chrono::steady_clock::now() < retryAt_) return false;
    return Commit();
}

// Tries once with the normal timeout, and only if that fails raises it to waitMs for a second try.
// The normal timeout is then restored so that later frame flushes do not block.
bool PrefsStore::FlushWaiting(int waitMs) {
    if (!file_ || !HasPendingChanges()) return true;
    if (file_->readOnly()) {
        Log::Error("Preferences: changes of this run were not saved (" + problem_ + ")");
        return false;
    }
    if (Commit()) return true;
    // Busy or full: say that the game waits, then give the other program its time.
    Log::Warning("Preferences: waiting up to " +
                 FloatToString(static_cast<float>(waitMs) / 1000.0f) + " s to save (" + problem_ +
                 ")");
    file_->SetBusyTimeout(waitMs);
    bool ok = Commit();
    file_->SetBusyTimeout(options_.busyTimeoutMs);
    if (!ok) Log::Error("Preferences: the last changes could not be saved (" + problem_ + ")");
    return ok;
}

bool PrefsStore::Commit() {
    std::vector<PrefsFile::Change> changes;
    changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        // The pointers refer into dirty_ and values_, so neither may change until file_->Commit
        // returns.
        changes.push_back({&key, it != values_.end() ? &it->second : nullptr});
    }
    std::string error;
    PrefsFile::Failure failure = PrefsFile::Failure::None;
    if (!file_->Commit(clearAll_, changes, error, &failure)) {
        // Keep everything pending and try again after a pause that grows while it fails, so a
        // locked or full store costs the frames nothing; say so once per failing streak.
        if (!lastFlushFailed_)
            Log::Error("Saving preferences failed: " + error + "; trying again shortly");
        lastFlushFailed_ = true;
        problem_ = error;
        // With the default options the pause runs 50, 100, 200, 400, 800, then stays at 1000 ms.
        retryDelayMs_ = retryDelayMs_ == 0 ? options_.retryFirstMs
                                           : std::min(retryDelayMs_ * 2, options_.retryMaxMs);
        retryAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(retryDelayMs_);
        return false;
    }
    // The problem text is cleared only after a failing streak, so a message left by Open survives
    // ordinary commits.
    if (lastFlushFailed_) {
        Log::Info("Preferences saved to " + file_->path().string() + " again");
        problem_.clear();
    }
    lastFlushFailed_ = false;
    retryDelayMs_ = 0;
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace engine
