/*
 * Forwards consent calls to the one installed manager, and does nothing or answers false without
 * one.
 */
#include "ui/ports/ad_consent.h"

namespace fernwake::ui {

namespace {
// Not owned here; Install replaces it without deleting the previous one.
IAdConsentManager* g_manager = nullptr;
}  // namespace

bool AdConsentManager::CanManageConsent() { return g_manager != nullptr && g_manager->CanManageConsent(); }

void AdConsentManager::ManageConsent(app::PopupManager& popupManager) {
  if (g_manager != nullptr) g_manager->ManageConsent(popupManager);
}

IAdConsentManager* AdConsentManager::Install(IAdConsentManager* manager) {
  IAdConsentManager* previous = g_manager;
  g_manager = manager;
  return previous;
}

}  // namespace fernwake::ui
