/*
 * Turns a reward kind and amount into a credit on ResManager or PropManager, whose own caps then
 * apply. IsReward answers beforehand whether Give would accept the kind, so the two switches must
 * list the same cases.
 */
#include "game/economy/RewardDispatcher.h"

#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"

bool RewardDispatcher::IsReward(int kind) {
  switch (static_cast<PropType>(kind)) {
    case PropType::Coin:
    case PropType::Oil:
    case PropType::Chip:
    case PropType::Key:
    case PropType::CoinMagnet:
    case PropType::DoubleCoin:
    case PropType::Invincible: return true;
    default: return false;
  }
}

// True means the kind was recognised, not that the balance grew: a balance already at its cap
// ignores the credit.
bool RewardDispatcher::Give(int kind, int amount) {
  switch (static_cast<PropType>(kind)) {
    case PropType::Coin: ResManager::Instance()->EarnGold(amount); return true;
    case PropType::Oil: ResManager::Instance()->EarnOil(amount); return true;
    case PropType::Chip: ResManager::Instance()->EarnChip(amount); return true;
    case PropType::Key: ResManager::Instance()->EarnKey(amount); return true;
    case PropType::CoinMagnet: PropManager::Instance()->EarnCoinMagnet(amount); return true;
    case PropType::DoubleCoin: PropManager::Instance()->EarnDoubleCoin(amount); return true;
    case PropType::Invincible: PropManager::Instance()->EarnInvincible(amount); return true;
    default: return false;
  }
}
