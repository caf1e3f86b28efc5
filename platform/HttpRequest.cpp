#include "platform/HttpRequest.h"

#include <curl/curl.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Strings.h"
#include "platform/System.h"

namespace {

// libcurl is opened at the first request, not with the program: it and the libraries it brings
// (TLS, Kerberos, LDAP, SSH; about 4 MB resident) serve only the online parts, which most runs
// never use. The calls the client makes, each named as libcurl names it without "curl_": a call
// added here is a member of CurlCalls and looked up when the library is opened.
#define QUILTORA_CURL_CALLS(X) \
    X(global_init)             \
    X(easy_init)               \
    X(easy_cleanup)            \
    X(easy_setopt)             \
    X(easy_getinfo)            \
    X(easy_strerror)           \
    X(free)                    \
    X(url)                     \
    X(url_cleanup)             \
    X(url_get)                 \
    X(url_set)                 \
    X(multi_init)              \
    X(multi_cleanup)           \
    X(multi_add_handle)        \
    X(multi_remove_handle)     \
    X(multi_perform)           \
    X(multi_info_read)         \
    X(multi_poll)

struct CurlCalls {
// (The argument is a name: a member's, and pasted into libcurl's.)
#define QUILTORA_CURL_MEMBER(name) decltype(&curl_##name) name = nullptr;  // NOLINT(bugprone-macro-parentheses)
    QUILTORA_CURL_CALLS(QUILTORA_CURL_MEMBER)
#undef QUILTORA_CURL_MEMBER
};

// The library's calls with its global set-up done, or null when it cannot be opened, lacks a
// call or cannot be set up; `why` says why. Once for the process, from the first caller
// (libcurl's global set-up is not itself safe to run on two threads at once: the static's
// initialisation is).
const CurlCalls* Curl(std::string* why = nullptr) {
    static std::string failure;
    static const CurlCalls* calls = []() -> const CurlCalls* {
        static CurlCalls c;
#define QUILTORA_CURL_FIND(name) LibraryCall("curl_" #name, c.name),
#define QUILTORA_CURL_FOUND(name) || !c.name
        // (Each found is checked again: the analysers cannot see OpenLibrary fill them.)
        if (!OpenLibrary("libcurl.so.4", {QUILTORA_CURL_CALLS(QUILTORA_CURL_FIND)}, failure)
                QUILTORA_CURL_CALLS(QUILTORA_CURL_FOUND))
            return nullptr;
#undef QUILTORA_CURL_FOUND
#undef QUILTORA_CURL_FIND
        if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = "libcurl's global set-up failed";
            return nullptr;
        }
        return &c;
    }();
    if (!calls && why) *why = failure;
    return calls;
}

struct Request {
    int id = 0;
    CURL* easy = nullptr;
    std::FILE* file = nullptr;
    std::string filePath;
    int64_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    THttpResult result;
    THttpCallback done;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

struct Multi {
    CURLM* handle = nullptr;
    int hookId = 0;
    int nextId = 1;
    std::map<int, std::unique_ptr<Request>> running;
    // Requests that failed before any transfer: delivered on the next poll.
    std::vector<std::unique_ptr<Request>> failed;
    bool polling = false;
};

Multi& State() {
    static Multi multi;
    return multi;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Request*>(user);
    const size_t n = size * count;
    if (r->result.bytes + static_cast<int64_t>(n) > r->maxBytes) {
        r->tooLarge = true;
        return 0;  // aborts the transfer
    }
    if (r->file) {
        if (std::fwrite(data, 1, n, r->file) != n) {
            r->writeFailed = true;
            return 0;
        }
    } else {
        r->result.body.append(data, n);
    }
    r->result.bytes += static_cast<int64_t>(n);
    return n;
}

void CloseFile(Request& r, bool keep) {
    if (r.file) {
        if (std::fclose(r.file) != 0) {
            r.writeFailed = true;
            keep = false;
        }
        r.file = nullptr;
    }
    if (!keep && !r.filePath.empty()) DeleteFile(r.filePath);
}

void FreeEasy(Request& r) {
    if (!r.easy) return;
    if (State().handle) Curl()->multi_remove_handle(State().handle, r.easy);
    Curl()->easy_cleanup(r.easy);
    r.easy = nullptr;
}

// Why a request could not start: the HTTP client's own failure, with libcurl's reason when it
// could not be opened.
std::string CannotStart() {
    std::string why;
    return Curl(&why) ? "the HTTP client could not start" : "the HTTP client could not start: " + why;
}

bool EnsureMulti() {
    Multi& m = State();
    // The hook first: even a request that cannot start is delivered by the next poll.
    if (m.hookId == 0) m.hookId = AddPollHook(&PollHttpRequests);
    if (m.handle) return true;
    if (!Curl()) return false;
    m.handle = Curl()->multi_init();
    return m.handle != nullptr;
}

// The host of an address as libcurl reads it ("" when it reads none, or cannot be opened).
std::string HostOf(const std::string& url) {
    std::string host;
    const CurlCalls* curl = Curl();
    CURLU* u = curl ? curl->url() : nullptr;
    if (!u) return host;
    if (curl->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl->url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) host = part;
        curl->free(part);
    }
    curl->url_cleanup(u);
    return host;
}

