// backend-standin: a local stand-in for the game's backend services, for tests and for playing
// against something that answers. It listens on 127.0.0.1 only and keeps what it receives in a
// SQLite database.
//
// Analytics routes:
//   POST /analytics/events          a serialised TQAnalyticsContainer; one row per event (name,
//                                   time, id, table prefix), an event sent again with the same
//                                   (prefix, id) counted once
//   GET  /analytics/get_properties  the settings answer the command line scripts (text, status,
//                                   or a stall that answers only when the server stops)
//   GET  /analytics/received        what was stored, one event a line:
//                                   prefix TAB id TAB name TAB time (for tests and people)
//
// Game API report routes (under the platform path /v2/fern/):
//   POST /v2/fern/error.php         an error or crash report form; stored with its fields in order
//   POST /v2/fern/anr.php           an ANR report form (one field "data"); stored the same way
//                                   Both answer "ok", or the scripted status, or stall until the
//                                   server stops.
//   GET  /reports/received          what was stored, one report a line: script TAB the fields
//                                   form-encoded in their order
// Cross-promotion routes:
//   POST /crosspromo                the form's "command": "getrules" and "report" both answer
//                                   the rules file (its "status" "OK" accepts a report); each
//                                   report's "data" is printed as one line "crosspromo report: ..."
//   GET  /crosspromo/creatives/NAME a creative image of the folder's "creatives"
// Consent service routes:
//   POST /consent/                  a consent record form: "command" "getrules" and "data", a JSON
//                                   object; stored, answering "ok" (400 for any other form), or
//                                   the scripted status, or a stall until the server stops
//   GET  /consent/received          the stored "data" texts, one a line
// Content CDN routes (under /cdn/requestableassets/fern/v4/, over the --cdn folder):
//   GET  .../manifest.json          the folder's manifest.json, the list of assets
//   GET  .../KEY/LANG.zip           the folder's KEY/LANG.zip as it is when there is one (for
//                                   broken archives), else the folder KEY/LANG zipped on the spot
// Account backend and game API routes: see havrel_routes.h.

#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>
#include <cctype>
#include <algorithm>
#include <unistd.h>

#include "analytics/orvik/TQAnalyticsEvent.pb.h"
#include "havrel_routes.h"
#include "foundation/files/zip_helper.h"

