#include "foundation/build/social_media_links.h"

#include "foundation/build/game_constants.h"
#include "host/loop/app.h"

namespace fernwake::foundation::SocialMediaLinks {

void OpenFacebook() { OpenLink(VRNGameConstants::Settings().FacebookUrl, SocialMediaType::Facebook); }
void OpenInstagram() { OpenLink(VRNGameConstants::Settings().InstagramUrl, SocialMediaType::Instagram); }
void OpenTwitter() { OpenLink(VRNGameConstants::Settings().TwitterUrl, SocialMediaType::Twitter); }
void OpenYouTube() { OpenLink(VRNGameConstants::Settings().YouTubeUrl, SocialMediaType::YouTube); }
void OpenDiscord() { OpenLink(VRNGameConstants::Settings().DiscordUrl, SocialMediaType::Discord); }

void OpenLink(const std::string& url, SocialMediaType type) {
  (void)type;  // the kind is for callers that track which page was opened
  host::Application::OpenURL(url);
}

}  // namespace fernwake::foundation::SocialMediaLinks
