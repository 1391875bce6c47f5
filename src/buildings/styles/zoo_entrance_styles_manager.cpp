/*
 * Builds one style object per balance entry on top of its saved node, tracks which one is active,
 * and pushes that style's type to the entrance of the current island. Construction settles
 * duplicate identifiers, competing active flags and unknown saved entries, so the later methods
 * can rely on unique identifiers and at most one active style. Applying, previewing, returning and
 * loading a view all end in UpdateZooEntranceVisuals, which looks the entrance up afresh each
 * time. Serialize writes the known styles and the kept entries back under one key.
 */
#include "buildings/styles/zoo_entrance_styles_manager.h"

#include <algorithm>

#include "app/device/record_reads.h"
#include "host/core/log.h"
#include "island/island.h"

namespace fernwake::buildings {

namespace {
constexpr const char* Owner = "ZooEntranceStylesManager";
}  // namespace

ZooEntranceStylesManager::ZooEntranceStylesManager(persistence::StorageDictionary storage,
                                                   const app::ZooEntranceStylesProperties& properties,
                                                   island::IslandsManager& islandsManager)
    : _storage(std::move(storage)), _properties(properties), _islandsManager(islandsManager) {
  persistence::StorageDictionary saved = app::records::Child(_storage, ZooEntranceStylesKey, Owner);
  for (const app::ZooEntranceStyleProperties& entry : _properties.ZooEntranceStyles()) {
    const std::string& identifier = entry.Identifier();
    // The first entry in balance order keeps the identifier. With entries A, B, A the second A is
    // skipped before a style object is made for it, so it cannot alter the active style either.
    auto taken = std::find_if(_zooEntranceStyles.begin(), _zooEntranceStyles.end(),
                              [&](const auto& style) { return style->Identifier() == identifier; });
    if (taken != _zooEntranceStyles.end()) {
      host::EngineLog::Error(std::string("[") + Owner + "]: The style '" + entry.BaseKey() +
                             "' has the identifier '" + identifier + "' of the style '" + (*taken)->Properties().BaseKey() +
                             "'; it is left out.");
      continue;
    }
    auto style = std::make_unique<ZooEntranceStyle>(app::records::Child(saved, identifier, Owner), entry);
    if (style->IsActive()) {
      // Two styles saved active would both show as chosen and stay so in every later save.
      if (_activeStyle != nullptr) {
        host::EngineLog::Error(std::string("[") + Owner + "]: The styles '" + _activeStyle->Identifier() + "' and '" +
                               identifier + "' were both saved active; '" + identifier + "' stays active.");
        _activeStyle->SetIsActive(false);
      }
      // The raw pointer stays valid after the move below and when the vector grows, because only
      // the owning pointers move and the style stays where it is on the heap.
      _activeStyle = style.get();
    }
    _zooEntranceStyles.push_back(std::move(style));
  }
  for (auto it = saved.InternalDictionary()->begin(); it != saved.InternalDictionary()->end(); ++it) {
    if (std::none_of(_zooEntranceStyles.begin(), _zooEntranceStyles.end(),
                     [&](const auto& style) { return style->Identifier() == it.key(); })) {
      // A style of another balance: kept for a build that has it again.
      host::EngineLog::Warning(std::string("[") + Owner + "]: No style has the identifier '" + it.key() +
                               "'; its entry is kept as saved.");
      _unknownEntries.emplace_back(it.key(), it.value());
    }
  }
}

// With null the old style is cleared and _activeStyle becomes empty, but the entrance keeps its
// last look, since the update finds no type to send.
void ZooEntranceStylesManager::ApplyZooEntranceStyle(ZooEntranceStyle* style) {
  if (_activeStyle != nullptr) {
    _activeStyle->SetIsActive(false);
    _activeStyle->ActiveChangedEvent.Raise();
  }
  _activeStyle = style;
  if (style != nullptr) {
    style->SetIsActive(true);
    style->ActiveChangedEvent.Raise();
  }
  UpdateZooEntranceVisuals();
}

void ZooEntranceStylesManager::ApplyZooEntranceStyle(island::IZooEntranceStyle& style) {
  // Find compares addresses, not identifiers, so an equal style held by another manager is
  // refused. The pointer it returns selects the other overload below.
  ZooEntranceStyle* own = Find(style);
  if (own == nullptr) {
    host::EngineLog::Error(std::string("[") + Owner + "]: Cannot apply a style that is not one of the park's.");
    return;
  }
  ApplyZooEntranceStyle(own);
}

void ZooEntranceStylesManager::PreviewZooEntranceStyle(foundation::ZooEntranceStyleType styleType) {
  // _activeStyle is left alone, so a save during a preview still holds the applied style, and
  // ReturnToActiveStyle can restore it.
  UpdateZooEntranceVisuals(styleType);
}

void ZooEntranceStylesManager::ReturnToActiveStyle() { UpdateZooEntranceVisuals(); }

void ZooEntranceStylesManager::OnIslandViewLoaded() { UpdateZooEntranceVisuals(); }

void ZooEntranceStylesManager::UpdateZooEntranceVisuals(std::optional<foundation::ZooEntranceStyleType> styleType) {
  island::IslandsManager* islands = _islandsManager.get();
  island::Island* island = islands != nullptr ? islands->CurrentIsland() : nullptr;
  ZooEntranceBuilding* entrance = nullptr;
  if (island == nullptr || !island->GetBuildingOfType(entrance)) return;
  if (!styleType) {
    if (_activeStyle == nullptr) return;
    styleType = _activeStyle->Style();
  }
  entrance->ChangeStyle(*styleType);
}

persistence::StorageDictionary ZooEntranceStylesManager::Serialize() const {
  persistence::StorageDictionary styles;
  for (const auto& style : _zooEntranceStyles) styles.Set(style->Identifier(), style->Serialize());
  // These identifiers match none of the styles written above, as the constructor checked, so no
  // entry overwrites another.
  for (const auto& [identifier, value] : _unknownEntries) (*styles.InternalDictionary())[identifier] = value;
  persistence::StorageDictionary node;
  node.Set(ZooEntranceStylesKey, styles);
  return node;
}

// Later updates get null from the pointer and return before they reach an island.
void ZooEntranceStylesManager::Release() { _islandsManager.reset(); }

ZooEntranceStyle* ZooEntranceStylesManager::Find(const island::IZooEntranceStyle& style) const {
  for (const auto& own : _zooEntranceStyles)
    if (own.get() == &style) return own.get();
  return nullptr;
}

}  // namespace fernwake::buildings