// Checks the address, opens the body's file and makes the transfer's handle with every bound
// set; false with the reason when the request cannot start.
bool StartTransfer(Request& r, const std::string& url, const THttpOptions& options, std::string& why) {
    r.maxBytes = options.maxBytes;
    if (!IsHttpAddress(url)) {
        why = "not an http or https address: " + url;
        return false;
    }
    const std::string host = HostOf(url);
    if (IsReservedInvalidHost(host)) {
        why = "Could not resolve host: " + host;
        return false;
    }
    if (!options.toFile.empty()) {
        r.filePath = options.toFile;
        r.file = std::fopen(options.toFile.c_str(), "wb");
        if (!r.file) {
            why = "cannot write " + options.toFile;
            return false;
        }
    }
    const CurlCalls& curl = *Curl();  // open: both callers start a transfer only once it is
    r.easy = curl.easy_init();
    if (!r.easy) {
        CloseFile(r, false);
        why = CannotStart();
        return false;
    }
    CURL* e = r.easy;
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // A transfer given up or cancelled while its name is being looked up does not wait for the
    // lookup: libcurl's resolver thread is left to end on its own (it frees what it holds), so
    // quitting never waits on a slow name server.
    curl.easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
    // Idle time-out: fewer than one byte a second for the whole period fails the transfer.
    curl.easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl.easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>((options.idleTimeoutMs + 999) / 1000));
    if (options.totalTimeoutMs > 0) curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer);
    curl.easy_setopt(e, CURLOPT_PRIVATE, &r);
    curl.easy_setopt(e, CURLOPT_USERAGENT, "Quiltora");
    return true;
}

// The outcome of a transfer that ended with `code`: status, error, the handle freed and the
// body's file closed (kept only when the transfer succeeded and the file was written whole).
void EndTransfer(Request& r, CURLcode code) {
    long status = 0;
    Curl()->easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &status);
    r.result.status = static_cast<int>(status);
    r.result.ok = code == CURLE_OK;
    if (!r.result.ok) {
        if (r.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            r.result.error = "the reply is larger than " + IntToString(r.maxBytes) + " bytes";
        else if (r.writeFailed) r.result.error = "cannot write " + r.filePath;
        else r.result.error = r.errorBuffer[0] ? std::string(r.errorBuffer) : Curl()->easy_strerror(code);
    }
    Curl()->easy_cleanup(r.easy);
    r.easy = nullptr;
    CloseFile(r, r.result.ok);
    if (r.result.ok && r.writeFailed) {
        // The file could not be completed (its last bytes could not be written out).
        r.result.ok = false;
        r.result.error = "cannot write " + r.filePath;
    }
    if (!r.result.ok) r.result.body.clear();
}

// Hands a request that cannot start to the next poll.
int FailLater(std::unique_ptr<Request> r, const std::string& why) {
    r->result.error = why;
    const int id = r->id;
    State().failed.push_back(std::move(r));
    return id;
}

}  // namespace

bool IsReservedInvalidHost(const std::string& host) {
    std::string h = Lower(host);
    while (!h.empty() && h.back() == '.') h.pop_back();
    return h == "invalid" || EndsWith(h, ".invalid");
}

bool IsHttpAddress(const std::string& url) {
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7F) return false;  // no blanks or control characters anywhere
    if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://")) return false;
    // The host follows the "//" at once ("https:///x" names none).
    const size_t afterSlashes = url.find("//") + 2;
    if (afterSlashes >= url.size() || url[afterSlashes] == '/') return false;
    return !HostOf(url).empty();
}

