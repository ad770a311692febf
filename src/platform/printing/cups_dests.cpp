// The CUPS side of printing: the server's destinations, their default paper,
// and jobs sent to them.
#include <cups/cups.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "core/trace.h"
#include "printing/destinations.h"
#include "win16.h"

namespace w16::printing {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a request may wait for the server; one that does not answer
// by then is taken for no server.
constexpr auto kRequestLimit = std::chrono::seconds(3);
// How often the window and the end of the program are looked at meanwhile.
constexpr auto kLookEvery = std::chrono::milliseconds(20);
constexpr int kConnectMs = 3000;

// The close box or the end of the process asked for; looking also takes the
// window's input, which keeps the window painted.
bool leavingAsked() {
    MSG asked;
    return PeekMessage(&asked, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) ||
           PeekMessage(&asked, nullptr, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
}

// A connection to the print server. Each request runs on a thread of its own
// while the window keeps answering; one that has not ended within the limit,
// or when the program is to end, has its connection shut, and the server is
// then taken for none.
class Server {
public:
    Server() = default;
    ~Server() {
        if (http_) httpClose(http_);
        if (gaveUp_) trace::line(std::string("print-server-unanswered ") + cupsServer() + ": " + gaveUp_.load());
    }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // Runs request(http), connecting first when it has not; false when it
    // was not run or was given up.
    template <class Request> bool ask(Request &&request) {
        if (gaveUp_ || leavingAsked()) return false;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            if (!http_) http_ = connect();
            if (http_) request(http_.load());
            done = true;
        });
        const Clock::time_point until = Clock::now() + kRequestLimit;
        while (!done) {
            std::this_thread::sleep_for(kLookEvery);
            if (!gaveUp_ && leavingAsked()) gaveUp_ = "the program is ending";
            else if (!gaveUp_ && Clock::now() >= until) gaveUp_ = "no answer in time";
            if (!gaveUp_) continue;
            cancel_ = 1;
            if (http_t *http = http_) httpShutdown(http); // again for a connection the request makes anew
        }
        worker.join();
        return http_ && !gaveUp_;
    }

private:
    http_t *connect() {
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs,
                                    &cancel_);
        if (http) httpSetTimeout(http, 1, keepWaiting, this);
        return http;
    }
    static int keepWaiting(http_t *, void *self) { return static_cast<Server *>(self)->gaveUp_ ? 0 : 1; }

    std::atomic<http_t *> http_ = nullptr;
    int cancel_ = 0;                             // set to stop a connection being made
    std::atomic<const char *> gaveUp_ = nullptr; // why a request was given up
};

struct DestList {
    cups_dest_t *dests = nullptr;
    int count = 0;
    explicit DestList(Server &server) {
        server.ask([&](http_t *http) { count = cupsGetDests2(http, &dests); });
    }
    ~DestList() { cupsFreeDests(count, dests); }
    DestList(const DestList &) = delete;
    DestList &operator=(const DestList &) = delete;
};

} // namespace

std::vector<Destination> destinations() {
    std::vector<Destination> out;
    Server server;
    DestList list(server);
    for (int i = 0; i < list.count; ++i) {
        const cups_dest_t &d = list.dests[i];
        if (d.instance || !d.name) continue; // instances are the same queue with other options
        Destination dest;
        dest.name = d.name;
        if (d.is_default) out.insert(out.begin(), dest);
        else out.push_back(dest);
    }
    Destination pdf;
    pdf.name = kPdfFile;
    pdf.pdfFile = true;
    out.push_back(pdf);
    return out;
}

Paper paperFor(const Destination &dest) {
    if (dest.pdfFile) return localePaper();
    Server server;
    DestList list(server);
    cups_dest_t *d = cupsGetDest(dest.name.c_str(), nullptr, list.count, list.dests);
    if (!d) return localePaper();
    Paper paper = localePaper();
    cups_size_t size{};
    int found = 0;
    server.ask([&](http_t *http) {
        if (cups_dinfo_t *info = cupsCopyDestInfo(http, d)) {
            found = cupsGetDestMediaDefault(http, d, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
            cupsFreeDestInfo(info);
        }
    });
    if (found && size.width > 0 && size.length > 0) {
        // CUPS measures in hundredths of a millimetre.
        paper.width = size.width / 100.0;
        paper.height = size.length / 100.0;
        paper.left = size.left / 100.0;
        paper.right = size.right / 100.0;
        paper.top = size.top / 100.0;
        paper.bottom = size.bottom / 100.0;
    }
    return paper;
}

int sendToCups(const std::string &dest, const std::string &file, const std::string &title, int copies,
               std::string &error) {
    Server server;
    int job = 0;
    bool answered = server.ask([&](http_t *http) {
        cups_option_t *options = nullptr;
        int nOptions = cupsAddOption("copies", std::to_string(copies).c_str(), 0, &options);
        job = cupsPrintFile2(http, dest.c_str(), file.c_str(), title.c_str(), nOptions, options);
        cupsFreeOptions(nOptions, options);
        const char *why = cupsLastErrorString(); // the asking thread's own
        if (job <= 0) error = why && *why ? why : "the server refused the job";
    });
    if (!answered) error = "the print server does not answer";
    return answered && job > 0 ? job : 0;
}

} // namespace w16::printing
