#pragma once
// Starts programs/backend-standin on a free port of 127.0.0.1 with a fresh database for one test,
// and stops it by its process id when the test ends.
//
//   fernwake::testing::BackendStandin standin;           // or with extra arguments
//   ASSERT_TRUE(standin.Running()) << standin.Failure();
//   standin.Url();                                        // "http://127.0.0.1:PORT/"
//   standin.Received();                                   // the stored analytics rows
//   standin.ReceivedReports();                            // the stored error and ANR reports
//   standin.ReceivedConsents();                           // the stored consent records' data
//   standin.Lines("standin/game-api-installs");            // a listing route's lines

#include <httplib.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fernwake::testing {

class BackendStandin {
 public:
  struct Row {
    std::string prefix, id, name, time;
  };
  struct Report {
    std::string script;  // "error.php" or "anr.php"
    std::vector<std::pair<std::string, std::string>> fields;
    // Returns the first field of that name. A missing field and one with an empty value both give
    // an empty string.
    std::string Field(const std::string& name) const {
      for (const auto& [key, value] : fields) {
        if (key == name) return value;
      }
      return {};
    }
  };

  explicit BackendStandin(std::vector<std::string> arguments = {}) {
#ifdef FERNWAKE_BACKEND_STANDIN
    const std::string program = FERNWAKE_BACKEND_STANDIN;
    // Port 0 lets the system choose a free port, so the real one is known only from the child's
    // output. The caller's arguments follow these.
    std::vector<std::string> args{program, "--database", folder_.File("standin.sqlite"), "--port", "0"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    int out[2];
    if (pipe(out) != 0) {
      failure_ = "no pipe";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      // The child's standard output becomes the pipe, after which both original descriptors are
      // surplus.
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      // These pointers refer to the strings in `args`, which must stay unchanged until execv; the
      // list has to end with a null pointer.
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only if execv fails. _exit skips the exit handlers and stream buffers inherited
      // from the test process.
      _exit(127);
    }
    // While the parent held this end open, a child that died before printing a newline would never
    // produce an end of file, and the read below would hang. A failed fork also ends there, with
    // an empty line.
    close(out[1]);
    // The first line names the address.
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const std::string prefix = "Listening on ";
    // True unless the line starts with the prefix. The port then stays 0, so Running is false,
    // while the process id is kept for Stop.
    if (line.rfind(prefix, 0) != 0) {
      failure_ = "the stand-in printed '" + line + "'";
      return;
    }
    url_ = line.substr(prefix.size());
    // The last colon is the one before the port, not the one in the scheme. stoi stops at the
    // closing slash, so ":8123/" gives 8123.
    const size_t colon = url_.rfind(':');
    port_ = std::stoi(url_.substr(colon + 1));
#else
    (void)arguments;
    failure_ = "the build has no backend stand-in";
#endif
  }
  ~BackendStandin() { Stop(); }
  // A copy would hold the same process id and stop the child a second time.
  BackendStandin(const BackendStandin&) = delete;
  BackendStandin& operator=(const BackendStandin&) = delete;

  bool Running() const { return port_ > 0; }
  const std::string& Failure() const { return failure_; }
  const std::string& Url() const { return url_; }
  int Port() const { return port_; }

  std::vector<Row> Received() const {
    std::vector<Row> rows;
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(5, 0);
    auto res = client.Get("/analytics/received");
    if (!res || res->status != 200) return rows;
    size_t start = 0;
    const std::string& body = res->body;
    while (start < body.size()) {
      size_t end = body.find('\n', start);
      if (end == std::string::npos) end = body.size();
      std::vector<std::string> cells;
      size_t cellStart = start;
      // Running up to and including `end` makes the end of the line close the last cell, so three
      // tabs give four cells. Rows with any other number of cells are dropped.
      for (size_t i = start; i <= end; ++i) {
        if (i == end || body[i] == '\t') {
          cells.push_back(body.substr(cellStart, i - cellStart));
          cellStart = i + 1;
        }
      }
      if (cells.size() == 4) rows.push_back({cells[0], cells[1], cells[2], cells[3]});
      start = end + 1;
    }
    return rows;
  }

  // The lines a GET of the route answers ("standin/game-api-requests", "standin/game-api-installs",
  // "standin/havrel-accounts", "standin/backend-requests").
  std::vector<std::string> Lines(const std::string& route) const {
    std::vector<std::string> out;
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(5, 0);
    auto res = client.Get("/" + route);
    if (!res || res->status != 200) return out;
    size_t at = 0;
    // A line counts once its newline is found; text after the last newline is not returned.
    for (size_t end; (end = res->body.find('\n', at)) != std::string::npos; at = end + 1)
      out.push_back(res->body.substr(at, end - at));
    return out;
  }

  std::vector<std::string> ReceivedConsents() const {
    std::vector<std::string> out;
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get("/consent/received");
    if (!res || res->status != 200) return out;
    size_t at = 0;
    for (size_t end; (end = res->body.find('\n', at)) != std::string::npos; at = end + 1)
      out.push_back(res->body.substr(at, end - at));
    return out;
  }

  std::vector<Report> ReceivedReports() const {
    std::vector<Report> reports;
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(5, 0);
    auto res = client.Get("/reports/received");
    if (!res || res->status != 200) return reports;
    // Turns "%41" into "A". A percent sign without two characters after it is copied as it stands,
    // and so is a plus sign.
    auto decode = [](const std::string& text) {
      std::string out;
      for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
          out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else {
          out += text[i];
        }
      }
      return out;
    };
    size_t start = 0;
    const std::string& body = res->body;
    while (start < body.size()) {
      size_t end = body.find('\n', start);
      if (end == std::string::npos) end = body.size();
      const std::string line = body.substr(start, end - start);
      const size_t tab = line.find('\t');
      Report report;
      report.script = line.substr(0, tab);
      std::string form = tab == std::string::npos ? std::string() : line.substr(tab + 1);
      size_t at = 0;
      while (at < form.size()) {
        size_t amp = form.find('&', at);
        if (amp == std::string::npos) amp = form.size();
        const std::string piece = form.substr(at, amp - at);
        // The form is split before it is decoded, so an encoded "&" or "=" stays inside its value.
        // "a=1&b" gives a with "1" and b with an empty value.
        const size_t equals = piece.find('=');
        report.fields.emplace_back(decode(piece.substr(0, equals)),
                                   equals == std::string::npos ? std::string() : decode(piece.substr(equals + 1)));
        at = amp + 1;
      }
      reports.push_back(std::move(report));
      start = end + 1;
    }
    return reports;
  }

  // Can be called again without effect, since the process id is reset. waitpid blocks until the
  // child has exited, so the database folder, destroyed after the destructor's body, is no longer
  // in use by then.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    port_ = 0;
  }

 private:
  TempFolder folder_{"backend-standin"};
  pid_t pid_ = -1;
  int port_ = 0;
  std::string url_;
  std::string failure_;
};

}  // namespace fernwake::testing
