/*
 * Carries out the operator's commands on a Storage, writing the outcome to the given stream and
 * returning an exit-style code: 0 when done, 1 when the account or version asked for is not there.
 * Records stay packed on their way through the storage and are unpacked only to be shown. Commands
 * that change a record do so by saving a new version stamped with the system clock.
 */
#include "AdminCommands.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "NlDate.h"
#include "PackedRecord.h"
#include "SaveService.h"
#include "platform/codec/Base64.h"
#include "platform/codec/Zlib.h"

namespace server {

using nlohmann::ordered_json;

namespace {

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

// The record's JSON for reading by people; a record that does not unpack is shown as null.
ordered_json Unpacked(const std::string& packed) {
    auto bytes = platform::codec::Base64Decode(packed);
    if (!bytes) return nullptr;
    // Output is capped at 1,048,576 bytes, so a small packed record cannot expand without bound.
    auto text = platform::codec::ZlibInflate(*bytes, 1 << 20);
    if (!text) return nullptr;
    // With exceptions off, bad JSON gives a discarded value, which the next line turns into null.
    auto j = ordered_json::parse(*text, nullptr, false);
    return j.is_discarded() ? ordered_json(nullptr) : j;
}

// Carries the packed text beside the readable form, so a record that does not unpack is still
// exported in full.
ordered_json Version(const StoredRecord& r) {
    return ordered_json{{"seq", r.seq},
                        {"saved_at", IsoUtc(r.savedAt)},
                        {"data", r.data},
                        {"record", Unpacked(r.data)}};
}

}  // namespace

// The value lives in an ordinary record under the shared account, so the history and restore
// commands work on that account too.
int SetVibeLength(Storage& storage, int32_t ms, std::ostream& out) {
    std::string packed = PackRecordJson(SharedVibeRecordJson(ms));
    int64_t seq = storage.Save(std::string(SaveService::kSharedAccount), packed, Now());
    out << "vibe_length set to " << ms << " ms (version " << seq << ")\n";
    return 0;
}

int PrintHistory(Storage& storage, const std::string& account, std::ostream& out) {
    auto versions = storage.History(account);
    if (versions.empty()) {
        out << "no saved records for " << account << "\n";
        return 1;
    }
    for (const auto& v : versions) {
        ordered_json record = Unpacked(v.data);
        // dump() without an indent keeps each version on one line.
        out << v.seq << "  " << IsoUtc(v.savedAt) << "  "
            << (record.is_null() ? std::string("(does not unpack)") : record.dump()) << "\n";
    }
    return 0;
}

// Looks only among the versions History returns. The old data is saved again as a new version
// instead of winding back: restoring 3 while 7 is current leaves 7 alone and adds a later one.
int RestoreVersion(Storage& storage, const std::string& account, int64_t seq, std::ostream& out) {
    for (const auto& v : storage.History(account)) {
        if (v.seq == seq) {
            // Here now is the new version's number, not a time. The packed data is passed on
            // without being unpacked.
            int64_t now = storage.Save(account, v.data, Now());
            out << "restored version " << seq << " of " << account << " as version " << now << "\n";
            return 0;
        }
    }
    out << "no version " << seq << " in the history of " << account << "\n";
    return 1;
}

int ExportAccount(Storage& storage, const std::string& account, std::ostream& out) {
    auto current = storage.Load(account);
    // The current record decides: without one nothing is exported, whatever the history holds.
    if (!current) {
        out << "no saved record for " << account << "\n";
        return 1;
    }
    // Made an array explicitly so that an empty history prints as [] and not null.
    ordered_json history = ordered_json::array();
    for (const auto& v : storage.History(account)) history.push_back(Version(v));
    ordered_json doc{{"account", account}, {"current", Version(*current)}, {"history", history}};
    out << doc.dump(2) << "\n";
    return 0;
}

int DeleteAccount(Storage& storage, const std::string& account, std::ostream& out) {
    // Delete's false means there was nothing to remove, which is reported as a failure.
    if (!storage.Delete(account)) {
        out << "no saved record for " << account << "\n";
        return 1;
    }
    out << "deleted " << account << " and its history\n";
    return 0;
}

int PrintMessageLog(Storage& storage, int64_t limit, std::ostream& out) {
    for (const auto& e : storage.ListLog(limit)) {
        // Each entry is one JSON object on its own line; line breaks inside a message are escaped,
        // so the output can be read line by line.
        out << ordered_json{{"id", e.id},
                            {"logged_at", IsoUtc(e.loggedAt)},
                            {"googleplayid", e.account},
                            {"message", e.message},
                            {"savedata", e.savedata}}
                   .dump()
            << "\n";
    }
    return 0;
}

}  // namespace server