namespace {

// The text is one literal passed to puts, which appends the final newline. The defaults it quotes,
// such as port 0 and status 200, are initialised separately at the top of main, so a changed
// default has to be changed here too.
void PrintHelp() {
  std::puts(
      "Usage: backend-standin --database FILE [--port N] [--properties-answer TEXT]\n"
      "                       [--properties-status N] [--properties-stall]\n"
      "                       [--reports-status N] [--reports-stall]\n"
      "                       [--consent-status N] [--consent-stall]\n"
      "                       [--crosspromo-data DIR] [--crosspromo-stall] [--crosspromo-refuse]\n"
      "                       [--cdn DIR] [--cdn-stall N] [--cdn-refuse N] [--cdn-trickle]\n"
      "\n"
      "A stand-in for the backend services on 127.0.0.1 (never on other addresses). It prints\n"
      "\"Listening on http://127.0.0.1:PORT/\" once it accepts requests; pass that address to\n"
      "fernwake --backend. SIGINT or SIGTERM stops it.\n"
      "\n"
      "  --database FILE           the SQLite database of what it receives (created if missing)\n"
      "  --port N                  the port (default 0: a free one, printed)\n"
      "  --properties-answer TEXT  the body of analytics/get_properties (default: {})\n"
      "  --properties-status N     its status (default 200)\n"
      "  --properties-stall        hold analytics/get_properties open until the server stops\n"
      "  --reports-status N        the status of error.php and anr.php (default 200; the report\n"
      "                            is stored whatever the status)\n"
      "  --reports-stall           hold error.php and anr.php open until the server stops (the\n"
      "                            report is stored first)\n"
      "  --consent-status N        the status of a well-formed consent POST (default 200; the\n"
      "                            record is stored either way)\n"
      "  --consent-stall           hold consent POSTs open until the server stops (stored first)\n"
      "  --crosspromo-data DIR     the cross-promotion folder: rules.json (\"{base}\" stands for\n"
      "                            this server's address) and creatives/ (default: the\n"
      "                            repository's data/crosspromo)\n"
      "  --crosspromo-stall        hold every cross-promotion request open until the server stops\n"
      "  --crosspromo-refuse       answer every cross-promotion request with status 503\n"
      "  --cdn DIR                 the content CDN's folder: manifest.json (the list) and one\n"
      "                            folder KEY/LANG per archive, or a literal KEY/LANG.zip\n"
      "                            (default: the repository's data/cdn)\n"
      "  --cdn-stall N             hold the first N archive requests open without a byte until\n"
      "                            the server stops\n"
      "  --cdn-refuse N            answer the first N archive requests with status 503\n"
      "  --cdn-trickle             send archives in pieces of 1 KiB, 20 ms apart\n"
      "  --backend-script ROUTE=STATUS[:BODY]\n"
      "                            answer the backend ROUTE (\"users/getLinkCode\", or\n"
      "                            \"userprops.php\", \"api.php\") with that status and body\n"
      "  --backend-stall ROUTE     hold ROUTE open until the server stops\n"
      "  --backend-refuse ROUTE    answer ROUTE with status 503\n"
      "  --backend-trickle ROUTE   send ROUTE's answer in pieces of 16 bytes, 20 ms apart\n"
      "  --backend-clock SECONDS   take these Unix seconds as now for session and link-code\n"
      "                            expiries (POST standin/clock?seconds=N moves it)\n"
      "  --backend-api-key KEY     the AuthAPIKey sign-ins and registrations must carry\n"
      "  --userprops-line KEY=VALUE  a property line every userprops.php answer carries\n"
      "\n"
      "Routes: POST analytics/events (a protobuf batch; one row per event, a repeated prefix and\n"
      "id counted once), GET analytics/get_properties, GET analytics/received (the rows, one per\n"
      "line: prefix, id, name, time, separated by tabs), POST v2/fern/error.php and\n"
      "v2/fern/anr.php (report forms, stored with their fields in order), GET reports/received\n"
      "(one report a line: the script, a tab, the fields form-encoded in order), POST consent/ (a\n"
      "consent record form; GET consent/received lists the records, one a line), POST crosspromo\n"
      "(getrules, report), GET crosspromo/creatives/NAME, GET cdn/requestableassets/fern/v4/\n"
      "manifest.json and GET cdn/requestableassets/fern/v4/KEY/LANG.zip, POST api/fern/ROUTE (the\n"
      "account backend, with one cloud save per account at cloudsaving/v2/updateCloudSave and\n"
      "cloudsaving/v2/getCloudSave: 200 with the record, or 418 with ErrorCode and ErrorMessage; each request\n"
      "printed as its route, its fields in order with secret values hidden, and its header names;\n"
      "GET standin/backend-requests lists them, one a line: the route, a tab, the fields\n"
      "form-encoded in order),\n"
      "POST v2/fern/userprops.php (a new install gets a userId and userKey) and v2/fern/api.php\n"
      "(its \"account_delete\" deletes the install the form names, its \"getallpricepoints\"\n"
      "answers the shipped data/defaultpricepoints-android); GET standin/game-api-requests\n"
      "lists their forms as standin/backend-requests does, GET standin/game-api-installs the\n"
      "installs' user ids and GET standin/havrel-accounts the ids of the accounts not deleted,\n"
      "one a line.");
}

httplib::Server* runningServer = nullptr;
// Written by the signal handler and by main, and read by the watcher thread and stalled request
// handlers, hence atomic. It goes from false to true once and is not reset, so a request that
// would stall after shutdown has begun passes straight through its wait.
std::atomic<bool> stopping{false};
// Shared by the stalling routes in this file. Waiting on stallWake releases the mutex, so several
// requests can be held open at the same time, and the predicate on `stopping` keeps a spurious
// wake-up from answering one early.
std::mutex stallLock;
std::condition_variable stallWake;

extern "C" void OnStop(int) {
  stopping = true;
  // Only an async-signal-safe flag here; the watcher thread stops the server.
}

// Owns one SQLite connection, which the request handlers share. The public methods that run
// statements take lock_ for their whole duration, while the private helpers do not lock, because
// their callers already hold the mutex or, in the constructor, no other thread has the object yet.
class Database {
 public:
  // Does not throw: a failed open leaves its reason in error_ and returns before creating tables.
  // Callers must therefore check Error() before using any other method.
  explicit Database(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
      // SQLite usually hands back a connection even when opening fails, and the message is read
      // from it. A null handle means it could not allocate one, so there is nothing to ask for a
      // message.
      error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
      return;
    }
    // The composite primary key is what makes a repeated event count once, since Store's INSERT OR
    // IGNORE relies on it to detect the duplicate. IF NOT EXISTS lets an existing database file be
    // reopened with its earlier rows kept.
    Exec("CREATE TABLE IF NOT EXISTS analytics_events (table_prefix TEXT NOT NULL, unique_event_id INTEGER NOT NULL,"
         " event_name TEXT NOT NULL, event_timestamp INTEGER NOT NULL, PRIMARY KEY (table_prefix, unique_event_id))");
    Exec("CREATE TABLE IF NOT EXISTS reports (report_id INTEGER PRIMARY KEY AUTOINCREMENT, script TEXT NOT NULL)");
    Exec("CREATE TABLE IF NOT EXISTS consents (consent_id INTEGER PRIMARY KEY AUTOINCREMENT, data BLOB NOT NULL)");
    // The position column records where a field stood in the form, because SQL rows have no order
    // of their own. ReportRows sorts by it to give the fields back as they were sent.
    Exec("CREATE TABLE IF NOT EXISTS report_fields (report_id INTEGER NOT NULL, position INTEGER NOT NULL,"
         " name BLOB NOT NULL, value BLOB NOT NULL, PRIMARY KEY (report_id, position))");
  }
  ~Database() {
    // The handle can be non-null after a failed open as well, and SQLite requires it to be closed
    // in that case too.
    if (db_) sqlite3_close(db_);
  }
  const std::string& Error() const { return error_; }

