#pragma once
// Sends one file to a web service over HTTPS, as an HTTP POST of a multipart/form-data body, and hands
// back the service's answer. The server's certificate is always verified, against the system's store or
// a given CA file; only https URLs are taken and redirects are not followed, so the credentials go to the
// named server alone. Nothing here prints or traces: the password never leaves the request.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct HttpsUpload {
    std::string url;    // https://HOST[:PORT]/PATH
    std::string caFile; // empty: the system's certificate store
    std::string user;   // HTTP Basic authentication
    std::string password;
    std::string partName; // the form field that carries the file
    std::string fileName; // the file name the part announces
    std::string contentType;
    std::string_view body;
    long connectTimeoutSeconds = 15;
    // The longest time without a byte moving either way before the transfer is given up.
    long stallTimeoutSeconds = 60;
    // Called now and then while the body goes out: bytes sent so far and in all.
    std::function<void(uint64_t sent, uint64_t total)> progress;
};

enum class HttpsOutcome {
    Answered,    // the server sent an HTTP answer (any status)
    Unreachable, // no such host, connection refused
    TimedOut,    // connecting or the transfer took too long
    TlsFailure,  // the certificate could not be verified, or the handshake failed
    Failed,      // anything else (a bad URL, out of memory)
};

struct HttpsAnswer {
    HttpsOutcome outcome = HttpsOutcome::Failed;
    long status = 0;   // the HTTP status, with Answered
    std::string body;  // the answer's body, at most kMaxAnswerBytes
    std::string error; // why, without Answered
};

class CHttpsClient {
public:
    static constexpr size_t kMaxAnswerBytes = 1 << 20;

    static HttpsAnswer PostFile(const HttpsUpload& upload);
};
