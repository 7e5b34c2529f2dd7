/*
 * Makes the game's calls to its save server and, for a load, applies the answer to the
 * process-wide save record. A Start builds the call object, whose constructor hands the service
 * name and parameters to the transport, and then Begin puts a waiting task on the scheduler. That
 * task runs Finished() after the transport's wait; only the load overrides it, and the other calls
 * leave their answers to be read through Result().
 */
#include "online/Server.h"

#include "engine/Log.h"
#include "online/JsonWriter.h"
#include "online/SaveData.h"
#include "platform/OnlineSettings.h"
#include "runtime/Util.h"
#include "runtime/scCoroutine.h"

using Json = scServer::Json;

namespace {

// Holds the call until the transport has ended, then lets it read its answer. Resuming on the
// wait task itself (not polling NotYet) is what puts Finished() in the same scheduler pass.
Vesk::Routine WaitThenFinish(std::shared_ptr<Server::AbsService> call) {
    co_yield call->Wait();
    call->Finished();
}

// LoadByGooglePlay::Finished undoes this packing with UnzipString, so the two must change
// together.
std::string PackedRecord(const SaveData& record) {
    return Vesk::Util::ZipString(record.TotalFieldInfoUnzippedJson());
}

}  // namespace

// Making the Send already starts the exchange, before BeginWaiting has put the waiting task on the
// scheduler.
Server::AbsService::AbsService(std::string_view serviceName, Json parameters)
    : req_(std::make_unique<scServer::Send>(serviceName, std::move(parameters))) {}

// A null wait task counts as ended, so a polling caller does not hang on it.
bool Server::AbsService::NotYet() const {
    const auto& wait = req_->Wait();
    return wait && wait->IsRunning();
}

// shared_from_this needs a shared_ptr that already owns the call, so this cannot move into the
// constructor; Begin runs it after make_shared.
void Server::AbsService::BeginWaiting() {
    Vesk::scCoroutine::Instance()->Begin(
        WaitThenFinish(shared_from_this()).Describe("Server.AbsService.Wait"), 0);
}

// The calls do not ask this themselves: one made without an address sends nothing and ends without
// an answer.
bool Server::IsConfigured() {
    return !platform::OnlineSettings::Current().saveServerUrl.empty();
}

// ---------------------------------------------------------------------------------------------

std::shared_ptr<Server::LoadByGooglePlay> Server::LoadByGooglePlay::Start(
    const std::string& googleplayid) {
    return Begin(std::make_shared<LoadByGooglePlay>(Passkey{}, googleplayid));
}

Server::LoadByGooglePlay::LoadByGooglePlay(Passkey, const std::string& googleplayid)
    : AbsService("LoadByGooglePlay", Json{{"googleplayid", googleplayid}}) {}

void Server::LoadByGooglePlay::Finished() {
    engine::Log("read_finished!");
    auto answer = Result();
    // A failed exchange and a reply that is not a JSON object both end here, with filled_ still
    // false and the save record untouched.
    if (!answer) return;
    auto message = answer->find("message");
    if (message == answer->end() || !message->is_object()) return;
    auto data = message->find("data");
    // get_ref throws on a value of another type, so the string check has to come first.
    if (data == message->end() || !data->is_string()) return;
    engine::Log(JsonWriter::Excerpt(*message));
    // filled_ takes the outcome of the insert, not the mere arrival of an answer.
    filled_ = SaveData::Instance().InsertDataFromUnzippedJson(
        Vesk::Util::UnzipString(data->get_ref<const std::string&>()));
}

std::shared_ptr<Server::SaveByGooglePlay> Server::SaveByGooglePlay::Start(
    const std::string& googleplayid, const SaveData& record) {
    return Begin(std::make_shared<SaveByGooglePlay>(Passkey{}, googleplayid, record));
}

// The record is packed while the parameters are built, so changes made to it after Start are not
// in this request.
Server::SaveByGooglePlay::SaveByGooglePlay(Passkey, const std::string& googleplayid,
                                           const SaveData& record)
    : AbsService("SaveByGooglePlay",
                 Json{{"googleplayid", googleplayid}, {"data", PackedRecord(record)}}) {}

std::shared_ptr<Server::SendSlack> Server::SendSlack::Start(const std::string& googleplayid,
                                                            const std::string& message,
                                                            const SaveData* record) {
    return Begin(std::make_shared<SendSlack>(Passkey{}, googleplayid, message, record));
}

// record is read only during construction, so the pointer need not outlive Start.
Server::SendSlack::SendSlack(Passkey, const std::string& googleplayid, const std::string& message,
                             const SaveData* record)
    : AbsService("SlackLogger",
                 Json{{"googleplayid", googleplayid},
                      {"message", message},
                      {"savedata", PackedRecord(record ? *record : SaveData::Instance())}}) {}

std::shared_ptr<Server::NLDate> Server::NLDate::Start(const std::string& text) {
    return Begin(std::make_shared<NLDate>(Passkey{}, text));
}

// The parameter is a bare JSON string, not an object. The parentheses matter: braces could wrap
// the text in a one-element array.
Server::NLDate::NLDate(Passkey, const std::string& text) : AbsService("nldate", Json(text)) {}
