#pragma once
// The stand-in's account backend (POST /api/fern/ROUTE) and the game API's scripts
// (/v2/fern/userprops.php, /v2/fern/api.php), over their own tables of the stand-in's database.

#include <httplib.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace standin {

struct HavrelScript {
  int status = 200;
  std::optional<std::string> body;
  bool stall = false;
  bool refuse = false;
  bool trickle = false;
};

struct HavrelOptions {
  // Per route ("users/getLinkCode", "userprops.php"): what a test scripted instead of the answer.
  std::map<std::string, HavrelScript> scripts;
  // Unix seconds the stand-in takes as now; none: the real clock. POST /standin/clock?seconds=N
  // moves it while running.
  std::optional<long long> clockSeconds;
  // "property.KEY=VALUE" lines every userprops.php answer carries.
  std::string propertyLines;
  // The answer of api.php's "getallpricepoints".
  std::string pricePoints;
  // Seconds a session lasts, and a link code.
  long long tokenLifetime = 3600;
  long long linkCodeLifetime = 300;
  // The "AuthAPIKey" the sign-in and registration routes require.
  std::string apiKey = "0123456789abcdef0123456789abcdef";
};

// Parses "--backend-script ROUTE=STATUS[:BODY]", "--backend-stall ROUTE", "--backend-refuse ROUTE",
// "--backend-trickle ROUTE", "--backend-clock SECONDS", "--backend-api-key KEY" and
// "--userprops-line KEY=VALUE". Returns
// false with `error` set for a malformed value.
bool ParseHavrelOption(const std::string& option, const std::string& value, HavrelOptions& options, std::string& error);
bool IsHavrelOption(const std::string& option);

// Adds the routes; the tables go into the database file at `path`. False, with `error`, when the
// database cannot be opened. A stalled route waits in `waitUntilStopping`.
bool AddHavrelRoutes(httplib::Server& server, const std::string& path, HavrelOptions options,
                     std::function<void()> waitUntilStopping, std::string& error);

}  // namespace standin
