// The smallest cpp-httplib server that answers like the save server: a fixed JSON object for
// every POST /. Measures the library alone. Usage: server-probe-httplib PORT [POOL_THREADS]
#include <httplib.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    httplib::Server s;
    size_t threads = argc > 2 ? static_cast<size_t>(std::atoi(argv[2])) : 64;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s.set_keep_alive_max_count(1000000);
    s.set_tcp_nodelay(true);
    s.Post("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"message":{}})", "application/json");
    });
    return s.listen("127.0.0.1", std::atoi(argv[1])) ? 0 : 1;
}
