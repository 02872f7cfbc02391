/*
 * Moves the given map into a wallet, then checks that it is present.
 */
#include "backend/services/user/Wallet.h"

#include <utility>

namespace Tarvo::BUserApi::Model {

Wallet::Wallet(std::optional<json::Object> data) : Data(std::move(data)) { RequireMembers(); }

}  // namespace Tarvo::BUserApi::Model
