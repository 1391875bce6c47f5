/*
 * Reads a page address from the build settings at each call, so a replaced setting takes effect on
 * the next open, and passes it through OpenLink to OpenAddress with a readable page name.
 */
#include "foundation/build/social_media_links.h"

#include "foundation/build/game_constants.h"

namespace fernwake::foundation::SocialMediaLinks {

void OpenFacebook() { OpenLink(VRNGameConstants::Settings().FacebookUrl, SocialMediaType::Facebook); }
void OpenInstagram() { OpenLink(VRNGameConstants::Settings().InstagramUrl, SocialMediaType::Instagram); }
void OpenTwitter() { OpenLink(VRNGameConstants::Settings().TwitterUrl, SocialMediaType::Twitter); }
void OpenYouTube() { OpenLink(VRNGameConstants::Settings().YouTubeUrl, SocialMediaType::YouTube); }
void OpenDiscord() { OpenLink(VRNGameConstants::Settings().DiscordUrl, SocialMediaType::Discord); }

namespace {

const char* PageName(SocialMediaType type) {
  switch (type) {
    case SocialMediaType::Instagram:
      return "the Instagram page";
    case SocialMediaType::Facebook:
      return "the Facebook page";
    case SocialMediaType::Twitter:
      return "the Twitter page";
    case SocialMediaType::YouTube:
      return "the YouTube page";
    case SocialMediaType::Discord:
      return "the Discord page";
  }
  // Reached only by a value outside the enumerators, such as a cast 5, so the result is never
  // null.
  return "a social page";
}

}  // namespace

// The type only picks the wording of the warning; the url alone decides what opens, so callers
// must keep the two matched.
void OpenLink(const std::string& url, SocialMediaType type) { VRNGameConstants::OpenAddress(url, PageName(type)); }

}  // namespace fernwake::foundation::SocialMediaLinks
