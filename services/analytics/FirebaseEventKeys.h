// FirebaseEventKeys names every analytics event of the game: the event's name is the member's
// name exactly as written (trailing underscores included), completed by the sender with a
// suffix or with numbers in its placeholders. Plain enumeration; any thread.
#pragma once

#include <boost/describe/enum.hpp>

namespace game {

enum class FirebaseEventKeys {
  c_test_event_key,
  custom_ad_impression,
  c_choices_seen_,
  c_play_life_count_,
  c_launch_life_,
  c_replay_life_,
  c_life_XPARAM0X_gameplay_extraTurn,
  c_earn_star_,
  c_booster_ExtraTurn,
  c_booster_SkillBoost,
  c_booster_Discard,
  c_booster_LifePotion,
  c_booster_Refresh,
  c_life_XPARAM0X_end_extraturn,
  c_life_XPARAM0X_finished_XPARAM1X_star_XPARAM2X,
  c_unlock_item_,
  c_shop_buy_gem_,
  c_shop_buy_remove_ads,
  c_shop_buy_starter_choice_bundle,
  c_shop_buy_good_choice_bundle,
  c_shop_buy_mayors_choice_bundle,
  c_shop_buy_super_choice_bundle,
  c_shop_buy_mega_choice_bundle,
  c_shop_buy_limited_time_offer,
  c_shop_buy_sale_good_choice_bundle,
  c_shop_buy_sale_mayors_choice_bundle,
  c_open_game,
  c_allow_consent,
};
BOOST_DESCRIBE_ENUM(FirebaseEventKeys, c_test_event_key, custom_ad_impression, c_choices_seen_,
                    c_play_life_count_, c_launch_life_, c_replay_life_,
                    c_life_XPARAM0X_gameplay_extraTurn, c_earn_star_, c_booster_ExtraTurn,
                    c_booster_SkillBoost, c_booster_Discard, c_booster_LifePotion,
                    c_booster_Refresh, c_life_XPARAM0X_end_extraturn,
                    c_life_XPARAM0X_finished_XPARAM1X_star_XPARAM2X, c_unlock_item_,
                    c_shop_buy_gem_, c_shop_buy_remove_ads, c_shop_buy_starter_choice_bundle,
                    c_shop_buy_good_choice_bundle, c_shop_buy_mayors_choice_bundle,
                    c_shop_buy_super_choice_bundle, c_shop_buy_mega_choice_bundle,
                    c_shop_buy_limited_time_offer, c_shop_buy_sale_good_choice_bundle,
                    c_shop_buy_sale_mayors_choice_bundle, c_open_game, c_allow_consent)

}  // namespace game
