/*
 * Serves sprites by name through one static pointer, which Initialize sets and the destructor
 * clears, so callers need no collection object.
 */
#include "ui/collections/template_sprites.h"

#include "host/core/log.h"

namespace fernwake::ui {

TemplateSpriteCollection::TemplateSpriteCollection(const host::AssetStore& store) : store_(store) {
  name = "TemplateSpriteCollection";
}

TemplateSpriteCollection::~TemplateSpriteCollection() {
  if (instance_ == this) instance_ = nullptr;  // a lookup must never reach a freed collection
}

// The latest call wins. Destroying an earlier collection then leaves the pointer alone, because
// the destructor compares it with `this`.
void TemplateSpriteCollection::Initialize() { instance_ = this; }

std::shared_ptr<host::Sprite> TemplateSpriteCollection::Get(std::string_view key) {
  TemplateSpriteCollection* self = instance_;
  if (self == nullptr) return host::Sprite::MissingMarker(std::string(key));
  if (std::shared_ptr<host::Sprite> sprite = self->store_.Find<host::Sprite>(key)) return sprite;
  // emplace reports an insertion only for a new key, which limits the log to one error per name.
  if (self->logged_.emplace(key).second) {
    std::string message = "[TemplateSpriteCollection] no sprite \"";
    message.append(key).append("\": drawn as the missing-sprite marker");
    host::EngineLog::Error(message);
  }
  return host::Sprite::MissingMarker(std::string(key));
}

}  // namespace fernwake::ui
