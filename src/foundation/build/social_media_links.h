#pragma once

// Links to the maker's pages on the social services, opened in the browser.

#include <string>

namespace fernwake::foundation {

enum class SocialMediaType { Instagram = 0, Facebook = 1, Twitter = 2, YouTube = 3, Discord = 4 };

namespace SocialMediaLinks {

void OpenFacebook();
void OpenInstagram();
void OpenTwitter();
void OpenYouTube();
void OpenDiscord();
// Hands the address to the platform to open in the browser; an empty one (not given to this
// build) is warned about and not opened.
void OpenLink(const std::string& url, SocialMediaType type);

}  // namespace SocialMediaLinks
}  // namespace fernwake::foundation