  // Stores the batch in one transaction; false (and nothing stored) on a database failure.
  bool Store(const TQAnalyticsContainer& container, int& added) {
    // A transaction belongs to the connection, not to the thread. Without the lock, two requests
    // could interleave, and the second BEGIN would fail or its rows would land in the first one's
    // transaction.
    std::lock_guard guard(lock_);
    added = 0;
    if (!Exec("BEGIN")) return false;
    sqlite3_stmt* statement = nullptr;
    const char* sql =
        "INSERT OR IGNORE INTO analytics_events (table_prefix, unique_event_id, event_name, event_timestamp)"
        " VALUES (?, ?, ?, ?)";
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
      Exec("ROLLBACK");
      return false;
    }
    // A failed row does not end the loop. The remaining events are still tried, but the flag makes
    // the whole batch roll back afterwards, so `added` means something only when the method
    // returns true.
    bool ok = true;
    for (const auto& event : container.tqanalyticsevents()) {
      sqlite3_bind_text(statement, 1, container.table_prefix().c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(statement, 2, event.unique_event_id());
      sqlite3_bind_text(statement, 3, event.event_name().c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(statement, 4, event.event_timestamp());
      if (sqlite3_step(statement) != SQLITE_DONE) ok = false;
      // An ignored duplicate reports 0 changes and a new row reports 1. A batch of three events of
      // which one is already stored therefore gives 1 + 0 + 1 = 2, and the route answers "stored 2
      // of 3".
      added += sqlite3_changes(db_);
      // A statement that has been stepped must be reset before new values can be bound to it, so
      // this prepares for the next event.
      sqlite3_reset(statement);
    }
    // The statement is finalized before the transaction ends, so nothing prepared in this method
    // is still open at COMMIT or ROLLBACK.
    sqlite3_finalize(statement);
    if (!ok) {
      Exec("ROLLBACK");
      return false;
    }
    return Exec("COMMIT");
  }

  // Stores one report with its fields in their order, in one transaction.
  bool StoreReport(const std::string& script, const std::vector<std::pair<std::string, std::string>>& fields) {
    std::lock_guard guard(lock_);
    if (!Exec("BEGIN")) return false;
    bool ok = true;
    sqlite3_stmt* statement = nullptr;
    ok = sqlite3_prepare_v2(db_, "INSERT INTO reports (script) VALUES (?)", -1, &statement, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_bind_text(statement, 1, script.c_str(), -1, SQLITE_TRANSIENT);
      ok = sqlite3_step(statement) == SQLITE_DONE;
    }
    // Runs on the failure path too: when preparing failed the pointer is null, and finalizing null
    // does nothing.
    sqlite3_finalize(statement);
    // The last rowid is kept per connection, so the lock held since BEGIN is what guarantees that
    // this is the id of the report just inserted. If the insert failed the value is stale, but
    // then `ok` is false and no field is written with it.
    const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
    // The first statement is already freed. Clearing the pointer keeps the second finalize below
    // from touching it again when the field insert is never prepared.
    statement = nullptr;
    if (ok)
      ok = sqlite3_prepare_v2(db_, "INSERT INTO report_fields (report_id, position, name, value) VALUES (?, ?, ?, ?)",
                              -1, &statement, nullptr) == SQLITE_OK;
    // `ok` is part of the loop condition, so the first failing field ends the loop and the
    // report's row is rolled back together with the fields written before it. A form without
    // fields skips the loop and is stored as a report with no field rows.
    for (size_t i = 0; ok && i < fields.size(); ++i) {
      sqlite3_bind_int64(statement, 1, id);
      sqlite3_bind_int64(statement, 2, static_cast<sqlite3_int64>(i));
      // Blobs: a report's bytes are kept as they came, UTF-8 or not.
      sqlite3_bind_blob(statement, 3, fields[i].first.data(), static_cast<int>(fields[i].first.size()), SQLITE_TRANSIENT);
      // An empty string still has a non-null data pointer, so SQLite binds a zero-length blob and
      // not NULL. That satisfies the NOT NULL column for a field such as "note=".
      sqlite3_bind_blob(statement, 4, fields[i].second.data(), static_cast<int>(fields[i].second.size()), SQLITE_TRANSIENT);
      ok = sqlite3_step(statement) == SQLITE_DONE;
      sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    if (!ok) {
      Exec("ROLLBACK");
      return false;
    }
    return Exec("COMMIT");
  }

  // Folds the joined rows, one per field, into one line per report. The LEFT JOIN keeps a report
  // that has no fields, which comes back as a single row with NULL field columns. For error.php
  // with the fields msg "a b" and v "1", the line is error.php, a tab, then msg=a%20b&v=1.
  std::string ReportRows() {
    std::lock_guard guard(lock_);
    std::string out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT r.report_id, r.script, f.name, f.value FROM reports r LEFT JOIN report_fields f"
                           " ON f.report_id = r.report_id ORDER BY r.report_id, f.position",
                           -1, &statement, nullptr) != SQLITE_OK) {
      return out;
    }
    // AUTOINCREMENT ids start at 1, so -1 cannot match a stored report and marks that no line has
    // been opened yet.
    sqlite3_int64 current = -1;
    bool firstField = true;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const sqlite3_int64 id = sqlite3_column_int64(statement, 0);
      if (id != current) {
        // A line is closed when the next report begins, and the last one after the loop. With no
        // reports neither happens, and the result is empty rather than a lone newline.
        if (current != -1) out += '\n';
        current = id;
        firstField = true;
        out += reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        out += '\t';
      }
      // This is the row of a report without fields. Its line keeps the script and the tab with
      // nothing after them. A field with an empty name is a zero-length blob, not NULL, and so is
      // still listed.
      if (sqlite3_column_type(statement, 2) == SQLITE_NULL) continue;
      if (!firstField) out += '&';
      firstField = false;
      out += Encode(Column(statement, 2)) + "=" + Encode(Column(statement, 3));
    }
    if (current != -1) out += '\n';
    sqlite3_finalize(statement);
    return out;
  }

  // A single insert needs no explicit transaction, because SQLite commits it on its own. The text
  // is bound as a blob with its length, so its bytes are kept unchanged, including any zero byte.
  bool StoreConsent(const std::string& data) {
    std::lock_guard guard(lock_);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT INTO consents (data) VALUES (?)", -1, &statement, nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_blob(statement, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    const bool ok = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return ok;
  }

  // Ordering by the autoincrement id gives the records in the order they were stored. The texts
  // are written without escaping, so a record that itself contains a newline spans more than one
  // line.
  std::string ConsentRows() {
    std::lock_guard guard(lock_);
    std::string out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT data FROM consents ORDER BY consent_id", -1, &statement, nullptr) != SQLITE_OK)
      return out;
    while (sqlite3_step(statement) == SQLITE_ROW) out += Column(statement, 0) + "\n";
    sqlite3_finalize(statement);
    return out;
  }

  // The table has a composite key and therefore keeps its implicit rowid, which orders the rows by
  // insertion. A repeated event was ignored on insert, so it stays at the place of its first
  // arrival.
  std::string Rows() {
    std::lock_guard guard(lock_);
    std::string out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT table_prefix, unique_event_id, event_name, event_timestamp FROM analytics_events"
                           " ORDER BY rowid",
                           -1, &statement, nullptr) != SQLITE_OK) {
      return out;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int c = 0; c < 4; ++c) {
        // Asking for text makes SQLite convert the two integer columns to decimal, so the same
        // loop body serves the four columns. The separator is a tab after columns 0 to 2 and a
        // newline after column 3.
        const unsigned char* text = sqlite3_column_text(statement, c);
        out += text ? reinterpret_cast<const char*>(text) : "";
        out += c == 3 ? '\n' : '\t';
      }
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  static std::string Column(sqlite3_stmt* statement, int column) {
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, and both become an
    // empty string here. The size is asked for after the pointer, since fetching the value may
    // convert it and change its length.
    const void* bytes = sqlite3_column_blob(statement, column);
    const int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)) : std::string();
  }
  // Percent-encodes each byte outside the unreserved set, so tabs, newlines, '&' and '=' inside a
  // field cannot be taken for the separators of ReportRows. A space becomes %20, not '+', and the
  // byte 0xE9 becomes %E9: the high four bits pick 'E', the low four '9'.
  static std::string Encode(const std::string& text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned because std::isalnum is undefined for negative values, and
    // because the shift below must give an index from 0 to 15.
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += digits[c >> 4];
        out += digits[c & 15];
      }
    }
    return out;
  }

  // Runs SQL that returns no rows, and reports a failure on stderr as well as through the result.
  // On success SQLite leaves the message null, which sqlite3_free accepts.
  bool Exec(const char* sql) {
    char* message = nullptr;
    const bool ok = sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "backend-standin: database: %s\n", message ? message : "failed");
    sqlite3_free(message);
    return ok;
  }

  sqlite3* db_ = nullptr;
  std::string error_;
  std::mutex lock_;
};

