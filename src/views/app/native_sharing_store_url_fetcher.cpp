/*
 * Writes the store download address into a text whenever the sharing view announces a screenshot.
 */
#include "views/app/native_sharing_store_url_fetcher.h"

#include "app/sharing/native_sharing.h"
#include "foundation/text/localization.h"

namespace fernwake::views {
using namespace app;

void NativeSharingStoreURLFetcher::OnCreate() {
  _beforeScreenshot =
      host::EventSubscription<>(NativeSharingView::BeforeScreenshotEvent(), {this, &NativeSharingStoreURLFetcher::OnBeforeScreenshot});
}

void NativeSharingStoreURLFetcher::OnDestroy() { _beforeScreenshot.Reset(); }

void NativeSharingStoreURLFetcher::OnBeforeScreenshot() {
  if (ui::VRNText* text = _urlText.get()) {
    // Read at each event instead of once at creation, so the text has the address current at that
    // moment. It is passed as a literal because it is no localization key.
    text->SetLocalizedString(foundation::Localization::Literal(NativeSharingView::StoreDownloadURL()));
  }
}

}  // namespace fernwake::views
