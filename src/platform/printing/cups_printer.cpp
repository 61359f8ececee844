// The print spooler as printer, through libcups. Every question to the
// server goes over a connection of its own with short time limits, so a
// server that is missing, stopped or silent makes the printer "not ready"
// within a few seconds instead of hanging the program.
//
// The job is text, laid out on sheets by the spooler's text filter with a
// page length of its own; so each page of the printout ends with a form
// feed, and the job's options fit the lines and characters per inch to the
// destination's default paper (sheet_fit.h): one page, one sheet, on A4 and
// Letter alike.
#include "platform/printing/cups_printer.h"

#include <cups/cups.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/codepage/cp437.h"
#include "platform/printing/sheet_fit.h"

namespace velmar::platform {

namespace {

constexpr int kConnectMilliseconds = 1500;
constexpr double kAnswerSeconds = 2.0;
constexpr int kStateStopped = 5;  // printer-state "stopped"

struct HttpClose {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct IppDelete {
  void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// No waiting beyond the time limit: the request fails.
int give_up(http_t* /*http*/, void* /*data*/) { return 0; }

// Never ask anyone for a password: the terminal belongs to the quiz screen.
const char* no_password(const char* /*prompt*/, http_t* /*http*/, const char* /*method*/,
                        const char* /*resource*/, void* /*data*/) {
  return nullptr;
}

Connection connect_server() {
  static const bool quiet = [] {
    cupsSetPasswordCB2(no_password, nullptr);
    return true;
  }();
  (void)quiet;
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kConnectMilliseconds, nullptr);
  if (http != nullptr) httpSetTimeout(http, kAnswerSeconds, give_up, nullptr);
  return Connection(http);
}

Error spooler_failure(const std::string& what, const std::string& doing) {
  const char* reason = cupsLastErrorString();
  return Error{
      ErrorCode::device_error,
      what + ": " + doing + (reason != nullptr && *reason != '\0' ? std::string(": ") + reason : "")};
}

std::string printer_uri(const std::string& name) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", name.c_str());
  return uri;
}

// The destination's name: `destination`, or the server's default.
std::string resolve(http_t* http, const std::string& destination) {
  if (!destination.empty()) return destination;
  Ipp answer(cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
  if (!answer) return {};
  ipp_attribute_t* name = ippFindAttribute(answer.get(), "printer-name", IPP_TAG_NAME);
  const char* text = name != nullptr ? ippGetString(name, 0, nullptr) : nullptr;
  return text != nullptr ? text : "";
}

// A dimension of a media collection (hundredths of a millimetre) in points;
// -1 when it is missing.
double media_points(ipp_t* collection, const char* name) {
  ipp_attribute_t* value =
      collection != nullptr ? ippFindAttribute(collection, name, IPP_TAG_INTEGER) : nullptr;
  return value != nullptr ? ippGetInteger(value, 0) * 72.0 / 2540.0 : -1;
}

// The destination's default paper and its margins (its "media-col-default"),
// or the fallback sheet when the server does not tell them.
Sheet default_sheet(http_t* http, const std::string& name) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(name).c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "media-col-default");
  Ipp answer(cupsDoRequest(http, request, "/"));
  ipp_attribute_t* media =
      answer ? ippFindAttribute(answer.get(), "media-col-default", IPP_TAG_BEGIN_COLLECTION) : nullptr;
  ipp_t* col = media != nullptr ? ippGetCollection(media, 0) : nullptr;
  ipp_attribute_t* size =
      col != nullptr ? ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
  ipp_t* dimensions = size != nullptr ? ippGetCollection(size, 0) : nullptr;
  const Sheet sheet{.width = media_points(dimensions, "x-dimension"),
                    .length = media_points(dimensions, "y-dimension"),
                    .top = media_points(col, "media-top-margin"),
                    .bottom = media_points(col, "media-bottom-margin"),
                    .left = media_points(col, "media-left-margin"),
                    .right = media_points(col, "media-right-margin")};
  return sheet;  // sheet_options falls back on a sheet it cannot use
}

struct OptionsFree {
  int count = 0;
  cups_option_t* options = nullptr;
  ~OptionsFree() { cupsFreeOptions(count, options); }
};

class CupsPrinter final : public Printer {
 public:
  explicit CupsPrinter(std::string destination) : destination_(std::move(destination)) {}
  ~CupsPrinter() override { close(); }

  int status() override {
    Connection http = connect_server();
    if (!http) return kPrinterNotReady;
    const std::string name = resolve(http.get(), destination_);
    if (name.empty()) return kPrinterNotReady;
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printer_uri(name).c_str());
    static const char* const kWanted[] = {"printer-state", "printer-is-accepting-jobs"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, kWanted);
    Ipp answer(cupsDoRequest(http.get(), request, "/"));
    if (!answer || ippGetStatusCode(answer.get()) > IPP_STATUS_OK_CONFLICTING) return kPrinterNotReady;
    ipp_attribute_t* state = ippFindAttribute(answer.get(), "printer-state", IPP_TAG_ENUM);
    ipp_attribute_t* accepting = ippFindAttribute(answer.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (state == nullptr || ippGetInteger(state, 0) == kStateStopped) return kPrinterNotReady;
    if (accepting == nullptr || ippGetBoolean(accepting, 0) == 0) return kPrinterNotReady;
    return kPrinterReady;
  }