// Returns the exit code so that main can end with `return Usage(...)`. Code 2 means a wrong
// command line, while failures to open, read or listen end with 1.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "backend-standin: %s\nTry 'backend-standin --help'.\n", problem.c_str());
  return 2;
}

// The fields of a url-encoded form in their order ("+" is a space); a malformed escape is kept as
// it came.
std::vector<std::pair<std::string, std::string>> FormFields(const std::string& body) {
  // Works on one name or value at a time, after the form has been split. An encoded separator
  // therefore stays part of the text: "a=x%26y" gives the value "x&y" and not two fields.
  auto decode = [](std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '+') {
        out += ' ';
      } else if (c == '%' && i + 2 < text.size() + 0 && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        // The two characters were just checked to be hex digits, so std::stoi cannot throw here.
        // "%41" becomes 'A', and the index skips the two digits, while "%4" at the end or "%zz"
        // falls through and is copied character by character.
        out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
        i += 2;
      } else {
        out += c;
      }
    }
    return out;
  };
  // A vector of pairs keeps both the order and repeated names, which a map would lose. For example
  // "a=1&&b=x+y&c" gives (a, "1"), (b, "x y") and (c, ""), with the empty piece between the two
  // '&' dropped.
  std::vector<std::pair<std::string, std::string>> fields;
  size_t start = 0;
  while (start <= body.size() && !body.empty()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string_view piece(body.data() + start, end - start);
    if (!piece.empty()) {
      // The split is at the first '=', so "k=a=b" has the value "a=b". Without an '=' the position
      // is npos, and substr(0, npos) takes the whole piece as the name.
      const size_t equals = piece.find('=');
      fields.emplace_back(decode(piece.substr(0, equals)),
                          equals == std::string_view::npos ? std::string() : decode(piece.substr(equals + 1)));
    }
    // Ends the loop after the last piece. For a trailing '&', as in "a=1&", one more pass sees an
    // empty piece at the end of the body and stops here without adding a field.
    if (end == body.size()) break;
    start = end + 1;
  }
  return fields;
}

}  // namespace

