/*
 * Builds the JSON requests for the shared boards and turns the answers into checked values. Each
 * call's Start creates a shared object and passes it to Begin; the constructor supplies the call's
 * name and parameters, and Finished reads the answer. Finished first asks Message for the answer's
 * payload and gives up if there is none, which leaves Ok() false. The small readers return an
 * empty text, zero or no value for a missing or wrongly typed field, so results should be used
 * only once Ok() is true.
 */
#include "online/BoardServer.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "platform/codec/Base64.h"

using Json = scServer::Json;

namespace {

// The answer's "message" object, when the exchange succeeded and it has one.
const Json* Message(const Server::AbsService& call, std::optional<Json>& holder) {
    if (call.StatusCode() != 200) return nullptr;
    // The returned pointer points into holder, so the caller has to keep holder alive while it
    // reads the message. That is why every Finished declares its own answer first.
    holder = call.Result();
    if (!holder || !holder->is_object()) return nullptr;
    auto it = holder->find("message");
    if (it == holder->end() || !it->is_object()) return nullptr;
    return &*it;
}

// A field of another type is treated like a missing one; both give an empty text.
std::string TextOf(const Json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads a whole number only if it fits T, and never narrows it silently: a rank of 3000000000
// exceeds the range of a 32-bit int and gives no value. A number written as 3.0 is not an integer
// here either.
template <class T>
std::optional<T> IntegerOf(const Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_number_integer()) return std::nullopt;
    // Large seeds need this branch: a value above the int64_t maximum can be read whole only as
    // unsigned.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(v);
    }
    auto v = it->get<int64_t>();
    // For T = uint64_t the lower bound is 0, so -1 is rejected. The upper bound is compared as
    // unsigned and only for positive values, because the uint64_t maximum cast to int64_t would
    // become -1 and reject everything.
    if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
        (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        return std::nullopt;
    return static_cast<T>(v);
}

// Missing, non-numeric, negative and non-finite heights all become 0, so a 0 does not tell whether
// the server sent one.
double HeightOf(const Json& j) {
    auto it = j.find("height");
    if (it == j.end() || !it->is_number()) return 0;
    double h = it->get<double>();
    return std::isfinite(h) && h >= 0 ? h : 0;
}

std::optional<BoardServer::Entry> EntryOf(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    BoardServer::Entry e;
    auto rank = IntegerOf<int>(j, "rank");
    // The rank is the one field a row can't do without; the others fall back to empty, 0 or false.
    if (!rank || *rank < 1) return std::nullopt;
    e.rank = *rank;
    // A name is what another player typed: keep it short whatever the server let through.
    e.name = TextOf(j, "name").substr(0, 64);
    e.height = HeightOf(j);
    e.heightMm = IntegerOf<int64_t>(j, "height_mm").value_or(0);
    e.when = TextOf(j, "when").substr(0, 32);
    auto me = j.find("me");
    // Only a real JSON true marks the player's own row; 1 or "true" does not.
    e.me = me != j.end() && me->is_boolean() && me->get<bool>();
    return e;
}

}  // namespace