  Status start(std::string_view title, const PageFormat& format) override {
    if (printing_ && !sent_.empty()) {
      close();
    } else {
      abandon();  // nothing printed yet: a start tried again, say
    }
    title_ = cp437::to_utf8(title);
    format_ = format;
    sent_.clear();
    printing_ = true;
    return open_job();
  }

  Status write(std::string_view bytes) override { return add(printer_text_to_utf8(bytes)); }

  Status end_page() override { return add("\f"); }

  Status finish() override {
    if (!printing_) return ok_status();
    if (!job_) {
      if (Status reopened = open_job(); !reopened.ok()) return reopened;
    }
    ipp_status_t done = cupsFinishDocument(job_.get(), name_.c_str());
    if (done > IPP_STATUS_OK_CONFLICTING) {
      Error failed = spooler_failure(describe(), "the job could not be finished");
      drop_job();
      return failed;
    }
    job_.reset();
    job_id_ = 0;
    printing_ = false;
    sent_.clear();
    return ok_status();
  }

  void abandon() override {
    drop_job();
    printing_ = false;
    sent_.clear();
  }

  bool printing() const override { return printing_; }
  std::string describe() const override { return destination_.empty() ? "lp" : "lp:" + destination_; }

 private:
  // Sends a piece of the printout (UTF-8), opening the job again first when
  // an earlier failure dropped it.
  Status add(const std::string& text) {
    if (!printing_) return Error{ErrorCode::device_error, describe() + ": no printout started"};
    if (!job_) {
      if (Status reopened = open_job(); !reopened.ok()) return reopened;
    }
    if (Status sent = send(text); !sent.ok()) return sent;
    sent_ += text;
    return ok_status();
  }

  // Creates the job and opens its document, then sends again what the
  // printout already holds (after a failure the earlier job is cancelled, so
  // this one carries the whole printout once).
  Status open_job() {
    drop_job();
    Connection http = connect_server();
    if (!http) return spooler_failure(describe(), "no print spooler answers");
    name_ = resolve(http.get(), destination_);
    if (name_.empty()) return spooler_failure(describe(), "no default destination");
    OptionsFree options;
    if (format_.lines > 0) {
      for (const auto& [option, value] : sheet_options(format_, default_sheet(http.get(), name_))) {
        options.count = cupsAddOption(option.c_str(), value.c_str(), options.count, &options.options);
      }
    }
    const int id = cupsCreateJob(http.get(), name_.c_str(), title_.c_str(), options.count, options.options);
    if (id <= 0) return spooler_failure(describe(), "the job could not be created");
    job_id_ = id;
    if (cupsStartDocument(http.get(), name_.c_str(), id, title_.c_str(), CUPS_FORMAT_TEXT, 1) !=
        HTTP_STATUS_CONTINUE) {
      job_ = std::move(http);
      Error failed = spooler_failure(describe(), "the job could not be started");
      drop_job();
      return failed;
    }
    job_ = std::move(http);
    if (!sent_.empty()) return send(sent_);
    return ok_status();
  }

  Status send(const std::string& text) {
    if (text.empty()) return ok_status();
    if (cupsWriteRequestData(job_.get(), text.data(), text.size()) != HTTP_STATUS_CONTINUE) {
      Error failed = spooler_failure(describe(), "the printout could not be sent");
      drop_job();
      return failed;
    }
    return ok_status();
  }

  // Closes the job's connection and cancels the job, if any. A server that
  // does not answer keeps the job (a cupsd killed while the job streamed
  // holds its half on restart), so it is cancelled once a server answers
  // again, before the next job.
  void drop_job() {
    job_.reset();
    if (job_id_ > 0) unfinished_.emplace_back(name_, std::exchange(job_id_, 0));
    if (unfinished_.empty()) return;
    if (Connection http = connect_server()) {
      for (const auto& [name, id] : unfinished_) cupsCancelJob2(http.get(), name.c_str(), id, 0);
      unfinished_.clear();
    }
  }

  const std::string destination_;
  std::string name_;   // the destination the job goes to
  std::string title_;  // UTF-8
  PageFormat format_;
  std::string sent_;  // the printout so far, as sent (UTF-8)
  Connection job_;    // the open document of the job, while it streams
  int job_id_ = 0;
  std::vector<std::pair<std::string, int>> unfinished_;  // jobs to cancel: destination, id
  bool printing_ = false;
};

}  // namespace

std::unique_ptr<Printer> make_cups_printer(std::string destination) {
  return std::make_unique<CupsPrinter>(std::move(destination));
}

}  // namespace velmar::platform
