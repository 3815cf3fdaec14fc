/*
 * Builds a one-part multipart form from an upload, sends it with a fresh libcurl handle and turns
 * the result into an answer. PostFile drives it all: while curl_easy_perform blocks, libcurl calls
 * KeepAnswer to gather the reply and ReportProgress to tell the caller how far the body has gone.
 * A transfer that breaks down passes through OutcomeOf, while a completed one carries the HTTP
 * status.
 */
#include "platform/net/CHttpsClient.h"

#include <curl/curl.h>

#include <memory>

namespace {

// libcurl's global state is made once, before the first transfer, and lives to the end of the process.
void InitialiseCurlOnce()
{
    // A function-local static is initialised once even if several threads make their first upload
    // together.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct EasyDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct MimeDeleter {
    void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

// Returning fewer bytes than were offered makes libcurl abort with a write error, which OutcomeOf
// reports as Failed. The limit is 1048576 bytes: with 1048000 held, a chunk of 576 still fits and
// one of 577 ends the transfer.
size_t KeepAnswer(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<std::string*>(user);
    const size_t bytes = size * count;
    if (body->size() + bytes > CHttpsClient::kMaxAnswerBytes)
        return 0; // an answer this long is no answer of the service: the transfer fails
    body->append(data, bytes);
    return bytes;
}

// The total stays 0 while no upload size is known, so such calls are dropped. Any return value but
// 0 would abort the transfer.
int ReportProgress(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent)
{
    const auto* upload = static_cast<const HttpsUpload*>(user);
    if (upload->progress && total > 0)
        upload->progress(static_cast<uint64_t>(sent), static_cast<uint64_t>(total));
    return 0;
}

HttpsOutcome OutcomeOf(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return HttpsOutcome::Unreachable;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpsOutcome::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return HttpsOutcome::TlsFailure;
    default:
        return HttpsOutcome::Failed;
    }
}

} // namespace

HttpsAnswer CHttpsClient::PostFile(const HttpsUpload& upload)
{
    HttpsAnswer answer;
    InitialiseCurlOnce();
    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    // Declared after the handle, so the form is freed before it on every return.
    std::unique_ptr<curl_mime, MimeDeleter> mime(curl ? curl_mime_init(curl.get()) : nullptr);
    curl_mimepart* part = mime ? curl_mime_addpart(mime.get()) : nullptr;
    if (!part) {
        answer.error = "out of memory";
        return answer;
    }
    curl_mime_name(part, upload.partName.c_str());
    curl_mime_filename(part, upload.fileName.c_str());
    curl_mime_type(part, upload.contentType.c_str());
    // libcurl copies the bytes here, and the explicit size lets binary data with zero bytes
    // through.
    curl_mime_data(part, upload.body.data(), upload.body.size());

    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, upload.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!upload.caFile.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, upload.caFile.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, upload.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, upload.password.c_str());
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, upload.connectTimeoutSeconds);
    // Less than one byte a second for the whole stall time ends the transfer as TimedOut; no limit
    // is set on the total time, so a slow upload that keeps moving goes on.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, upload.stallTimeoutSeconds);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, KeepAnswer);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
    // libcurl leaves progress calls off unless this is 0.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &upload);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        answer.outcome = OutcomeOf(code);
        answer.error = error[0] != '\0' ? error : curl_easy_strerror(code);
        // Part of a reply may have arrived before the failure.
        answer.body.clear();
        return answer;
    }
    // A 404 or 500 also lands here, so callers must check status.
    answer.outcome = HttpsOutcome::Answered;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
    return answer;
}