int main(int argc, char** argv) {
  std::string database;
  int port = 0;
  std::string propertiesAnswer = "{}";
  int propertiesStatus = 200;
  standin::HavrelOptions havrelOptions;
  bool propertiesStall = false;
  int reportsStatus = 200;
  bool reportsStall = false;
  int consentStatus = 200;
  bool consentStall = false;
  std::string crossPromoDir = FERNWAKE_CROSSPROMO_DIR;
  bool crossPromoStall = false;
  bool crossPromoRefuse = false;
  std::string cdnDir = FERNWAKE_CDN_DIR;
  int cdnStall = 0;
  int cdnRefuse = 0;
  bool cdnTrickle = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the argument after the option and advances the loop's own index, so the loop does not
    // read the value as an option. It gives nullopt when the option is the last argument. A value
    // that begins with "--" is taken as it is.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)what;
      return std::string(argv[++i]);
    };
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    } else if (arg == "--database") {
      auto v = value("a file");
      if (!v || v->empty()) return Usage("--database needs a file");
      database = *v;
    } else if (arg == "--port") {
      auto v = value("a port");
      char* end = nullptr;
      const long n = v ? std::strtol(v->c_str(), &end, 10) : -1;
      // The order of the tests matters: `end` is still null when there was no value, so it may be
      // dereferenced only after the check of `v`. "80x" fails because `end` stops at the 'x', and
      // a number too large for long is clamped by strtol and fails the range test.
      if (!v || v->empty() || *end != '\0' || n < 0 || n > 65535) return Usage("--port needs a number from 0 to 65535");
      port = static_cast<int>(n);
    } else if (arg == "--properties-answer") {
      auto v = value("a text");
      if (!v) return Usage("--properties-answer needs a text");
      propertiesAnswer = *v;
    } else if (arg == "--properties-status") {
      auto v = value("a status");
      char* end = nullptr;
      const long n = v ? std::strtol(v->c_str(), &end, 10) : -1;
      if (!v || v->empty() || *end != '\0' || n < 100 || n > 599) return Usage("--properties-status needs an HTTP status");
      propertiesStatus = static_cast<int>(n);
    } else if (arg == "--properties-stall") {
      propertiesStall = true;
    } else if (arg == "--reports-status") {
      auto v = value("a status");
      char* end = nullptr;
      const long n = v ? std::strtol(v->c_str(), &end, 10) : -1;
      if (!v || v->empty() || *end != '\0' || n < 100 || n > 599) return Usage("--reports-status needs an HTTP status");
      reportsStatus = static_cast<int>(n);
    } else if (arg == "--consent-status") {
      const auto v = value("--consent-status");
      char* end = nullptr;
      // The fallback 0 lies outside 100 to 599, just as the -1 used by the other status options
      // does, so either one is rejected when the value is missing.
      const long n = v ? std::strtol(v->c_str(), &end, 10) : 0;
      if (!v || v->empty() || *end != '\0' || n < 100 || n > 599) return Usage("--consent-status needs an HTTP status");
      consentStatus = static_cast<int>(n);
    } else if (arg == "--consent-stall") {
      consentStall = true;
    } else if (arg == "--reports-stall") {
      reportsStall = true;
    } else if (arg == "--crosspromo-data") {
      auto v = value("a folder");
      if (!v || v->empty()) return Usage("--crosspromo-data needs a folder");
      crossPromoDir = *v;
    } else if (arg == "--crosspromo-stall") {
      crossPromoStall = true;
    } else if (arg == "--crosspromo-refuse") {
      crossPromoRefuse = true;
    } else if (arg == "--cdn") {
      auto v = value("a folder");
      if (!v || v->empty()) return Usage("--cdn needs a folder");
      cdnDir = *v;
    } else if (arg == "--cdn-stall" || arg == "--cdn-refuse") {
      auto v = value("a count");
      char* end = nullptr;
      const long n = v ? std::strtol(v->c_str(), &end, 10) : -1;
      // One parser serves both counts, and the line below picks the variable from the option's
      // name. Zero is accepted and turns the behaviour off again if an earlier argument had turned
      // it on.
      if (!v || v->empty() || *end != '\0' || n < 0 || n > 1000000) return Usage(std::string(arg) + " needs a count");
      (arg == "--cdn-stall" ? cdnStall : cdnRefuse) = static_cast<int>(n);
    } else if (arg == "--cdn-trickle") {
      cdnTrickle = true;
    } else if (standin::IsHavrelOption(std::string(arg))) {
      auto v = value("a value");
      std::string problem;
      if (!v || !standin::ParseHavrelOption(std::string(arg), *v, havrelOptions, problem)) {
        return Usage(v ? problem : std::string(arg) + " needs a value");
      }
    } else {
      return Usage("unknown option '" + std::string(arg) + "'");
    }
  }
  // Checked after the whole command line, so --help works without a database and the options may
  // come in any order.
  if (database.empty()) return Usage("--database is required");

  Database db(database);
  if (!db.Error().empty()) {
    std::fprintf(stderr, "backend-standin: cannot open %s: %s\n", database.c_str(), db.Error().c_str());
    return 1;
  }

  // The handlers below capture main's local variables by reference. That holds because requests
  // are served only inside listen_after_bind, which returns before main leaves the scope of those
  // variables.
  httplib::Server server;
  // A body larger than this is refused; a batch of thousands of events stays far below.
  server.set_payload_max_length(64u << 20);
  server.Post("/analytics/events", [&db](const httplib::Request& req, httplib::Response& res) {
    TQAnalyticsContainer container;
    // Parsing comes first, so a malformed body is answered with 400 before the database is
    // touched. A valid batch without events is stored as nothing and answered "stored 0 of 0".
    if (!container.ParseFromString(req.body)) {
      res.status = 400;
      res.set_content("the body is no analytics batch\n", "text/plain");
      return;
    }
    int added = 0;
    if (!db.Store(container, added)) {
      res.status = 500;
      res.set_content("the batch could not be stored\n", "text/plain");
      return;
    }
    res.set_content("stored " + std::to_string(added) + " of " +
                        std::to_string(container.tqanalyticsevents_size()) + "\n",
                    "text/plain");
  });
  server.Get("/analytics/get_properties", [&](const httplib::Request&, httplib::Response& res) {
    if (propertiesStall) {
      std::unique_lock lock(stallLock);
      // The handler goes on after the wait, so the scripted status and text are still set once the
      // server is stopping.
      stallWake.wait(lock, [] { return stopping.load(); });
    }
    res.status = propertiesStatus;
    res.set_content(propertiesAnswer, "application/json");
  });
  server.Get("/analytics/received", [&db](const httplib::Request&, httplib::Response& res) {
    res.set_content(db.Rows(), "text/plain");
  });
  for (const char* script : {"error.php", "anr.php"}) {
    // `script` is captured by value because the loop variable is gone by the time a request
    // arrives. The pointer itself stays valid, since it refers to a string literal.
    server.Post(std::string("/v2/fern/") + script, [&, script](const httplib::Request& req, httplib::Response& res) {
      // The raw body is parsed here instead of using the library's parameters, because those are
      // sorted by name and would lose the order of the fields. Storing comes before the stall and
      // the scripted status, so the report is recorded even if the client gives up waiting.
      if (!db.StoreReport(script, FormFields(req.body))) {
        res.status = 500;
        res.set_content("the report could not be stored\n", "text/plain");
        return;
      }
      if (reportsStall) {
        std::unique_lock lock(stallLock);
        stallWake.wait(lock, [] { return stopping.load(); });
      }
      res.status = reportsStatus;
      res.set_content("ok\n", "text/plain");
    });
  }
  server.Get("/reports/received", [&db](const httplib::Request&, httplib::Response& res) {
    res.set_content(db.ReportRows(), "text/plain");
  });

  // The consent service: a record is well-formed when its command is "getrules" and its data a
  // JSON object; the answer's body is not read by the game.
  server.Post("/consent/", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string data = req.get_param_value("data");
    // Only the outer braces are checked, not the JSON between them. The length test keeps a single
    // "{" or "}" from being indexed as both ends, and "{}" is the shortest text accepted.
    const bool wellFormed = req.get_param_value("command") == "getrules" && data.size() >= 2 && data.front() == '{' &&
                            data.back() == '}';
    if (!wellFormed) {
      res.status = 400;
      res.set_content("not a consent record\n", "text/plain");
      return;
    }
    if (!db.StoreConsent(data)) {
      res.status = 500;
      res.set_content("the record could not be stored\n", "text/plain");
      return;
    }
    std::printf("consent: %s\n", data.c_str());
    // Output to a pipe or file is buffered, so without the flush a reader following the log would
    // see the line late.
    std::fflush(stdout);
    if (consentStall) {
      std::unique_lock lock(stallLock);
      stallWake.wait(lock, [] { return stopping.load(); });
    }
    res.status = consentStatus;
    res.set_content("ok\n", "text/plain");
  });
  server.Get("/consent/received", [&db](const httplib::Request&, httplib::Response& res) {
    res.set_content(db.ConsentRows(), "text/plain");
  });

  // The cross-promotion service; its rules name creatives on this server, so "{base}" is replaced
  // once the port is known.
  std::string crossPromoBase;
  // Each cross-promotion handler calls this first and returns at once when it gives true, as the
  // answer is then already set. A stall also ends in 503, unlike the stalls of the analytics,
  // report and consent routes, which go on to their scripted answer.
  auto crossPromoHeld = [&](httplib::Response& res) {
    if (crossPromoStall) {
      std::unique_lock lock(stallLock);
      stallWake.wait(lock, [] { return stopping.load(); });
    }
    if (crossPromoRefuse || crossPromoStall) {
      res.status = 503;
      res.set_content("refused\n", "text/plain");
      return true;
    }
    return false;
  };
  // Returns false and leaves `out` untouched when the file cannot be opened. An empty file is a
  // success with an empty string. Binary mode keeps images and archives byte for byte.
  auto readFile = [](const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
  };
  server.Post("/crosspromo", [&](const httplib::Request& req, httplib::Response& res) {
    if (crossPromoHeld(res)) return;
    const std::string command = req.get_param_value("command");
    if (command != "getrules" && command != "report") {
      res.status = 400;
      res.set_content("unknown command\n", "text/plain");
      return;
    }
    if (command == "report") {
      std::printf("crosspromo report: %s\n", req.get_param_value("data").c_str());
      std::fflush(stdout);
    }
    std::string rules;
    // The rules are read again for every request, so an edited rules.json takes effect without a
    // restart.
    if (!readFile(std::filesystem::path(crossPromoDir) / "rules.json", rules)) {
      res.status = 500;
      res.set_content("no rules file\n", "text/plain");
      return;
    }
    for (size_t at = rules.find("{base}"); at != std::string::npos; at = rules.find("{base}", at)) {
      rules.replace(at, 6, crossPromoBase);
      at += crossPromoBase.size();
    }
    res.set_content(rules, "application/json");
  });
  // The outer group is the whole file name and the inner one its extension, so matches[1] is
  // "a.png" and matches[2] "png". The character set has no slash and allows a single dot, which
  // keeps the path inside the creatives folder.
  server.Get(R"(/crosspromo/creatives/([A-Za-z0-9_-]+\.(png|jpg)))", [&](const httplib::Request& req, httplib::Response& res) {
    if (crossPromoHeld(res)) return;
    std::string bytes;
    if (!readFile(std::filesystem::path(crossPromoDir) / "creatives" / req.matches[1].str(), bytes)) {
      res.status = 404;
      return;
    }
    res.set_content(bytes, req.matches[2].str() == "png" ? "image/png" : "image/jpeg");
  });

  // The content CDN. Names of keys and languages are plain file names only, so a request cannot
  // leave the folder.
  const std::string cdnPrefix = "/cdn/requestableassets/fern/v4/";
  // Guards cdnStall and cdnRefuse, which requests count down on several threads. The other
  // settings are not changed once the server is listening and need no lock.
  std::mutex cdnLock;
  server.Get(cdnPrefix + "manifest.json", [&](const httplib::Request&, httplib::Response& res) {
    std::string list;
    if (!readFile(std::filesystem::path(cdnDir) / "manifest.json", list)) {
      res.status = 404;
      return;
    }
    std::printf("cdn: list\n");
    std::fflush(stdout);
    res.set_content(list, "application/json");
  });
  // The first character of either name may not be a dot, so ".." cannot match, and a slash is in
  // neither set. Later dots are allowed: "k1/en.v2.zip" gives the key "k1" and the language
  // "en.v2".
  server.Get(cdnPrefix + R"(([A-Za-z0-9_-][A-Za-z0-9_.-]*)/([A-Za-z0-9_-][A-Za-z0-9_.-]*)\.zip)",
             [&](const httplib::Request& req, httplib::Response& res) {
    const std::string key = req.matches[1].str();
    const std::string language = req.matches[2].str();
    bool stall = false;
    bool refuse = false;
    {
      std::lock_guard lock(cdnLock);
      // Stalls are used up before refusals, whichever option came first. With --cdn-stall 2 and
      // --cdn-refuse 1, requests 1 and 2 are held, request 3 gets 503 and request 4 is served. The
      // count is taken before the files are looked up, so a request for a missing archive uses one
      // up too.
      if (cdnStall > 0) {
        --cdnStall;
        stall = true;
      } else if (cdnRefuse > 0) {
        --cdnRefuse;
        refuse = true;
      }
    }
    std::printf("cdn: archive %s/%s%s\n", key.c_str(), language.c_str(), stall ? " (stalled)" : refuse ? " (refused)" : "");
    std::fflush(stdout);
    // The wait happens after cdnLock has been released. Holding that lock here would block every
    // other archive request until shutdown.
    if (stall) {
      std::unique_lock lock(stallLock);
      stallWake.wait(lock, [] { return stopping.load(); });
      res.status = 503;
      return;
    }
    if (refuse) {
      res.status = 503;
      res.set_content("refused\n", "text/plain");
      return;
    }
    const std::filesystem::path literal = std::filesystem::path(cdnDir) / key / (language + ".zip");
    const std::filesystem::path folder = std::filesystem::path(cdnDir) / key / language;
    std::string bytes;
    if (!readFile(literal, bytes)) {
      std::error_code ec;
      // The overload with an error code returns false for a missing or unreadable folder instead
      // of throwing, so the request ends in 404.
      if (!std::filesystem::is_directory(folder, ec)) {
        res.status = 404;
        return;
      }
      // Zipped into a file of its own, then read back.
      const std::filesystem::path zipped =
          std::filesystem::temp_directory_path() /
          ("backend-standin-" + std::to_string(::getpid()) + "-" + key + "-" + language + ".zip");
      try {
        auto zip = fernwake::foundation::ZipHelper::CreateNew(zipped.string());
        // Files are added under their bare names and subfolders are skipped, so the archive is
        // flat and holds just the regular files directly inside the folder.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
          if (entry.is_regular_file()) zip->AddFile(entry.path().filename().string(), entry.path().string());
        }
        zip->Complete();
      } catch (const std::exception& e) {
        res.status = 500;
        res.set_content(std::string("cannot zip: ") + e.what() + "\n", "text/plain");
        return;
      }
      readFile(zipped, bytes);
      std::filesystem::remove(zipped, ec);
    }
    if (!cdnTrickle) {
      res.set_content(bytes, "application/zip");
      return;
    }
    // The library calls the provider after this handler has returned, when the local `bytes` no
    // longer exists. The shared pointer copied into the lambda keeps the data alive until the
    // response is finished.
    auto shared = std::make_shared<std::string>(std::move(bytes));
    res.set_content_provider(shared->size(), "application/zip",
                             [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                               std::this_thread::sleep_for(std::chrono::milliseconds(20));
                               // The smallest of the requested length, 1024 and the bytes left. An
                               // archive of 2500 bytes goes out as 1024, 1024 and 452, with a
                               // pause of 20 ms before each piece.
                               const size_t piece = std::min<size_t>({length, 1024, shared->size() - offset});
                               return sink.write(shared->data() + offset, piece);
                             });
  });

  {
    std::string problem;
    // Captures nothing, as it uses just the globals of this file, so a copy of it can outlive this
    // block inside the added routes.
    auto waitUntilStopping = [] {
      std::unique_lock lock(stallLock);
      stallWake.wait(lock, [] { return stopping.load(); });
    };
    // "getallpricepoints" answers the store's shipped price points.
    if (!readFile(FERNWAKE_PRICE_POINTS_FILE, havrelOptions.pricePoints)) {
      std::fprintf(stderr, "backend-standin: cannot read %s\n", FERNWAKE_PRICE_POINTS_FILE);
      return 1;
    }
    // The options are moved away here, so the price points must be loaded into them beforehand,
    // and havrelOptions must not be read afterwards.
    if (!standin::AddHavrelRoutes(server, database, std::move(havrelOptions), waitUntilStopping, problem)) {
      std::fprintf(stderr, "backend-standin: cannot open %s: %s\n", database.c_str(), problem.c_str());
      return 1;
    }
  }

  // The two calls report differently: binding to any port returns the chosen port or a negative
  // number, binding to a given port just true or false. The expression turns both into a port, or
  // -1 on failure.
  const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) {
    std::fprintf(stderr, "backend-standin: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  crossPromoBase = "http://127.0.0.1:" + std::to_string(bound) + "/";
  // What it prints may go to a reader that has gone; that must not end the server.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGINT, OnStop);
  std::signal(SIGTERM, OnStop);
  runningServer = &server;
  // Does what a signal handler may not: it polls the flag every 20 ms, then wakes the stalled
  // requests and stops the server. Without the wake-up, the blocked workers would keep
  // listen_after_bind from returning.
  std::thread watcher([&server] {
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stallWake.notify_all();
    server.stop();
  });
  std::printf("Listening on http://127.0.0.1:%d/\n", bound);
  // A program that started this one reads the port from this line, possibly through a pipe, so it
  // must not stay in the buffer while the server runs.
  std::fflush(stdout);
  server.listen_after_bind();
  // Needed when listening ends without a signal: the watcher would otherwise keep polling and the
  // join below would never return. After a signal the flag is already set and this changes
  // nothing.
  stopping = true;
  stallWake.notify_all();
  // The watcher uses `server` by reference, and destroying a thread that is still joinable ends
  // the program, so it has to finish before main returns.
  watcher.join();
  return 0;
}
