#pragma once
#include <memory>
#include <optional>
#include <string>

#include "online/scServer.h"

// The game's service calls on its save server. Each call starts its exchange when it is made
// (through Start), and a scheduler task of its own waits for the transport and then runs
// Finished() in the same pass in which the transport's wait task ends: whoever polls NotYet
// from outside the scheduler sees the call's result already applied.
//
//   auto load = Server::LoadByGooglePlay::Start(accountId);
//   ... every frame: if (load->NotYet()) wait; else if (load->Filled()) use SaveData::Instance()
//
// The waiting task holds its own share of the call, so a call runs to its end even when the
// screen that started it is gone.
class Server {
public:
    class AbsService : public std::enable_shared_from_this<AbsService> {
    public:
        virtual ~AbsService() = default;
        AbsService(const AbsService&) = delete;
        AbsService& operator=(const AbsService&) = delete;

        scServer::Send& req() { return *req_; }
        const scServer::Send& req() const { return *req_; }

        // True while the transport's wait task runs.
        bool NotYet() const;
        bool IsFinished() const { return !NotYet(); }
        const Vesk::CoroutineClassPtr& Wait() const { return req_->Wait(); }
        std::optional<scServer::Json> Result() const { return req_->Result(); }
        std::optional<std::string> ResultRaw() const { return req_->ResultRaw(); }
        // The HTTP status once ended; 0 when the server could not be reached.
        long StatusCode() const { return req_->StatusCode(); }

        // Called once, when the transport's wait has ended. The base does nothing.
        virtual void Finished() {}

    protected:
        struct Passkey {};
        AbsService(std::string_view serviceName, scServer::Json parameters);

        // Starts the waiting task; every Start() of a service calls it right after making it.
        template <class T>
        static std::shared_ptr<T> Begin(std::shared_ptr<T> call) {
            call->BeginWaiting();
            return call;
        }

    private:
        void BeginWaiting();
        std::unique_ptr<scServer::Send> req_;
    };

    // Fetches an account's record and fills the process-wide save record from it.
    class LoadByGooglePlay : public AbsService {
    public:
        static std::shared_ptr<LoadByGooglePlay> Start(const std::string& googleplayid);
        LoadByGooglePlay(Passkey, const std::string& googleplayid);
        void Finished() override;
        // True once Finished() has filled the record from the answer.
        bool Filled() const { return filled_; }

    private:
        bool filled_ = false;
    };

    // Stores the given record, packed, under the account. The answer is not read.
    class SaveByGooglePlay : public AbsService {
    public:
        static std::shared_ptr<SaveByGooglePlay> Start(const std::string& googleplayid,
                                                       const class SaveData& record);
        SaveByGooglePlay(Passkey, const std::string& googleplayid, const SaveData& record);
    };

    // A message to the operators' chat, with the packed record (the process-wide one when
    // none is given).
    class SendSlack : public AbsService {
    public:
        static std::shared_ptr<SendSlack> Start(const std::string& googleplayid,
                                                const std::string& message,
                                                const SaveData* record = nullptr);
        SendSlack(Passkey, const std::string& googleplayid, const std::string& message,
                  const SaveData* record);
    };

    // The server's date service; the caller reads the answer.
    class NLDate : public AbsService {
    public:
        static std::shared_ptr<NLDate> Start(const std::string& text);
        NLDate(Passkey, const std::string& text);
    };

    // The account id of the shared record that holds the vibration length for every player.
    static constexpr const char* kVibeLengthAccount = "vibe_length";

    // False when the settings name no save server (an empty or absent address): the game is
    // offline, and nothing that runs on its own (the lobby's fetch) makes a call.
    static bool IsConfigured();
};