int HttpGet(const std::string& url, const THttpOptions& options, THttpCallback done) {
    Multi& m = State();
    auto r = std::make_unique<Request>();
    r->id = m.nextId++;
    r->done = std::move(done);
    if (!EnsureMulti()) return FailLater(std::move(r), CannotStart());
    std::string why;
    if (!StartTransfer(*r, url, options, why)) return FailLater(std::move(r), why);
    if (Curl()->multi_add_handle(m.handle, r->easy) != CURLM_OK) {
        Curl()->easy_cleanup(r->easy);
        r->easy = nullptr;
        CloseFile(*r, false);
        return FailLater(std::move(r), CannotStart());
    }
    const int id = r->id;
    m.running[id] = std::move(r);
    return id;
}

THttpResult HttpGetBlocking(const std::string& url, const THttpOptions& options,
                            const std::function<bool()>& keepGoing) {
    Request r;
    std::string why;
    CURLM* multi = nullptr;
    if (!Curl() || !(multi = Curl()->multi_init())) {
        r.result.error = CannotStart();
        return r.result;
    }
    if (!StartTransfer(r, url, options, why)) {
        Curl()->multi_cleanup(multi);
        r.result.error = why;
        return r.result;
    }
    bool given_up = false;
    CURLcode code = CURLE_OK;
    if (Curl()->multi_add_handle(multi, r.easy) != CURLM_OK) {
        code = CURLE_FAILED_INIT;
    } else {
        for (;;) {
            int active = 0;
            Curl()->multi_perform(multi, &active);
            int left = 0;
            CURLMsg* msg = Curl()->multi_info_read(multi, &left);
            if (msg && msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                break;
            }
            if (keepGoing && !keepGoing()) {
                given_up = true;
                break;
            }
            // Short waits, so a caller that gives up is heard at once.
            Curl()->multi_poll(multi, nullptr, 0, 50, nullptr);
        }
        Curl()->multi_remove_handle(multi, r.easy);
    }
    if (given_up) {
        Curl()->easy_cleanup(r.easy);
        r.easy = nullptr;
        CloseFile(r, false);
        Curl()->multi_cleanup(multi);
        r.result.error = "the transfer was given up";
        return r.result;
    }
    EndTransfer(r, code);
    Curl()->multi_cleanup(multi);
    return r.result;
}

void CancelHttpRequest(int id) {
    Multi& m = State();
    auto it = m.running.find(id);
    if (it != m.running.end()) {
        std::unique_ptr<Request> r = std::move(it->second);
        m.running.erase(it);
        FreeEasy(*r);
        CloseFile(*r, false);
        return;
    }
    std::erase_if(m.failed, [id](const std::unique_ptr<Request>& r) { return r->id == id; });
}

int HttpRequestsPending() {
    const Multi& m = State();
    return static_cast<int>(m.running.size() + m.failed.size());
}

void PollHttpRequests() {
    Multi& m = State();
    if (m.polling) return;
    if (m.running.empty() && m.failed.empty()) return;
    m.polling = true;
    std::vector<std::unique_ptr<Request>> finished = std::move(m.failed);
    m.failed.clear();
    if (m.handle && !m.running.empty()) {
        int active = 0;
        Curl()->multi_perform(m.handle, &active);
        int left = 0;
        while (CURLMsg* msg = Curl()->multi_info_read(m.handle, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Request* raw = nullptr;
            Curl()->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            if (!raw) continue;
            auto it = m.running.find(raw->id);
            if (it == m.running.end()) continue;
            std::unique_ptr<Request> r = std::move(it->second);
            m.running.erase(it);
            Curl()->multi_remove_handle(m.handle, r->easy);
            EndTransfer(*r, msg->data.result);
            finished.push_back(std::move(r));
        }
    }
    // Callbacks may start or cancel requests: they run once the bookkeeping above is done.
    // Every one is closed already: EndTransfer closed its file and emptied a failed body, and
    // one that never started has neither.
    for (auto& r : finished)
        if (r->done) r->done(r->result);
    m.polling = false;
}

void ResetHttpRequests() {
    Multi& m = State();
    for (auto& [id, r] : m.running) {
        FreeEasy(*r);
        CloseFile(*r, false);
    }
    m.running.clear();
    for (auto& r : m.failed) CloseFile(*r, false);
    m.failed.clear();
}
