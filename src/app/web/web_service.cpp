/*
 * Builds the game API's forms, pulls the server properties and spreads an accepted answer to the
 * device's user, the exception reporter and the cheater flag. A sync builds its form in
 * SyncRoutine or ExtendedSyncRoutine and hands it to PullRequestRoutine; the body then has to pass
 * the check in HandlePulledBody before Apply takes it over. The constructor reaches Apply through
 * HandlePullResponse, which has no such check, so parsed properties exist even when nothing was
 * stored. The action methods share the base form but return their request unsent, and their
 * answers do not go through Apply.
 */
#include "app/web/web_service.h"

#include <utility>

#include "app/device/device.h"
#include "app/device/record_reads.h"
#include "app/native/native_bindings.h"
#include "app/telemetry/telemetry.h"
#include "app/web/server_settings.h"
#include "app/web/tavrin_server_url.h"
#include "app/web/vrn_web_request.h"
#include "foundation/text/localization.h"
#include "foundation/build/game_constants.h"
#include "foundation/general/parsing_utility.h"
#include "host/core/log.h"
#include "host/loop/device_facts.h"
#include "host/text/culture.h"

namespace fernwake::app {

namespace {

const char* DeviceTypeName(host::DeviceType type) {
  switch (type) {
    case host::DeviceType::Handheld: return "Handheld";
    case host::DeviceType::Console: return "Console";
    case host::DeviceType::Desktop: return "Desktop";
    // Leaves the switch so that this value and one outside the enumeration share the return below.
    case host::DeviceType::Unknown: break;
  }
  return "Unknown";
}

// The device's first preferred language; without any, the system language's code.
std::string Language() {
  const std::vector<std::string>& languages = foundation::SystemLocale::DefaultLanguages();
  if (!languages.empty()) return languages.front();
  std::string code = host::DeviceLocale::LanguageCode();
  return code.empty() ? std::string("Unknown") : code;
}

}  // namespace

WebService::WebService(persistence::StorageDictionary storage, Device& device)
    : _storage(std::move(storage)), _device(device) {
  // Sets _serverProperties, which Properties and GetPropertyOverrides dereference without a null
  // check. The text is read from the member because the parameter has been moved from. No handler
  // can be subscribed yet when the event is raised here, so later subscribers have to read
  // Properties for the stored answer.
  HandlePullResponse(records::ReadText(_storage, LastResponseKey, std::string(), ContextNameText));
}

std::optional<IPropertyOverrideProvider::PropertyOverrides> WebService::GetPropertyOverrides() const {
  return _serverProperties->OverrideProperties();
}

// An empty answer is not stored, so the platform is asked again at the next call. A new answer
// goes into _storage and reaches the save through Serialize. The reporter is told only when the
// text comes from the platform, not when it is found in storage.
std::string WebService::StoredOrAsk(const char* key, std::string (*ask)(), bool reportReferrer) {
  std::string stored = records::ReadText(_storage, key, std::string(), ContextNameText);
  if (!stored.empty()) return stored;
  std::string answer = ask();
  if (!answer.empty()) {
    _storage.Set(key, answer);
    if (reportReferrer) ExceptionReporter::SetReferrer(answer);
  }
  return answer;
}

std::string WebService::Referrer() { return StoredOrAsk(ReferrerStorageKey, &NativeBindings::Referrer, true); }

std::string WebService::JsonReferrer() {
  return StoredOrAsk(JsonReferrerStorageKey, &NativeBindings::JsonReferrer, false);
}

// Not const, because Referrer and JsonReferrer may store a first answer while the form is being
// built.
host::HttpForm WebService::GenerateRequestParameters() {
  const host::DeviceFacts& facts = host::SystemInfo::Facts();
  const std::string country = NativeBindings::CountryCode();
  host::HttpForm form;
  form.AddField("uid", NativeBindings::UniqueID());
  form.AddField("userKey", _device.User().UserKey());
  // Sent as "-1" until an answer has supplied an id.
  form.AddField("userId", std::to_string(_userId));
  form.AddField("game_version", foundation::VRNGameConstants::VersionString());
  // Language "de" and country "AT" give "de-AT"; when no language is known the text starts with
  // "Unknown".
  form.AddField("locale", Language() + "-" + country);
  form.AddField("country", country);
  form.AddField("serial", NativeBindings::DeviceUUID());
  form.AddField("version_release", NativeBindings::DeviceOSVersion());
  form.AddField("brand", ServerSettings::Settings().Brand);
  form.AddField("manufacturer", facts.graphicsDeviceVendor);
  form.AddField("model", facts.deviceModel);
  form.AddField("product", DeviceTypeName(facts.deviceType));
  form.AddField("referer", Referrer());
  form.AddField("json_referrer", JsonReferrer());
  return form;
}

host::HttpForm WebService::GenerateExtendedRequestParameters(const IExtendedRequestFacts& facts) {
  host::HttpForm form = GenerateRequestParameters();
  const ExtendedRequestProgress progress = facts.Progress();
  auto amount = [&form](const char* name, int64_t value) { form.AddField(name, std::to_string(value)); };
  // Takes just the "Gold" part of a spending record; whatever else the record holds is not sent by
  // these fields.
  auto gold = [&amount](const char* name, const Currencies& spent) { amount(name, spent.GetValue("Gold")); };
  amount("xp", progress.Balance.GetValue("XP"));
  amount("level", progress.Level);
  amount("cash", progress.Balance.GetValue("Cash"));
  amount("gold", progress.Balance.GetValue("Gold"));
  amount("cashspent", progress.CurrenciesSpent.GetValue("Cash"));
  amount("goldspent", progress.CurrenciesSpent.GetValue("Gold"));
  amount("minutesplayed", progress.TotalMinutesPlayed);
  amount("sessions", progress.NumberOfTimesPlayed);
  gold("gold_CashBuildings", progress.SpentCashBuildings);
  gold("gold_CashExchange", progress.SpentMoreCashGoldPopup);
  gold("gold_CraneHire", progress.SpentCraneHire);
  gold("gold_Expansions", progress.SpentExpansions);
  gold("gold_GoldBuildings", progress.SpentGoldBuildings);
  gold("gold_Speedups", progress.SpentSpeedups);
  gold("gold_SpeedupsUpgrade", progress.SpentUpgradeSpeedups);
  gold("gold_SpeedupsBuild", progress.SpentBuildSpeedups);
  gold("gold_SpeedupsDemolish", progress.SpentDemolishSpeedups);
  gold("gold_ImmediateBuild", progress.SpentInstantBuild);
  gold("gold_ImmediateUpgrades", progress.SpentInstantUpgrades);
  amount("expansions_BoughtWithGold", progress.ExpansionsPurchasedWithGold);
  amount("expansions_BoughtWithCash", progress.ExpansionsPurchasedWithCash);
  amount("videos_watched", progress.VideosWatched);
  amount("islands_unlocked", progress.IslandsUnlocked);
  amount("number_of_low_memory_warnings", _device.NumberOfLowMemoryWarnings());
  form.AddField("weather_enabled", progress.WeatherFeatureActive ? "True" : "False");
  if (facts.IsAuthenticated()) {
    // Signed in without a cached account sends the two fields empty, as every missing text.
    const std::optional<ExtendedRequestAccount> account = facts.CachedMasterAccount();
    form.AddField("havrel_displayname", account ? account->DisplayName : std::string());
    form.AddField("havrel_userid", account ? account->UserId : std::string());
  }
  return form;
}

// A null field means that the action has no parameter of its own, and value is then ignored. The
// form is filled at this call, so a request sent later still carries the identity known now.
std::unique_ptr<VRNWebRequest> WebService::Action(const char* action, const char* field, const std::string& value,
                                                  int timeoutSeconds) {
  host::HttpForm form = GenerateRequestParameters();
  form.AddField("action", action);
  if (field != nullptr) form.AddField(field, value);
  return VRNWebRequest::Post(ContextNameText, TavrinServerUrl::ApiUrl(), form, timeoutSeconds);
}

std::unique_ptr<VRNWebRequest> WebService::RedeemCode(const std::string& code, int timeoutSeconds) {
  return Action(RedeemCodeAction, "code", code, timeoutSeconds);
}

std::unique_ptr<VRNWebRequest> WebService::PurchaseIntent(const std::string& item, int timeoutSeconds) {
  return Action(PurchaseIntentAction, "item", item, timeoutSeconds);
}

std::unique_ptr<VRNWebRequest> WebService::PricePoints(int timeoutSeconds) {
  return Action(PricePointsAction, nullptr, std::string(), timeoutSeconds);
}

std::unique_ptr<VRNWebRequest> WebService::RegisterNewsLetter(const std::string& email, int timeoutSeconds) {
  return Action(RegisterNewsLetterAction, "email", email, timeoutSeconds);
}

// Only builds the request. The identity held on this side stays until DeleteLastResponseData is
// called.
std::unique_ptr<VRNWebRequest> WebService::DeleteAccount(int timeoutSeconds) {
  return Action(DeleteAccountAction, nullptr, std::string(), timeoutSeconds);
}

// The cheater flag and LastSyncSuccess keep their values and no event is raised. Emptying
// _lastResponse matters for the save: Serialize would otherwise write the old answer, and the next
// start would read the deleted id back from it.
void WebService::DeleteLastResponseData() {
  _userId = -1;
  _device.User().SetUserKey(std::string());
  _lastResponse.clear();
  host::EngineLog::Log("[WebService] Forgot the install's game API identity");
}

host::Routine WebService::SyncWithServer(int timeoutSeconds) { return SyncRoutine(this, timeoutSeconds); }

host::Routine WebService::SyncWithServerExtended(const IExtendedRequestFacts& facts, int timeoutSeconds) {
  return ExtendedSyncRoutine(this, &facts, timeoutSeconds);
}

host::Routine WebService::ExtendedSyncRoutine(WebService* self, const IExtendedRequestFacts* facts,
                                              int timeoutSeconds) {
  co_yield self->PullRequestRoutine(self->GenerateExtendedRequestParameters(*facts), timeoutSeconds);
}

host::Routine WebService::SyncRoutine(WebService* self, int timeoutSeconds) {
  // The form is built when the routine starts, so it carries the identity known at that moment.
  co_yield self->PullRequestRoutine(self->GenerateRequestParameters(), timeoutSeconds);
}

// The form is taken by value so that it lives in the coroutine's frame across the waits. The
// service itself is held only as a pointer and must outlive the routine.
host::Routine WebService::PullRequestRoutine(host::HttpForm form, int timeoutSeconds) {
  // Disposed when this routine ends or is dropped, whatever happened.
  std::unique_ptr<VRNWebRequest> request =
      VRNWebRequest::Post(ContextNameText, TavrinServerUrl::UserPropsUrl(), form, timeoutSeconds);
  co_yield request->SendWebRequest();
  if (request->IsError()) {
    host::EngineLog::Warning(request->ErrorMessage());
    _lastSyncSuccess = false;
  } else if (HandlePulledBody(request->DownloadHandler())) {
    host::EngineLog::Log("[WebService] Pulled the server properties; game API userId " + std::to_string(_userId));
  }
  // Comes last, since it clears the error and empties the body that the branches above read.
  request->Dispose();
}

// Accepts any text, unlike HandlePulledBody: an answer without "userId" is applied too and sets
// the id to -1.
void WebService::HandlePullResponse(const std::string& response) {
  Apply(response, std::make_unique<ServerProperties>(response, ContextNameText));
}

void WebService::Apply(const std::string& response, std::unique_ptr<ServerProperties> parsed) {
  // Replaced first, because the reads below and the event use the new answer. The old object is
  // destroyed here, so a reference obtained earlier from Properties() must not be used after a
  // pull.
  _serverProperties = std::move(parsed);
  const PropertyMap& properties = _serverProperties->Properties();

  _userId = foundation::ParsingUtility::Get(properties, UserIdServerKey, int64_t{-1});

  // A missing key is treated differently from a missing id: the user keeps the present key and the
  // reporter is given none, while the id falls back to -1.
  std::optional<std::string> userKey;
  if (auto found = properties.find(UserKeyServerKey); found != properties.end()) {
    userKey = found->second;
    _device.User().SetUserKey(*userKey);
  }
  ExceptionReporter::SetTavrinUserId(std::to_string(_userId), userKey);

  const int32_t cheaterFlag = foundation::ParsingUtility::Get(properties, CheaterFlagKey, DefaultCheaterFlagValue);
  // The member starts at 0 and the default is -1, so a first answer without the flag still counts
  // as a change and passes on -1. A second such answer finds -1 already set and passes on nothing.
  if (cheaterFlag != _cheaterFlag) {
    _cheaterFlag = cheaterFlag;
    UserProperties::SetCheaterFlag(_cheaterFlag);
  }

  _lastResponse = response;
  _lastSyncSuccess = true;
  // Raised last, so handlers already see the new id, key, flag, stored text and sync state.
  FirePullRequestCompletedEvent();
}

bool WebService::HandlePulledBody(const std::string& body) {
  // Parsed apart from _serverProperties, so a refusal leaves the present properties in place. An
  // accepted result is moved on to Apply, which saves a second parse.
  auto parsed = std::make_unique<ServerProperties>(body, ContextNameText);
  // Serves only the number check; Apply reads the id again from the same pairs. A body with
  // "userId" missing or set to "abc" is refused.
  int64_t userId = 0;
  const auto found = parsed->Properties().find(UserIdServerKey);
  if (found == parsed->Properties().end() || !foundation::ParsingUtility::TryParseInt64(found->second, userId)) {
    host::EngineLog::Warning(std::string("[WebService] The server's answer holds no numeric ") + UserIdServerKey +
                             " (" + std::to_string(body.size()) + " bytes); the last answer is kept");
    _lastSyncSuccess = false;
    return false;
  }
  Apply(body, std::move(parsed));
  return true;
}

persistence::StorageDictionary WebService::Serialize() const {
  // The copy carries the other entries along, such as the stored referrers. The raw answer is
  // saved rather than the parsed pairs, and the constructor parses it again; after a refused pull
  // it is still the last applied one.
  persistence::StorageDictionary storage = _storage;
  storage.Set(LastResponseKey, _lastResponse);
  return storage;
}

}  // namespace fernwake::app
