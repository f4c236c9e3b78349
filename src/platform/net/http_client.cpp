// The HTTP client over libcurl.
#include "platform/net/http_client.h"

#include <curl/curl.h>

namespace net {
namespace {

constexpr const char* kUserAgent = "Vellumax update check";

// Collects the answer, refusing it once it grows past the limit.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& response = *static_cast<std::string*>(target);
    std::size_t bytes = size * count;
    if (response.size() + bytes > HttpClient::maxResponseBytes) return 0;
    response.append(data, bytes);
    return bytes;
}

// The library is set up once for the process, before any handle exists.
void initialiseOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

}  // namespace

struct HttpClient::Handle {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    ~Handle() {
        curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() { close(); }

bool HttpClient::open() {
    close();
    initialiseOnce();
    auto handle = std::make_unique<Handle>();
    handle->curl = curl_easy_init();
    if (!handle->curl) return false;
    CURL* curl = handle->curl;
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // The scheme of the address decides the connection; nothing else may be spoken and no
    // redirect may lead elsewhere.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // An error status is a failure, not a document.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // The check blocks its dialog: an unanswering server must not hold it for long.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response_);
    handle->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handle->headers);
    handle_ = std::move(handle);
    return true;
}

bool HttpClient::request(std::string_view address, const char* body, std::size_t bodyLength) {
    response_.clear();
    if (!handle_) {
        lastError_ = CURLE_FAILED_INIT;
        return false;
    }
    CURL* curl = handle_->curl;
    std::string url(address);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body ? body : "");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyLength));
    CURLcode code = curl_easy_perform(curl);
    lastError_ = static_cast<int>(code);
    if (code != CURLE_OK) response_.clear();
    return code == CURLE_OK;
}

void HttpClient::close() {
    response_.clear();
    handle_.reset();
}

}  // namespace net
