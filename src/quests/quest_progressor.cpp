/*
 * Restores a quest's progress from storage, writes it back under the same key and announces
 * changes to it. Restoring sets the value directly and raises no event.
 */
#include "quests/quest_progressor.h"

#include "app/device/record_reads.h"

namespace fernwake::quests {

namespace {
constexpr std::string_view kOwner = "QuestProgressor";
}

namespace progressor_detail {
int64_t ReadLong(const persistence::StorageDictionary& storage, std::string_view key, int64_t defaultValue) {
  return app::records::Read<int64_t>(storage, key, defaultValue, kOwner);
}
}  // namespace progressor_detail

QuestProgressor::QuestProgressor(const persistence::StorageDictionary& storage, int64_t startProgress)
    : _progress(progressor_detail::ReadLong(storage, ProgressKey, startProgress)) {}

persistence::StorageDictionary QuestProgressor::Serialize() const {
  persistence::StorageDictionary storage;
  storage.Set(ProgressKey, _progress);
  return storage;
}

void QuestProgressor::SetProgress(int64_t progress) {
  if (progress == _progress) return;
  const int64_t old = _progress;
  // Stored before the event is raised, so a handler that calls Progress() already reads the new
  // value.
  _progress = progress;
  ProgressChangedEvent.Raise(old, progress);
}

}  // namespace fernwake::quests
