#pragma once
// The reward views of the card-pack popup's overview: a card, a currency with its large sprite, a
// scrollable framed reward (building, card or currency), a fixed-type currency of the columns, the
// highlighted building and the won bonus. The repeated ones come from template pools that only
// grow and take every view back when the popup closes.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/records/animal_properties.h"
#include "app/records/card_properties.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "popups/card_frame_view.h"
#include "ui/currency/currency_views.h"
#include "ui/pool/template_pool.h"
#include "ui/ports/buildings.h"
#include "ui/text/vrn_text.h"
#include "views/cards/card_pack_popup_rules.h"

namespace fernwake::views {

// The records the card views read: every card and every animal of the balance.
struct CardPackCardRecords {
  const std::vector<app::CardProperties>* cards = nullptr;
  const std::vector<app::AnimalProperties>* animals = nullptr;
  // The card record of a card currency, or none.
  const app::CardProperties* Card(const app::Currency& currency) const;
};

// The base of the pooled reward views: the pool deinitializes a view when it takes it back.
class CardPackPopupPoolableRewardView : public host::Behaviour, public ui::IObjectPoolElement {
 public:
  // Authored.
  host::Ref<ui::VRNText> _rewardText;
  void Deinitialize() override {}
};

class CardPackPopupCardRewardView final : public CardPackPopupPoolableRewardView {
 public:
  static constexpr const char* AmountFormatKey = "Xtimes";
  // Authored.
  host::Ref<popups::AnimalCardPreviewView> _cardPreview;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<host::GameObject> _bonusMark;

  void Initialize(const app::Currency& card, const CardPackCardRecords& records, bool bonus);
  const app::Currency& Shown() const { return _shown; }

  static CardPackPopupCardRewardView& Build(host::GameObject& parent);
  static const host::Template<CardPackPopupCardRewardView>& Template();

 private:
  app::Currency _shown = app::Currency::Invalid();
};

class CardPackPopupDynamicCurrencyRewardView final : public CardPackPopupPoolableRewardView {
 public:
  // Authored.
  host::Ref<ui::CurrencyView> _currencyView;
  host::Ref<host::GameObject> _bonusMark;

  void Initialize(const app::Currency& currency, bool bonus);
  const app::Currency& Shown() const { return _shown; }

  static CardPackPopupDynamicCurrencyRewardView& Build(host::GameObject& parent);
  static const host::Template<CardPackPopupDynamicCurrencyRewardView>& Template();

 private:
  app::Currency _shown = app::Currency::Invalid();
};

class CardPackPopupScrollableRewardView final : public CardPackPopupPoolableRewardView {
 public:
  // Authored: one of the three previews shows.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<host::GameObject> _buildingPreview;
  host::Ref<popups::AnimalCardPreviewView> _cardPreview;
  host::Ref<ui::CurrencyView> _currencyView;
  // Styled by the rarity settings of the shown rarity.
  host::Ref<host::Image> _frameImage;
  host::Ref<host::Image> _borderImage;
  host::Ref<ui::FrameGradient> _frameGradient;
  host::Ref<ui::VRNText> _nameText;

  void Initialize(const CardPackOverviewEntry& entry, const CardPackCardRecords& records);
  // Lets go of the building image.
  void Deinitialize() override;
  const CardPackOverviewEntry& Shown() const { return _shown; }
  // The rarity whose settings styled the view (Common when it had none).
  foundation::VisualRarity ShownRarity() const { return _rarity; }
  const std::string& ShownRarityName() const { return _rarityName; }

  static const host::Template<CardPackPopupScrollableRewardView>& Template();

 private:
  void Style(const std::string& rarityName);
  CardPackOverviewEntry _shown;
  foundation::VisualRarity _rarity = foundation::VisualRarity::Common;
  std::string _rarityName;
};

// A currency's large picture and its amount.
class CardPackPopupBonusRewardContentView final : public CardPackPopupPoolableRewardView {
 public:
  // Authored.
  host::Ref<ui::CurrencyView> _currencyView;

  void Initialize(const app::Currency& currency);
  const app::Currency& Shown() const { return _shown; }

  static const host::Template<CardPackPopupBonusRewardContentView>& Template();

 private:
  app::Currency _shown = app::Currency::Invalid();
};

// The pools of the overview's repeated views.
class CardPackPopupCardRewardViewObjectPool final : public ui::TemplatePool<CardPackPopupCardRewardView> {
 public:
  CardPackPopupCardRewardViewObjectPool() : TemplatePool(CardPackPopupCardRewardView::Template()) {}
};
class CardPackPopupDynamicCurrencyRewardViewObjectPool final
    : public ui::TemplatePool<CardPackPopupDynamicCurrencyRewardView> {
 public:
  CardPackPopupDynamicCurrencyRewardViewObjectPool() : TemplatePool(CardPackPopupDynamicCurrencyRewardView::Template()) {}
};
class CardPackPopupScrollableRewardViewObjectPool final : public ui::TemplatePool<CardPackPopupScrollableRewardView> {
 public:
  CardPackPopupScrollableRewardViewObjectPool() : TemplatePool(CardPackPopupScrollableRewardView::Template()) {}
};
class CardPackPopupBonusRewardContentViewObjectPool final
    : public ui::TemplatePool<CardPackPopupBonusRewardContentView> {
 public:
  CardPackPopupBonusRewardContentViewObjectPool() : TemplatePool(CardPackPopupBonusRewardContentView::Template()) {}
};

// The amount of one fixed currency type.
class CardPackPopupStaticCurrencyRewardView final : public host::Behaviour {
 public:
  // Authored.
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Cash;
  host::Ref<ui::CurrencyView> _currencyView;
};

// A column of fixed-type views, or (the Challenge row) of currency views taken in order.
class CardPackPopupCurrencyContainerView final : public host::Behaviour {
 public:
  // Authored.
  std::vector<host::Ref<CardPackPopupStaticCurrencyRewardView>> _currencyViews;
  std::vector<host::Ref<ui::CurrencyView>> _dynamicCurrencyViews;

  std::vector<foundation::CurrencyType> StaticTypes() const;
  // Per static view, its currency or none (hidden); the container hides when none shows.
  void ShowStatic(const std::vector<std::optional<app::Currency>>& currencies);
  // The dynamic views in order; the container hides when none shows.
  void ShowDynamic(const std::vector<app::Currency>& currencies);
};

class CardPackPopupHighlightedBuildingRewardView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::IBuildingImage> _buildingImage;
  host::Ref<ui::VRNText> _nameText;
  host::Ref<ui::FrameGradient> _frameGradient;
  host::Ref<host::Image> _border;
  host::Ref<host::GameObject> _rays;

  void Initialize(const app::TARNBuildingProperties& building);
  const app::TARNBuildingProperties* Shown() const { return _shown; }

 private:
  const app::TARNBuildingProperties* _shown = nullptr;
};

// The won bonus of the free pack's buttons: a card view or a currency view.
class CardPackPopupBonusCurrencyRewardView final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<CardPackPopupCardRewardView> _cardView;
  host::Ref<CardPackPopupDynamicCurrencyRewardView> _currencyView;

  void Initialize(const CardPackCardRecords& records) { _records = records; }
  void Show(const app::Currency& currency);

 private:
  CardPackCardRecords _records;
};

}  // namespace fernwake::views