BoardServer::Outcome BoardServer::OutcomeOf(long status) {
    if (status == 200) return Outcome::Done;
    // A refused run stays refused however often it is sent; a signed-out player, a busy or
    // unreachable server may take it later.
    if (status == 400 || status == 403 || status == 404 || status == 409 || status == 413) {
        return Outcome::Refused;
    }
    // Any status not listed above lands here, so an unexpected one keeps the run instead of
    // dropping it.
    return Outcome::TryAgain;
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<BoardServer::RunStart> BoardServer::RunStart::Start(const std::string& googleplayid,
                                                                    const std::string& board) {
    // make_shared needs a public constructor, which is why it takes a Passkey. Begin is called
    // here and not in the constructor, because it needs the finished shared object.
    return Begin(std::make_shared<RunStart>(Passkey{}, googleplayid, board));
}

BoardServer::RunStart::RunStart(Passkey, const std::string& googleplayid, const std::string& board)
    : AbsService("RunStart", Json{{"googleplayid", googleplayid}, {"board", board}}) {}

void BoardServer::RunStart::Finished() {
    std::optional<Json> answer;
    const Json* m = Message(*this, answer);
    if (!m) return;
    ticket_ = TextOf(*m, "ticket");
    board_ = TextOf(*m, "board");
    day_ = TextOf(*m, "day");
    auto seed = IntegerOf<uint64_t>(*m, "seed");
    // A run needs both a seed and a ticket of 1 to 128 bytes; board and day may be empty. The test
    // is whether a seed was read, not its value, so a seed of 0 is accepted.
    ok_ = seed && !ticket_.empty() && ticket_.size() <= 128;
    if (ok_) seed_ = *seed;
}

std::shared_ptr<BoardServer::SubmitRun> BoardServer::SubmitRun::Start(
    const std::string& googleplayid, const std::string& ticket,
    const std::vector<uint8_t>& replay) {
    return Begin(std::make_shared<SubmitRun>(Passkey{}, googleplayid, ticket, replay));
}

// The replay is binary and JSON strings carry text, so it is sent as Base64.
BoardServer::SubmitRun::SubmitRun(Passkey, const std::string& googleplayid,
                                  const std::string& ticket, const std::vector<uint8_t>& replay)
    : AbsService(
          "SubmitRun",
          Json{{"googleplayid", googleplayid},
               {"ticket", ticket},
               {"replay", platform::codec::Base64Encode(std::string_view(
                              reinterpret_cast<const char*>(replay.data()), replay.size()))}}) {}

void BoardServer::SubmitRun::Finished() {
    std::optional<Json> answer;
    const Json* m = Message(*this, answer);
    if (!m) return;
    // A 200 answer with a message object is enough. Height and rank don't affect success; a rank
    // of 0 means no usable rank came back.
    ok_ = true;
    height_ = HeightOf(*m);
    rank_ = IntegerOf<int>(*m, "rank").value_or(0);
}

std::shared_ptr<BoardServer::GetBoard> BoardServer::GetBoard::Start(
    const std::string& board, int limit, const std::string& googleplayid) {
    return Begin(std::make_shared<GetBoard>(Passkey{}, board, limit, googleplayid));
}

// The parameters are built in a lambda because the base class needs them before the constructor
// body runs. An empty player id is left out of the request.
BoardServer::GetBoard::GetBoard(Passkey, const std::string& board, int limit,
                                const std::string& googleplayid)
    : AbsService("GetBoard", [&] {
          Json p{{"board", board}, {"limit", limit}};
          if (!googleplayid.empty()) p["googleplayid"] = googleplayid;
          return p;
      }()) {}

void BoardServer::GetBoard::Finished() {
    std::optional<Json> answer;
    const Json* m = Message(*this, answer);
    if (!m) return;
    auto entries = m->find("entries");
    // The array is required but may be empty: a board without runs is still a good answer.
    if (entries == m->end() || !entries->is_array()) return;
    for (const Json& j : *entries) {
        // The limit counts accepted rows, whatever number was requested. Rows that EntryOf rejects
        // are skipped without failing the whole board.
        if (entries_.size() >= 100) break;
        if (auto e = EntryOf(j)) entries_.push_back(std::move(*e));
    }
    // The own row stays empty when it is absent or has no valid rank.
    if (auto me = m->find("me"); me != m->end()) me_ = EntryOf(*me);
    period_ = TextOf(*m, "period").substr(0, 16);
    ok_ = true;
}

std::shared_ptr<BoardServer::GetGhost> BoardServer::GetGhost::Start(const std::string& board,
                                                                    int rank,
                                                                    const std::string& period) {
    return Begin(std::make_shared<GetGhost>(Passkey{}, board, rank, period));
}

// An empty period is left out of the request, not sent as an empty text.
BoardServer::GetGhost::GetGhost(Passkey, const std::string& board, int rank,
                                const std::string& period)
    : AbsService("GetGhost", [&] {
          Json p{{"board", board}, {"rank", rank}};
          if (!period.empty()) p["period"] = period;
          return p;
      }()) {}

void BoardServer::GetGhost::Finished() {
    std::optional<Json> answer;
    const Json* m = Message(*this, answer);
    if (!m) return;
    auto bytes = platform::codec::Base64Decode(TextOf(*m, "replay"));
    // A missing "replay" reaches the decoder as an empty text, so failed decoding and an empty
    // result are both turned away.
    if (!bytes || bytes->empty()) {
        engine::LogWarning("The board's ghost was not a replay");
        return;
    }
    // Only the Base64 layer has been checked at this point, not whether the bytes form a playable
    // run.
    replay_.assign(bytes->begin(), bytes->end());
    name_ = TextOf(*m, "name").substr(0, 64);
    ok_ = true;
}

std::shared_ptr<BoardServer::SetName> BoardServer::SetName::Start(const std::string& googleplayid,
                                                                  const std::string& name) {
    return Begin(std::make_shared<SetName>(Passkey{}, googleplayid, name));
}

// The name is kept so that Finished can compare it with the answer.
BoardServer::SetName::SetName(Passkey, const std::string& googleplayid, const std::string& name)
    : AbsService("SetName", Json{{"googleplayid", googleplayid}, {"name", name}}), sent_(name) {}

void BoardServer::SetName::Finished() {
    std::optional<Json> answer;
    const Json* message = Message(*this, answer);
    // The comparison is exact: if "Ann " was sent and "Ann" comes back, Ok() stays false.
    ok_ = message && TextOf(*message, "name") == sent_;
}
